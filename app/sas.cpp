#include "app/sas.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "heating/ora.h"
#include "heating/vvo.h"
#include "platform/text/numtext.h"
#include "platform/ui/messages.h"

#include <vector>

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

// Every heating field of the input window as the save stores it, in the order of its
// declaration (TForm55::heatingFields); a field that holds no number throws before
// anything is written.
std::vector<QVariant> readInput()
{
    TForm55& f = program().form55();
    std::vector<QVariant> values;
    for (const kv::StoredField& field : f.heatingFields().fields())
        values.push_back(f.heatingValue(field));
    return values;
}

// Positions a per-object table on the object's row for editing, or appends one; true
// when the row is new.
bool editObjectRow(kv::Table& t, int nom)
{
    if (locateObjectRow(t)) {
        t.edit();
        return false;
    }
    t.insert();
    t.field(QStringLiteral("Soot")).setInteger(nom);
    return true;
}

bool isTable(const QString& name, const char* table)
{
    return name.compare(QLatin1String(table), Qt::CaseInsensitive) == 0;
}

} // namespace

bool TForm60::saveExistingObject()
{
    TDM& dm = *DM;
    const std::vector<QVariant> values = readInput();
    if (dm.main->isEmpty())
        return false;
    const int nom = dm.mainNom->asInteger();
    const ProgramValues& v = pv();
    const kv::StoredFields& heating = program().form55().heatingFields();
    const std::vector<kv::StoredField>& fields = heating.fields();

    // The object's climate: settlement, design temperatures from its own rows.
    const bool ownFo2 = locateObjectRow(*dm.fo2);
    const QVariant settlement = ownFo2 ? dm.fo2Klz->value() : QVariant();
    const QVariant indoor = ownFo2 ? dm.fo2Tvn->value() : QVariant();
    const QVariant annualMean = locateSettlement(settlement.toString()) ? dm.klgod->value() : QVariant();

    kv::Transaction transaction(dm.database());
    // The audited year: what was typed in the window or the window gave itself (a row
    // the object does not have yet is written whole). A field shown as the object
    // stores it keeps what is stored: another window may have stored it since.
    kv::Table& fo9 = *dm.fo9;
    const bool newYear = editObjectRow(fo9, nom);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (isTable(fields[i].table, "fo9") && (newYear || heating.toStore(i, values[i])))
            fo9.field(fields[i].field).setValue(values[i]);
    // The heating-analysis row keeps the period and the months as the audited year
    // holds them now.
    std::vector<QVariant> analysis(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (isTable(fields[i].table, "fo9") && !fields[i].alsoField.isEmpty())
            analysis[i] = fo9.field(fields[i].field).value();
    const QVariant rtn = dm.fo9Rtn->value();
    fo9.post();

    kv::Table& fo0t = *dm.fo0t;
    const bool newAnalysis = editObjectRow(fo0t, nom);
    dm.fo0tGor->setValue(settlement);
    dm.fo0tRtn->setValue(rtn);
    dm.fo0tRtv->setValue(indoor);
    dm.fo0tSrt->setFloat(v.heatingSeasonMeanTemp);
    dm.fo0tSrg->setValue(annualMean);
    dm.fo0tKdo->setFloat(v.heatingSeasonDays);
    dm.fo0tKdr->setFloat(v.heatingSeasonWorkDays);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (isTable(fields[i].alsoTable, "fo0t"))
            fo0t.field(fields[i].alsoField).setValue(analysis[i]);
        else if (isTable(fields[i].table, "fo0t") && (newAnalysis || heating.toStore(i, values[i])))
            fo0t.field(fields[i].field).setValue(values[i]);
    }
    fo0t.post();
    transaction.commit();
    program().rowsStored(nom, {QStringLiteral("fo9"), QStringLiteral("fo0t")});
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
    const std::vector<QVariant> values = readInput();
    const std::vector<kv::StoredField>& fields = program().form55().heatingFields().fields();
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
        // The period, the months and the design load as the input window shows them.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (isTable(fields[i].alsoTable, "fo0t"))
                fo0t.field(fields[i].alsoField).setValue(values[i]);
            else if (isTable(fields[i].table, "fo0t"))
                fo0t.field(fields[i].field).setValue(values[i]);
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
