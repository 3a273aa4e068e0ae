#include "app/sas.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "heating/ora.h"
#include "heating/vvo.h"
#include "heating/vvo_calc.h"
#include "platform/text/numtext.h"
#include "platform/ui/messages.h"

#include <array>

TForm60::TForm60()
    : kv::Form("Form60")
{
    setCaption(QStringLiteral("Сохранение объекта"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(380, 150);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Сохранить данные фактического потребления"));
    Label1->setBounds(12, 14, 356, 20);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setBold(true);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Наименование нового объекта"));
    Label2->setBounds(12, 40, 356, 16);
    Label2->hide();
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(12, 58, 356, 22);
    Edit1->setMaxLength(50);
    Edit1->hide();
    Button1 = new kv::Button(this, "Button1", QStringLiteral("ДА"));
    Button1->setBounds(60, 100, 110, 32);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("НЕТ"));
    Button2->setBounds(210, 100, 110, 32);
    Query1 = std::make_unique<kv::Query>(DM->database());

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    // Escape backs out as "НЕТ" does: nothing is written, the input window stays with
    // everything typed.
    setCancelButton(Button2);
}

TForm60::~TForm60() = default;

void TForm60::open(bool newObject)
{
    Label2->setVisible(newObject);
    Edit1->setVisible(newObject);
    show();
}

void TForm60::Button1Click()
{
    save();
    close();
}

bool TForm60::save()
{
    // The input window saves for what it was filled for: the stored object it belongs
    // to, or a new object under the name typed here.
    const bool saved = program().form55().forStoredObject() ? saveExistingObject() : saveNewObject();
    if (saved)
        program().form55().markSaved(TForm55::Group::Heating);
    return saved;
}

void TForm60::Button2Click()
{
    close();
}

namespace {

struct HeatingInput {
    int dn = 0, dk = 0, mn = 0, mk = 0;
    std::array<double, 9> temps{};       // rows January … May, September … December
    std::array<double, 9> consumption{}; // the same rows
    double rmn = 0;
};

// Every field of the input window as a number; a field that holds none throws
// before anything is written.
HeatingInput readInput()
{
    TForm55& f = program().form55();
    HeatingInput in;
    in.dn = f.ComboBox1->itemIndex();
    in.mn = f.ComboBox2->itemIndex();
    in.dk = f.ComboBox3->itemIndex();
    in.mk = f.ComboBox4->itemIndex();
    const std::array<kv::Edit*, 9> cons = f.consumptionFields();
    const std::array<kv::Edit*, 9> temps = f.temperatureFields();
    // Checked as the input window checks them: consumption and load from 0 up, the
    // temperatures within their own limits.
    for (int i = 0; i < 9; ++i) {
        in.consumption[i] = f.inputValue(*cons[i]);
        in.temps[i] = f.inputValue(*temps[i]);
    }
    in.rmn = f.inputValue(*f.Edit19);
    return in;
}

// Positions a per-object table on the object's row for editing, or appends one.
void editObjectRow(kv::Table& t, int nom)
{
    if (locateObjectRow(t)) {
        t.edit();
    } else {
        t.insert();
        t.field(QStringLiteral("Soot")).setInteger(nom);
    }
}

} // namespace

bool TForm60::saveExistingObject()
{
    TDM& dm = *DM;
    const HeatingInput in = readInput();
    if (dm.main->isEmpty())
        return false;
    const int nom = dm.mainNom->asInteger();
    const ProgramValues& v = pv();

    // The object's climate: settlement, design temperatures from its own rows.
    const bool ownFo2 = locateObjectRow(*dm.fo2);
    const QVariant settlement = ownFo2 ? dm.fo2Klz->value() : QVariant();
    const QVariant indoor = ownFo2 ? dm.fo2Tvn->value() : QVariant();
    const QVariant annualMean = locateSettlement(settlement.toString()) ? dm.klgod->value() : QVariant();

    kv::Transaction transaction(dm.database());
    kv::Table& fo9 = *dm.fo9;
    editObjectRow(fo9, nom);
    dm.fo9Dn->setInteger(in.dn);
    dm.fo9Dk->setInteger(in.dk);
    dm.fo9Mn->setInteger(in.mn);
    dm.fo9Mk->setInteger(in.mk);
    for (int row = 1; row <= 9; ++row) {
        const int slot = vvo::slotOfRow(row);
        fo9.field(QStringLiteral("St%1").arg(slot)).setFloat(in.temps[row - 1]);
        fo9.field(QStringLiteral("Qf%1").arg(slot)).setFloat(in.consumption[row - 1]);
    }
    const QVariant rtn = dm.fo9Rtn->value();
    fo9.post();

    kv::Table& fo0t = *dm.fo0t;
    editObjectRow(fo0t, nom);
    dm.fo0tGor->setValue(settlement);
    dm.fo0tRtn->setValue(rtn);
    dm.fo0tRtv->setValue(indoor);
    dm.fo0tSrt->setFloat(v.heatingSeasonMeanTemp);
    dm.fo0tSrg->setValue(annualMean);
    dm.fo0tKdo->setFloat(v.heatingSeasonDays);
    dm.fo0tKdr->setFloat(v.heatingSeasonWorkDays);
    dm.fo0tRmn->setFloat(in.rmn);
    dm.fo0tD1->setInteger(in.dn);
    dm.fo0tD2->setInteger(in.dk);
    dm.fo0tM1->setInteger(in.mn);
    dm.fo0tM2->setInteger(in.mk);
    for (int i = 0; i < 9; ++i) {
        fo0t.field(QStringLiteral("T%1").arg(i + 1)).setFloat(in.temps[i]);
        fo0t.field(QStringLiteral("G%1").arg(i + 1)).setFloat(in.consumption[i]);
    }
    fo0t.post();
    transaction.commit();
    return true;
}

bool TForm60::saveNewObject()
{
    TDM& dm = *DM;
    const QString name = Edit1->text();
    if (name.isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Наименование здание не определено\rСохранение не возможно"));
        return false;
    }
    if (objects::nameTaken(name)) {
        kv::messages().showMessage(QStringLiteral("Наименование здания существует"));
        return false;
    }
    // Every field is read before the object is added.
    const HeatingInput in = readInput();
    const TForm57& a = program().form57();
    const QString city = a.ComboBox2->text();
    // As the analysis window's own "Сохранить" reads them.
    const TForm57::Climate c = a.climate();
    const double climate[6] = {c.tn, c.tv, c.ts, c.yearMean, c.days, c.workDays};

    // The object whose windows hold what is saved: taken before the new row makes
    // itself the current one.
    const QString before = objects::subject();
    int nom = 0;
    {
        kv::Transaction transaction(dm.database());
        nom = objects::nextObjectNumber();
        dm.main->append();
        dm.mainNom->setInteger(nom);
        dm.mainNam->setString(objects::storedName(name));
        dm.main->post();
        kv::Table& fo0t = *dm.fo0t;
        fo0t.insert();
        dm.fo0tSoot->setInteger(nom);
        dm.fo0tGor->setString(city);
        dm.fo0tRtn->setFloat(climate[0]);
        dm.fo0tRtv->setFloat(climate[1]);
        dm.fo0tSrt->setFloat(climate[2]);
        dm.fo0tSrg->setFloat(climate[3]);
        dm.fo0tKdo->setFloat(climate[4]);
        dm.fo0tKdr->setFloat(climate[5]);
        dm.fo0tRmn->setFloat(in.rmn);
        dm.fo0tD1->setInteger(in.dn);
        dm.fo0tD2->setInteger(in.dk);
        dm.fo0tM1->setInteger(in.mn);
        dm.fo0tM2->setInteger(in.mk);
        for (int i = 0; i < 9; ++i) {
            fo0t.field(QStringLiteral("T%1").arg(i + 1)).setFloat(in.temps[i]);
            fo0t.field(QStringLiteral("G%1").arg(i + 1)).setFloat(in.consumption[i]);
        }
        fo0t.post();
        transaction.commit();
    }
    kv::messages().showMessage(QStringLiteral("объект сохранен, нажмите выход"));
    TForm1& main = program().form1();
    main.FillObjectList();
    // The new object is the selected one, every object table on its rows; the windows
    // that hold what was just saved as it go on as its windows.
    main.selectObject(nom);
    main.showSelectionInList();
    program().adoptObjectWindows(before);
    return true;
}
