#include "app/sas.h"

#include "app/morvu.h"
#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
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
    setClientSize(380, 100);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Сохранить данные фактического потребления"));
    Label1->setBounds(12, 14, 356, 20);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setBold(true);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("ДА"));
    Button1->setBounds(60, 50, 110, 32);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("НЕТ"));
    Button2->setBounds(210, 50, 110, 32);
    Query1 = std::make_unique<kv::Query>(DM->database());

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    // Escape backs out as "НЕТ" does: nothing is written, the input window stays with
    // everything typed.
    setCancelButton(Button2);
}

TForm60::~TForm60() = default;

void TForm60::Button1Click()
{
    save();
    close();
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

bool TForm60::save()
{
    TDM& dm = *DM;
    const std::vector<QVariant> values = readInput();
    if (dm.main->isEmpty())
        return false;
    const int nom = dm.mainNom->asInteger();
    // The season's figures the input window computes with, kept with its heating inputs.
    const TForm55::SystemFigures& figures = program().form55().systemFigures();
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
    dm.fo0tSrt->setFloat(figures.seasonMeanTemp);
    dm.fo0tSrg->setValue(annualMean);
    dm.fo0tKdo->setFloat(figures.seasonDays);
    dm.fo0tKdr->setFloat(figures.seasonWorkDays);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (isTable(fields[i].alsoTable, "fo0t"))
            fo0t.field(fields[i].alsoField).setValue(analysis[i]);
        else if (isTable(fields[i].table, "fo0t") && (newAnalysis || heating.toStore(i, values[i])))
            fo0t.field(fields[i].field).setValue(values[i]);
    }
    fo0t.post();
    transaction.commit();
    program().rowsStored(nom, {QStringLiteral("fo9"), QStringLiteral("fo0t")});
    program().form55().markSaved(TForm55::Group::Heating);
    return true;
}
