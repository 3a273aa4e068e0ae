#include "equipment/opk.h"

#include "equipment/opk_calc.h"
#include "platform/text/numtext.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/pending.h"

TForm26::TForm26()
    : kv::Form("Form26"), rec_(*this, QStringLiteral("Определение количества отопительных приборов"))
{
    setCaption(QStringLiteral("Определение количества отопительных приборов"));
    setCentered(true);
    setClientSize(520, 330);

    auto row = [this](const char* labelName, const QString& caption, int y) {
        auto* l = new kv::Label(this, labelName, caption);
        l->setBounds(16, y + 3, 320, 18);
        return l;
    };
    auto edit = [this](const char* name, const QString& text, int y) {
        auto* e = new kv::Edit(this, name, text);
        e->setBounds(344, y, 160, 22);
        return e;
    };
    row("Label1", QStringLiteral("Температура подачи"), 12);
    Edit5 = edit("Edit5", QStringLiteral("95"), 12);
    row("Label2", QStringLiteral("Температура обратки"), 40);
    Edit4 = edit("Edit4", QStringLiteral("70"), 40);
    row("Label3", QStringLiteral("Внутренняя температура"), 68);
    Edit6 = edit("Edit6", QStringLiteral("20"), 68);
    row("Label4", QStringLiteral("Нагрузка отопительной системы, Гкал/ч"), 96);
    Edit1 = edit("Edit1", QStringLiteral("1"), 96);
    row("Label5", QStringLiteral("Номинальный тепловой поток ОП, Вт"), 124);
    Edit2 = edit("Edit2", QStringLiteral("160"), 124);
    row("Label6", QStringLiteral("Тип отопительного прибора"), 152);
    // Choice from the lists only: a typed kind or scheme would have no coefficient.
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(344, 152, 160, 22);
    ComboBox2->setItems(opk::sectionKinds());
    ComboBox2->setItemIndex(0);
    row("Label8", QStringLiteral("Схема движения теплоносителя"), 180);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(344, 180, 160, 22);
    ComboBox1->setItems(opk::sectionSchemes());
    ComboBox1->setItemIndex(0);
    Label7 = row("Label7", QStringLiteral("Расположение отопительного прибора"), 208);
    Label7->hide();
    kv::Label* result = row("Label9", QStringLiteral("Количество секций отопительного прибора"), 236);
    result->setBold(true);
    Edit3 = edit("Edit3", QString(), 236);
    Edit3->setReadOnly(true);

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Расчет"));
    Button2->setBounds(16, 284, 120, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход"));
    Button1->setBounds(384, 284, 120, 28);

    Edit5->OnKeyPress = [this](QChar& k) { Edit5KeyPress(k); };
    Edit4->OnKeyPress = [this](QChar& k) { Edit4KeyPress(k); };
    Edit6->OnKeyPress = [this](QChar& k) { Edit6KeyPress(k); };
    Edit1->OnKeyPress = [this](QChar& k) { Edit1KeyPress(k); };
    Edit2->OnKeyPress = [this](QChar& k) { Edit2KeyPress(k); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };

    for (kv::Edit* e : {Edit5, Edit4, Edit6, Edit1, Edit2})
        rec_.watch(*e);
    rec_.watch(*ComboBox2, QStringLiteral("Вид прибора"));
    rec_.watch(*ComboBox1, QStringLiteral("Схема подключения"));
    rec_.onOutdated([this] { Edit3->clear(); });
}

TForm26::~TForm26() = default;

// Digits, Backspace and one comma; Enter moves along Edit5 → Edit4 → Edit6 → Edit1 → Edit2 → Edit5.
void TForm26::Edit5KeyPress(QChar& key) { kv::filterNumericKey(*Edit5, key, kv::decimalKeys(Edit4)); }
void TForm26::Edit4KeyPress(QChar& key) { kv::filterNumericKey(*Edit4, key, kv::decimalKeys(Edit6)); }
void TForm26::Edit6KeyPress(QChar& key) { kv::filterNumericKey(*Edit6, key, kv::decimalKeys(Edit1)); }
void TForm26::Edit1KeyPress(QChar& key) { kv::filterNumericKey(*Edit1, key, kv::decimalKeys(Edit2)); }
void TForm26::Edit2KeyPress(QChar& key) { kv::filterNumericKey(*Edit2, key, kv::decimalKeys(Edit5)); }

void TForm26::Button2Click()
{
    const double t1 = kv::strToFloat(Edit5->text());
    const double t2 = kv::strToFloat(Edit4->text());
    const double tin = kv::strToFloat(Edit6->text());
    const double load = kv::inputToFloat(kv::captionOf(*Edit1), Edit1->text(), kv::Quantity::Amount);
    const double nominal = kv::inputToFloat(kv::captionOf(*Edit2), Edit2->text(), kv::Quantity::Amount);
    const long long n = opk::sectionCount(t1, t2, tin, load, nominal, ComboBox2->itemIndex(), ComboBox1->itemIndex());
    Edit3->setText(kv::intToStr(n));
    rec_.record();
}

void TForm26::Button1Click()
{
    close();
}
