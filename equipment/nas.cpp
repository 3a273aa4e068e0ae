/*
 * TForm21 takes the heating load, the network supply and return temperatures, and the system's
 * pressure loss. On "Расчет" it checks them, runs nas::mixingPump, and shows the bypass flow, the
 * supply flow and a head range in read-only fields. The design head goes into pv().designPumpHead,
 * which the pump catalog TForm19 also reads. "Выбор насосов" hands the catalog the flow for the
 * checked installation and that head, then runs its match. rec_ watches the four inputs, so
 * editing one empties the results until a new calculation.
 */
#include "equipment/nas.h"

#include "app/program.h"
#include "data/globals.h"
#include "equipment/nas_calc.h"
#include "equipment/ngr.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"

namespace {

kv::Label* label(kv::Form* form, const QString& name, const QString& caption, int y)
{
    auto* l = new kv::Label(form, name, caption);
    // Labels are 440 px wide and 34 px high so that a long caption wraps onto a second line beside
    // its field.
    l->setBounds(12, y, 440, 34);
    l->setWordWrap(true);
    return l;
}

kv::Edit* edit(kv::Form* form, const QString& name, int y, bool readOnly)
{
    auto* e = new kv::Edit(form, name);
    // The field is offset 4 px down to line up with the middle of its label's row.
    e->setBounds(460, y + 4, 90, 22);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

TForm21::TForm21()
    : kv::Form("Form21"), rec_(*this, QStringLiteral("Выбор насоса для автоматизации теплового узла"))
{
    setCaption(QStringLiteral("Выбор насоса для автоматизации теплового узла"));
    setCentered(true);
    setClientSize(564, 400);

    RadioButton1 = new kv::RadioButton(this, "RadioButton1", QStringLiteral("установка на перемычке"));
    RadioButton1->setBounds(12, 10, 260, 20);
    // Checked by default, so the catalog gets the bypass flow unless the second button is chosen.
    RadioButton1->setChecked(true);
    RadioButton2 = new kv::RadioButton(this, "RadioButton2", QStringLiteral("установка на подаче (обратке)"));
    RadioButton2->setBounds(280, 10, 270, 20);

    Label1 = label(this, "Label1", QStringLiteral("Расчетная нагрузка на отопление, Гкал/ч"), 40);
    Edit1 = edit(this, "Edit1", 40, false);
    Label2 = label(this, "Label2", QStringLiteral("температура воды в подающем трубопроводе тепловой сети"), 78);
    Edit2 = edit(this, "Edit2", 78, false);
    Label3 = label(this, "Label3", QStringLiteral("температура воды в обратном трубопроводе тепловой сети"), 116);
    Edit3 = edit(this, "Edit3", 116, false);
    Label4 = label(this, "Label4", QStringLiteral("потери давления в системе отопления, м "), 154);
    Edit4 = edit(this, "Edit4", 154, false);
    Label5 = label(this, "Label5", QStringLiteral("Подача насоса установленного на перемычке, т/ч"), 206);
    Edit5 = edit(this, "Edit5", 206, true);
    Label6 = label(this, "Label6", QStringLiteral("Подача насоса установленного на подаче (обратке), т/ч"), 244);
    Edit6 = edit(this, "Edit6", 244, true);
    Label7 = label(this, "Label7", QStringLiteral("Напор, создаваемый насосом, м"), 282);
    Edit7 = edit(this, "Edit7", 282, true);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(12, 356, 120, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выбор насосов"));
    Button2->setBounds(144, 356, 140, 30);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Выход"));
    Button3->setBounds(442, 356, 110, 30);

    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
    Edit2->OnKeyPress = [this](QChar& key) { Edit2KeyPress(key); };
    Edit3->OnKeyPress = [this](QChar& key) { Edit3KeyPress(key); };
    Edit4->OnKeyPress = [this](QChar& key) { Edit4KeyPress(key); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };

    for (kv::Edit* e : {Edit1, Edit2, Edit3, Edit4})
        rec_.watch(*e);
    // Clearing the outputs is what makes "Выбор насосов" refuse results from inputs that have
    // since changed, since it checks Edit5 and Edit6 for text.
    rec_.onOutdated([this] {
        for (kv::Edit* e : {Edit5, Edit6, Edit7})
            e->clear();
    });
}

TForm21::~TForm21() = default;

// Digits, Backspace and one comma; Enter goes round the four inputs.
void TForm21::Edit1KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit1, key, kv::decimalKeys(Edit2));
}

void TForm21::Edit2KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit2, key, kv::decimalKeys(Edit3));
}

void TForm21::Edit3KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit3, key, kv::decimalKeys(Edit4));
}

void TForm21::Edit4KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit4, key, kv::decimalKeys(Edit1));
}

void TForm21::Button1Click()
{
    // Every field is checked for text before anything is converted, so one missing value gives one
    // message and no calculation.
    for (kv::Edit* e : {Edit1, Edit2, Edit3, Edit4}) {
        if (e->text().isEmpty()) {
            kv::messages().showMessage(QStringLiteral("Введены не все данные"));
            return;
        }
    }
    const double q = kv::inputToFloat(kv::captionOf(*Edit1), Edit1->text(), kv::Quantity::Amount);
    const double t1 = kv::strToFloat(Edit2->text());
    const double t2 = kv::strToFloat(Edit3->text());
    const double dh = kv::inputToFloat(kv::captionOf(*Edit4), Edit4->text(), kv::Quantity::Amount);
    // The refusal is checked before mixingPump, which divides by t1 − t2, so equal temperatures
    // never reach it.
    const QString refusal = nas::temperatureRefusal(t1, t2);
    if (!refusal.isEmpty()) {
        kv::messages().showMessage(refusal);
        return;
    }
    const nas::MixingPump p = nas::mixingPump(q, t1, t2, dh);
    Edit5->setText(kv::floatToStr(p.bypassFlow));
    Edit6->setText(kv::floatToStr(p.supplyFlow));
    // The head is kept as one number because Edit7 shows only a range: ΔH = 10 gives a design head
    // of 12.5 and the text "12-13".
    pv().designPumpHead = p.designHead;
    Edit7->setText(kv::floatToStr(p.headLow) + QStringLiteral("-") + kv::floatToStr(p.headHigh));
    rec_.record();
}

void TForm21::Button2Click()
{
    if (Edit5->text().isEmpty() || Edit6->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Сначала рассчитайте подачу и напор насоса (кнопка \"Расчет\")"));
        return;
    }
    TForm19& catalog = program().form19();
    catalog.showAsTool();
    // The catalog opens in tool mode with no hand-back. Its Button5Click reads the flow and head
    // again from this form and pv(), so the two fields set here agree with the match it records.
    catalog.Edit3->setText(RadioButton2->checked() ? Edit6->text() : Edit5->text());
    catalog.Edit4->setText(kv::floatToStr(pv().designPumpHead));
    catalog.Button5Click();
}

void TForm21::Button3Click()
{
    close();
}
