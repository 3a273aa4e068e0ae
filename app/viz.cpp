#include "app/viz.h"

#include "app/program.h"
#include "envelope/dpz.h"
#include "envelope/fiz.h"
#include "envelope/grunt.h"
#include "envelope/tro.h"
#include "equipment/nas.h"
#include "equipment/opk.h"
#include "hotwater_measures/nga.h"
#include "equipment/opr.h"
#include "equipment/pr2.h"
#include "equipment/pr3.h"
#include "equipment/pto.h"
#include "equipment/rds.h"
#include "hotwater_measures/smk.h"
#include "measures/mr1.h"
#include "app/morvu.h"

TForm20::TForm20()
    : kv::Form("Form20")
{
    setCaption(QStringLiteral("Задачи"));
    setCentered(true);
    setClientSize(560, 360);

    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(8, 8, 544, 300);
    ListBox1->setItems(taskCaptions());
    Button1 = new kv::Button(this, "Button1", "Выход");
    Button1->setBounds(452, 320, 100, 26);

    ListBox1->OnClick = [this] { ListBox1Click(); };
    // The second click of a double-click brings this list back to the front; the tool
    // its first click showed is brought forward again.
    ListBox1->OnDblClick = [this] { ListBox1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
}

const QStringList& TForm20::taskCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Выбор подмешивающего насоса"),
        QStringLiteral("Расчет нагревательных приборов"),
        QStringLiteral("Определение количества отопительных приборов"),
        QStringLiteral("Определение точки росы"),
        QStringLiteral("Определение физического износа здания"),
        QStringLiteral("Расчет диаметра сопла элеватора"),
        QStringLiteral("Расчет диаметра ограничительной шайбы"),
        QStringLiteral("Определение режимов работы элеваторного узла"),
        QStringLiteral("Составление динамики и определение удельных показателей эффективности"),
        QStringLiteral("Расчет срока окупаемости"),
        QStringLiteral("Расчет пола по грунту"),
        QStringLiteral("Расчет и выбор теплообменника"),
        QStringLiteral("Расчет системы ГВС"),
        QStringLiteral("Подбор насоса для систем отопления и ГВС с электронным управлением"),
        QStringLiteral("Подбор сенсорных смесителей для системы ГВС"),
    };
    return captions;
}

void TForm20::ListBox1Click()
{
    // Each line shows its tool's window as it stands (nothing is passed to it), and
    // every click puts the floor-on-ground window into its stand-alone state (only
    // "Выход" shown). The tools' windows join here as their subsystems are built:
    //  0 mixing-pump choice TForm21, 1 heating devices and pipes TForm24,
    //  2 number of device sections TForm26, 3 dew point TForm27, 4 physical wear TForm29,
    //  5 elevator nozzle TForm31, 6 restricting orifice TForm36, 7 elevator-unit modes TForm37,
    //  8 consumption dynamics TForm32, 9 payback TForm39, 10 floor on ground TForm66,
    //  11 plate heat exchangers TForm69, 12 the main window's Button10Click (stand-alone
    //  hot-water design flows TForm85), 13 electronic pumps TForm81, 14 sensor mixers TForm84.
    switch (ListBox1->itemIndex()) {
    case 0:
        program().form21().show();
        break;
    case 1:
        program().form24().show();
        // The main menu reset the row states; the rows of an earlier use may still be shown.
        program().form24().keepRowStatesInStep();
        break;
    case 2:
        program().form26().show();
        break;
    case 3:
        program().form27().show();
        break;
    case 4:
        program().form29().show();
        break;
    case 5:
        program().form31().show();
        break;
    case 6:
        program().form36().show();
        break;
    case 7:
        program().form37().show();
        break;
    case 8:
        program().form32().show();
        break;
    case 9:
        program().form39().show();
        break;
    case 10:
        program().form66().show();
        break;
    case 11:
        program().form69().show();
        break;
    case 12:
        program().form1().Button10Click();
        break;
    case 13:
        program().form81().showAsTool(); // for no object: it chooses for no measure
        break;
    case 14:
        program().form84().showAsTool(); // for no object: it chooses for no measure
        break;
    default:
        break;
    }
    program().form66().setStandAlone();
}

void TForm20::Button1Click()
{
    close();
}
