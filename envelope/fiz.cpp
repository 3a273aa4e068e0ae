/*
 * Window for the normative physical wear. Its two inputs are filtered key by key. "Расчет" checks
 * the group and the age, computes the wear through fiz and shows it to 0,1. A CalculationRecord
 * watches both inputs, given with their labels' captions, and clears the result once either
 * changes after a calculation.
 */
#include "envelope/fiz.h"

#include "app/program.h"
#include "envelope/fiz_calc.h"
#include "envelope/spr.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"

#include <cmath>

TForm29::TForm29()
    : kv::Form("Form29")
{
    setCaption(QStringLiteral("Определение физического износа здания"));
    setCentered(true);
    setClientSize(560, 260);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Группа капитальности"));
    Label1->setBounds(16, 20, 400, 18);
    Label2 = new kv::Label(this, "Label2",
        QStringLiteral("Фактический возраст здания с момента ввода его в эксплуатацию или время, "
                       "прошедшее после проведения последнего капитального ремонта (реконструкции), г."));
    Label2->setBounds(16, 56, 400, 54);
    Label2->setWordWrap(true);
    Label3 = new kv::Label(this, "Label3",
                           QStringLiteral("Нормативная расчетная величина физического износа здания, %"));
    Label3->setBounds(16, 130, 400, 36);
    Label3->setWordWrap(true);
    Label3->setBold(true);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(430, 18, 110, 22);
    Edit2 = new kv::Edit(this, "Edit2");
    Edit2->setBounds(430, 62, 110, 22);
    Edit3 = new kv::Edit(this, "Edit3");
    Edit3->setBounds(430, 132, 110, 22);
    Edit3->setReadOnly(true);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(16, 210, 100, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Справка"));
    Button3->setBounds(228, 210, 100, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(440, 210, 100, 28);

    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
    Edit1->OnChange = [this] { Edit1Change(); };
    Edit2->OnKeyPress = [this](QChar& key) { Edit2KeyPress(key); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    rec_.watch(*Edit1, Label1->caption());
    rec_.watch(*Edit2, Label2->caption());
    // Outdating clears only the result; the typed inputs stay.
    rec_.onOutdated([this] { Edit3->clear(); });
}

TForm29::~TForm29() = default;

// Only the digits of the four groups and Backspace; Enter moves to the age.
void TForm29::Edit1KeyPress(QChar& key)
{
    kv::NumericKeys keys = kv::integerKeys(Edit2);
    // Replacing only the digit set keeps 0 and 5–9 out, while the rest of the integer filter stays
    // as it is.
    keys.digits = QStringLiteral("1234");
    kv::filterNumericKey(*Edit1, key, keys);
}

// The group is one digit: a longer text keeps its first character.
void TForm29::Edit1Change()
{
    const QString text = Edit1->text();
    if (text.size() > 1)
        Edit1->setText(text.left(1));
}

// Digits, Backspace and one decimal comma; Enter moves back to the group.
void TForm29::Edit2KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit2, key, kv::decimalKeys(Edit1));
}

void TForm29::Button1Click()
{
    const int group = kv::strToInt(Edit1->text());
    const std::optional<double> rate = fiz::wearRate(group);
    // A pasted group outside the classification has no wear rate.
    if (!rate)
        throw ProgramError(QStringLiteral("Группа капитальности должна быть от 1 до 4"));
    const double years = kv::strToFloat(Edit2->text());
    // An age of zero is accepted and gives zero wear; only negative ages are refused.
    if (years < 0)
        throw ProgramError(QStringLiteral("Возраст здания не может быть отрицательным"));
    // Example: group 1 (rate 0,0056) at 10 years gives 500 · 0,0056 · (1,036² − 1) / ln 1,036 ≈
    // 5,80, shown as 5,8.
    const double wear = fiz::physicalWear(*rate, years);
    // physicalWear caps large values at 100, but a NaN fails its comparison and passes through, so
    // it is refused here.
    if (!std::isfinite(wear))
        throw ProgramError(QStringLiteral("Недопустимая операция с плавающей точкой"));
    Edit3->setText(kv::floatToStr(kv::roundExt1(wear)));
    // The record is made only after the result is shown, so any refusal above throws before the
    // record changes.
    rec_.record();
}

void TForm29::Button2Click()
{
    close();
}

void TForm29::Button3Click()
{
    program().form30().show();
}
