/*
 * Keeps up to five auditor-named measures, each with a tick, a name and a saving in per cent. The
 * fields are compared as a flat list of fifteen texts against stored_, which is taken at
 * construction and after each successful store. store checks every ticked row, then zeroes all
 * otherMeasureSavings, writes the ticked rows' fractions, names and inForce_ flags, and tells the
 * measures window its savings changed. keepPerObject hands stored_, inForce_ and those pv() values
 * to a TypedMemory, so they go with the object.
 */
#include "measures/med.h"

#include "app/program.h"
#include "data/globals.h"
#include "measures/mer.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/typed_memory.h"
#include "platform/ui/unsaved.h"

TForm23::TForm23()
    : kv::Form("Form23")
{
    setCaption(QStringLiteral("Дополнительные мероприятия"));
    setCentered(true);
    setClientSize(560, 270);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Наименование"));
    Label1->setBounds(60, 10, 300, 20);
    Label1->setBold(true);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Экономия, %"));
    Label2->setBounds(430, 10, 110, 20);
    Label2->setBold(true);
    const char* const boxNames[5] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"};
    const char* const nameEdits[5] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
    const char* const savingEdits[5] = {"Edit6", "Edit7", "Edit8", "Edit9", "Edit10"};
    kv::CheckBox** boxes[5] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
    kv::Edit** names[5] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    kv::Edit** savings[5] = {&Edit6, &Edit7, &Edit8, &Edit9, &Edit10};
    for (int i = 0; i < 5; ++i) {
        // Rows are 34 pixels apart from 38, so the fifth row sits at y 174, above the buttons at
        // 226.
        const int y = 38 + 34 * i;
        *boxes[i] = new kv::CheckBox(this, boxNames[i], QString::number(i + 1) + QLatin1Char('.'));
        (*boxes[i])->setBounds(12, y, 44, 22);
        *names[i] = new kv::Edit(this, nameEdits[i]);
        (*names[i])->setBounds(60, y, 360, 22);
        *savings[i] = new kv::Edit(this, savingEdits[i]);
        (*savings[i])->setBounds(430, y, 110, 22);
    }
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(440, 226, 100, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Отмена"));
    Button2->setBounds(330, 226, 100, 30);
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    setCancelButton(Button2);
    OnCloseQuery = [this] { return mayLeave(); };
    stored_ = shownRows();
}

TForm23::~TForm23() = default;

kv::CheckBox* TForm23::rowBox(int k) const
{
    kv::CheckBox* const boxes[5] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
    // k must be 1 … 5. The three accessors share this mapping: row k is CheckBox k, Edit k and
    // Edit k+5.
    return boxes[k - 1];
}

kv::Edit* TForm23::nameEdit(int k) const
{
    kv::Edit* const edits[5] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    return edits[k - 1];
}

kv::Edit* TForm23::savingEdit(int k) const
{
    kv::Edit* const edits[5] = {Edit6, Edit7, Edit8, Edit9, Edit10};
    return edits[k - 1];
}

QString TForm23::savingCaption(int k) const
{
    const QString name = nameEdit(k)->text().trimmed();
    // A blank name names the row instead, e.g. "Экономия, % (строка 2)"; a non-blank name is
    // passed through quoteInput.
    return QStringLiteral("Экономия, % (%1)")
        .arg(name.isEmpty() ? QStringLiteral("строка %1").arg(k) : kv::quoteInput(name));
}

QStringList TForm23::shownRows() const
{
    QStringList rows;
    for (int k = 1; k <= 5; ++k)
        rows << (rowBox(k)->checked() ? QStringLiteral("1") : QStringLiteral("0")) << nameEdit(k)->text()
             << savingEdit(k)->text();
    return rows;
}

void TForm23::showRows(const QStringList& rows)
{
    for (int k = 1; k <= 5; ++k) {
        const int i = (k - 1) * 3;
        // rows must hold at least fifteen entries; any tick text other than "1" unticks the row.
        rowBox(k)->setChecked(rows.at(i) == QLatin1String("1"));
        nameEdit(k)->setText(rows.at(i + 1));
        savingEdit(k)->setText(rows.at(i + 2));
    }
}

void TForm23::keepPerObject(kv::TypedMemory& memory)
{
    // Each slot is captured by index, so stored_ must keep its size between keeping and restoring.
    for (int i = 0; i < stored_.size(); ++i)
        memory.keep([this, i] { return stored_.at(i); }, [this, i](const QString& row) { stored_[i] = row; });
    for (int k = 1; k <= 5; ++k) {
        const auto index = static_cast<std::size_t>(k);
        memory.keep([this, index] { return inForce_[index] ? QStringLiteral("1") : QStringLiteral("0"); },
                    [this, index](const QString& on) { inForce_[index] = on == QLatin1String("1"); });
        // With 17 significant digits a saving restores as exactly the same double.
        memory.keep([k] { return QString::number(pv().otherMeasureSavings[k], 'g', 17); },
                    [k](const QString& saving) { pv().otherMeasureSavings[k] = saving.toDouble(); });
        memory.keep([k] { return pv().otherMeasureNames[k]; },
                    [k](const QString& name) { pv().otherMeasureNames[k] = name; });
    }
}

bool TForm23::mayLeave()
{
    if (shownRows() == stored_)
        return true;
    // False means the user chose to stay. "Да" runs store, which throws on a refused row before
    // the window can go.
    if (!kv::mayLeave({QStringLiteral("дополнительные мероприятия")}, [this] {
            store();
            return true;
        }))
        return false;
    // "Нет": what was typed since the rows were stored is dropped.
    showRows(stored_);
    return true;
}

void TForm23::Button2Click()
{
    if (mayLeave())
        close();
}

void TForm23::Button1Click()
{
    // If store throws on a refused row, close is not reached and the window stays open.
    store();
    close();
}

void TForm23::store()
{
    // The names and savings of the ticked rows are checked before any is stored: a
    // row without a name, a text that is not a number, or a saving of the whole heat
    // use or more keeps the five rows as they were stored (their ticks too) and the
    // window open.
    double values[5] = {0, 0, 0, 0, 0};
    for (int k = 1; k <= 5; ++k) {
        if (!rowBox(k)->checked())
            continue;
        // Unticked rows keep value 0 and are not checked, so their name and saving may be blank or
        // not a number.
        values[k - 1] = kv::inputToFloat(savingCaption(k), savingEdit(k)->text(), kv::Quantity::Amount);
        // One measure cannot save all the heat the building uses, let alone more.
        if (values[k - 1] >= 100)
            throw ProgramError(kv::inputRefusal(savingCaption(k)) +
                               QStringLiteral(": экономия одного мероприятия должна быть меньше 100 %"));
        // A measure without a name would stand in the tables and documents as a line
        // nobody can tell.
        if (nameEdit(k)->text().trimmed().isEmpty())
            throw ProgramError(kv::emptyInputRefusal(QStringLiteral("Наименование (строка %1)").arg(k)));
    }
    ProgramValues& v = pv();
    // All five savings are zeroed first, so a row unticked since the last store contributes
    // nothing; the names of unticked rows are left as they were.
    v.otherMeasureSavings.fill(0);
    for (int k = 1; k <= 5; ++k) {
        inForce_[static_cast<std::size_t>(k)] = rowBox(k)->checked();
        if (!rowBox(k)->checked())
            continue;
        v.otherMeasureSavings[k] = values[k - 1] / 100;
        v.otherMeasureNames[k] = nameEdit(k)->text();
    }
    // The stored copy follows the screen only after every row is written, so mayLeave asks nothing
    // straight after.
    stored_ = shownRows();
    // The measures window rebuilds its balance only while its record is current; otherwise it
    // closes a balance chart that no longer matches.
    program().form12().savingsChanged();
}
