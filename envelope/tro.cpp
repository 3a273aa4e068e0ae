#include "envelope/tro.h"

#include "app/program.h"
#include "data/dm.h"
#include "envelope/gr4.h"
#include "envelope/tro_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/keyfilter.h"

#include <cmath>
#include <vector>

namespace {

const QString kFloatError = QStringLiteral("Недопустимая операция с плавающей точкой");

// Relative humidity of room air lies above 0 and at most 100 %: the logarithm has
// no value at 0, and beyond saturation the formula gives a dew point above the air
// temperature.
void requireHumidity(double humidity)
{
    if (!(humidity > 0.0 && humidity <= 100.0))
        throw ProgramError(QStringLiteral("Влажность воздуха должна быть больше 0 и не больше 100 %"));
}

// The approximation's constants hold for air from 0 to 60 °C: a typed or pasted
// temperature outside that range (1000,1 °C, 1E9 °C) gives no dew point worth a chart.
constexpr double kLowestAirTemp = 0.0;
constexpr double kHighestAirTemp = 60.0;

void requireAirTemp(double airTemp)
{
    if (!(airTemp >= kLowestAirTemp && airTemp <= kHighestAirTemp))
        throw ProgramError(kv::inputRefusal(QStringLiteral("Температура")) +
                           QStringLiteral(": температура воздуха должна быть от 0 до 60 °C"));
}

double roundedDewPoint(double airTemp, double humidity)
{
    const double td = tro::dewPoint(airTemp, humidity);
    if (!std::isfinite(td))
        throw ProgramError(kFloatError);
    return kv::roundExt1(td);
}

} // namespace

TForm27::TForm27()
    : kv::Form("Form27")
{
    setCaption(QStringLiteral("Определение точки росы"));
    setCentered(true);
    setClientSize(330, 200);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Температура"));
    Label1->setBounds(16, 20, 150, 18);
    Label2 = new kv::Label(this, "Label2", QStringLiteral("Влажность"));
    Label2->setBounds(16, 56, 150, 18);
    Label3 = new kv::Label(this, "Label3", QStringLiteral("Точка росы"));
    Label3->setBounds(16, 104, 150, 18);
    Label3->setBold(true);
    Edit1 = new kv::Edit(this, "Edit1", QStringLiteral("20"));
    Edit1->setBounds(180, 18, 120, 22);
    Edit2 = new kv::Edit(this, "Edit2", QStringLiteral("60"));
    Edit2->setBounds(180, 54, 120, 22);
    Edit3 = new kv::Edit(this, "Edit3");
    Edit3->setBounds(180, 102, 120, 22);
    Edit3->setReadOnly(true);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(16, 156, 90, 28);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("График"));
    Button2->setBounds(118, 156, 90, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Выход"));
    Button3->setBounds(220, 156, 90, 28);

    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
    Edit2->OnKeyPress = [this](QChar& key) { Edit2KeyPress(key); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    rec_.watch(*Edit1, Label1->caption());
    rec_.watch(*Edit2, Label2->caption());
    rec_.onOutdated([this] { Edit3->clear(); });
}

TForm27::~TForm27() = default;

// Digits, Backspace and one decimal comma; Enter moves to the other field. No minus:
// the tool is for room air.
void TForm27::Edit1KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit1, key, kv::decimalKeys(Edit2));
}

void TForm27::Edit2KeyPress(QChar& key)
{
    kv::filterNumericKey(*Edit2, key, kv::decimalKeys(Edit1));
}

double TForm27::calculate()
{
    const double t = kv::strToFloat(Edit1->text());
    const double phi = kv::strToFloat(Edit2->text());
    requireAirTemp(t);
    requireHumidity(phi);
    const double td = roundedDewPoint(t, phi);

    // Each point of the curve is computed at the humidity its row stands for, so the
    // chart stays true also when the table does not hold the shipped rows. Everything
    // is computed before anything is written.
    kv::Table& table = *DM->tro;
    std::vector<double> points;
    for (table.first(); !table.eof(); table.next()) {
        const double rowHumidity = DM->troVl->asFloat();
        if (!(rowHumidity > 0.0 && rowHumidity <= 100.0))
            throw ProgramError(QStringLiteral("Таблица графика точки росы повреждена: влажность ")
                               + DM->troVl->asString());
        points.push_back(roundedDewPoint(t, rowHumidity));
    }

    {
        kv::Transaction transaction(DM->database());
        size_t i = 0;
        for (table.first(); !table.eof() && i < points.size(); table.next(), ++i) {
            table.edit();
            DM->troTr->setFloat(points[i]);
            table.post();
        }
        transaction.commit();
    }
    table.first();
    Edit3->setText(kv::floatToStr(td));
    rec_.record();
    return t;
}

void TForm27::Button1Click()
{
    calculate();
}

void TForm27::Button2Click()
{
    const double t = calculate();
    TForm28& chart = program().form28();
    chart.DBChart1->chart().setTitleLine(
        0, QStringLiteral("Определение точки росы при температуре ") + kv::floatToStr(t) + QStringLiteral(" °C"));
    chart.show();
}

void TForm27::Button3Click()
{
    close();
}
