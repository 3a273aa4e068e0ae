#include "ventilation/mvent.h"

#include "app/program.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vent.h"
#include "ventilation/vent_calc.h"

TForm73::TForm73()
    : kv::Form("Form73")
{
    setCaption(QStringLiteral("Мероприятия для системы вентиляции"));
    setCentered(true);
    setClientSize(420, 168);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Система с переменным расходом воздуха (VAV-система)"));
    Button1->setBounds(16, 16, 388, 36);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Внедрение системы САУ с установкой смесительного узла"));
    Button2->setBounds(16, 62, 388, 36);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Выход"));
    Button6->setBounds(314, 120, 90, 30);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button6->OnClick = [this] { Button6Click(); };
}

bool TForm73::airCapacityGiven()
{
    // Tested as a number: "0,0", a negative or a non-number capacity would make the
    // measures divide by zero or size a heater for no air.
    bool ok = false;
    double capacity = 0;
    try {
        capacity = kv::strToFloat(program().form58().Edit11->text());
        ok = capacity > 0;
    } catch (const ProgramError&) {
        ok = false;
    }
    if (ok)
        return true;
    kv::messages().showMessage(QStringLiteral("Для составления мероприятия необходимо указать\rпроизводительность "
                                              "вентустановок по воздуху (>0), м3/ч\rв окне \"Расчет системы "
                                              "вентиляции\""));
    close();
    return false;
}

void TForm73::Button1Click()
{
    // The measure takes the ventilation calculation's figures only as they were made
    // from the inputs standing now.
    if (!airCapacityGiven() || !program().form58().calculation().require(QStringLiteral("Мероприятие В1")))
        return;
    TForm58& f58 = program().form58();
    TForm70& f70 = program().form70();
    // Opened anew, from the calculation as it stands: nothing worked out from an
    // earlier opening stands.
    f70.handOver().forget();
    f70.handOver().record();
    const double capacity = kv::strToFloat(f58.Edit11->text());
    const double co2Supply = kv::strToFloat(f58.Edit24->text());
    double reduction = kv::roundExt1((capacity - co2Supply) * 100 / capacity / 2);
    if (reduction < 0 || capacity < 0)
        reduction = 0;
    f70.Edit12->setText(f58.Edit22->text());
    f70.Edit13->setText(f58.Edit23->text());
    f70.Edit16->setText(f58.Edit11->text());
    f70.Edit17->setText(f58.Edit12->text());
    f70.Edit9->setText(kv::floatToStr(reduction));
    // Both drive panels open with a complete selection of the first power; each
    // chain's price lookup sets the drive's cabinet price.
    f70.ComboBox1->setItemIndex(0);
    f70.ComboBox1Change();
    f70.ComboBox7->setItemIndex(0);
    f70.ComboBox7Change();
    f70.ComboBox13->setItemIndex(1);
    f70.ComboBox14->setItemIndex(1);
    f70.show();
    close();
}

void TForm73::Button2Click()
{
    if (!airCapacityGiven() || !program().form58().calculation().require(QStringLiteral("Мероприятие В2")))
        return;
    TForm58& f58 = program().form58();
    TForm74& f74 = program().form74();
    const double indoor = kv::strToFloat(f58.Edit1->text());
    kv::strToFloat(f58.Edit25->text());
    const double outdoor = kv::strToFloat(f58.Edit2->text());
    const auto [t1, t2] = vent::scheduleTemps(f58.ComboBox2->text());
    const double capacity = kv::strToFloat(f58.Edit11->text());
    kv::strToFloat(f58.Edit13->text());
    const vent::HeaterSizing sizing = vent::heaterSizing(capacity, 0, indoor, outdoor, t1, t2);
    for (kv::Edit* e : {f74.Edit8, f74.Edit14, f74.Edit15, f74.Edit19, f74.Edit20, f74.Edit21})
        kv::strToFloat(e->text());
    // Opened anew, from the calculation as it stands.
    f74.handOver().forget();
    f74.handOver().record();

    f74.ComboBox2->setItemIndex(f58.ComboBox2->itemIndex());
    f74.Edit12->setText(f58.Edit22->text());
    f74.Edit13->setText(f58.Edit23->text());
    f74.Edit16->setText(f58.Edit11->text());
    f74.Edit17->setText(f58.Edit12->text());
    f74.ComboBox13->setItemIndex(1);
    f74.ComboBox14->setItemIndex(1);
    f74.Edit22->setText(kv::floatToStr(sizing.shownFlow));
    // The menu prices the unit for three-position control; the window's own sizing
    // follows its control choice.
    f74.chooseMixingUnit(sizing.coolantFlow, true);
    f74.readCostLines();
    f74.showCostTotal();
    f74.Edit23->setText(kv::floatToStr(sizing.power));
    f74.Edit24->setText(kv::floatToStr(sizing.output));
    // The window shows the sizing of the figures just handed to it.
    f74.sizing().record();
    f74.show();
    close();
}

void TForm73::Button6Click()
{
    close();
}
