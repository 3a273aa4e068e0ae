/*
 * Builds and runs the form that sizes a restricting orifice from the network flow and the
 * pressures before and after it. Key filters keep the three inputs numeric and pass focus round
 * them on Enter. "Рассчитать" reads the inputs through kv::CalcInputs, refuses a pressure drop
 * that is not above zero, and writes the bore from elevator::orificeDiameter(g, P1 − P2) into the
 * read-only Edit7. The calculation record watches the three inputs and empties Edit7 when any of
 * them changes.
 */
#include "equipment/pr2.h"

#include "equipment/elevator_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/messages.h"

TForm36::TForm36()
    : kv::Form("Form36"), rec_(*this, QStringLiteral("Расчет диаметра ограничительной шайбы"), QStringLiteral("Рассчитать"))
{
    setCaption(QStringLiteral("Расчет диаметра ограничительной шайбы"));
    setCentered(true);
    setClientSize(600, 210);

    // Each label sits 3 px below its row's y so that its text lines up with the 22 px edit placed
    // at the same y.
    auto label = [this](const char* name, const QString& caption, int y, bool bold = false) {
        auto* l = new kv::Label(this, name, caption);
        l->setBounds(16, y + 3, 420, 18);
        l->setBold(bold);
    };
    auto edit = [this](const char* name, int y, bool readOnly) {
        auto* e = new kv::Edit(this, name);
        e->setBounds(444, y, 140, 22);
        e->setReadOnly(readOnly);
        return e;
    };
    label("Label1", QStringLiteral("Максимальный расход теплоносителя, т/ч"), 14);
    Edit1 = edit("Edit1", 14, false);
    label("Label2", QStringLiteral("Давление на входе P1, кгс/кв.см"), 42);
    Edit5 = edit("Edit5", 42, false);
    label("Label3", QStringLiteral("Давление на выходе P2, кгс/кв.см"), 70);
    Edit6 = edit("Edit6", 70, false);
    label("Label4", QStringLiteral("Расчетный диаметр ограничительной шайбы, мм"), 112, true);
    Edit7 = edit("Edit7", 112, true);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Рассчитать"));
    Button2->setBounds(16, 164, 120, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(464, 164, 120, 28);

    Edit1->OnKeyPress = [this](QChar& k) { Edit1KeyPress(k); };
    Edit5->OnKeyPress = [this](QChar& k) { Edit5KeyPress(k); };
    Edit6->OnKeyPress = [this](QChar& k) { Edit6KeyPress(k); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };

    rec_.watch(*Edit1, QStringLiteral("Максимальный расход теплоносителя, т/ч"));
    rec_.watch(*Edit5, QStringLiteral("Давление на входе P1, кгс/кв.см"));
    rec_.watch(*Edit6, QStringLiteral("Давление на выходе P2, кгс/кв.см"));
    // Without this, a bore would stay on screen beside inputs it was not computed from.
    rec_.onOutdated([this] { Edit7->clear(); });
}

TForm36::~TForm36() = default;

// Digits, Backspace and one comma; Enter moves along Edit1 → Edit5 → Edit6 → Edit1.
void TForm36::Edit1KeyPress(QChar& key) { kv::filterNumericKey(*Edit1, key, kv::decimalKeys(Edit5)); }
void TForm36::Edit5KeyPress(QChar& key) { kv::filterNumericKey(*Edit5, key, kv::decimalKeys(Edit6)); }
void TForm36::Edit6KeyPress(QChar& key) { kv::filterNumericKey(*Edit6, key, kv::decimalKeys(Edit1)); }

void TForm36::Button2Click()
{
    // An empty field stops the calculation here with one general message, before any value is
    // read.
    if (Edit1->text().isEmpty() || Edit5->text().isEmpty() || Edit6->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Введены не все параметры"));
        return;
    }
    kv::CalcInputs in;
    const double g = in.read(QStringLiteral("Максимальный расход теплоносителя, т/ч"), Edit1->text(),
                             kv::Quantity::Amount);
    const double p1 = in.read(QStringLiteral("Давление на входе P1, кгс/кв.см"), Edit5->text(), kv::Quantity::Amount);
    const double p2 = in.read(QStringLiteral("Давление на выходе P2, кгс/кв.см"), Edit6->text(), kv::Quantity::Amount);
    // P1 = 6 and P2 = 4,5 pass on a drop of 1,5. Equal pressures, or P2 above P1, clear the old
    // bore instead of leaving it shown.
    if (p1 - p2 <= 0) {
        Edit7->clear();
        kv::messages().showMessage(QStringLiteral("Перепад давления должен быть больше нуля"));
        return;
    }
    // A denormal difference of two sound pressures still divides to no number.
    Edit7->setText(kv::floatToStr(in.check(elevator::orificeDiameter(g, p1 - p2))));
    // Reached only after the bore has been written, so the record marks these inputs as the ones
    // the result belongs to.
    rec_.record();
}

void TForm36::Button1Click()
{
    close();
}
