/*
 * Builds the efficiency-coefficient window and applies its correction to one measure's saving.
 * Button1Click gathers the regulation coefficient, the ticked components, the object's
 * temperatures, its consumption and the excess-use percentages from pv(), and gets the result from
 * mer::correction. It shows percent and Gcal, then stores the saving and its flag for the measure
 * picked by correctedMeasure and tells form12. Button2Click clears that flag when no result is
 * shown, so the list's own saving applies again. keepPerObject registers the internal-gains field
 * and the three corrected savings with TypedMemory.
 */
#include "measures/mr2.h"

#include "app/program.h"
#include "envelope/rdp.h"
#include "data/globals.h"
#include "measures/mer.h"
#include "measures/mer_calc.h"
#include "measures/mr3.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/typed_memory.h"

#include <cmath>

namespace {
const QString kNoConsumption = QStringLiteral("Годовое фактическое потребление тепла равно нулю.\r"
                                              "Корректировку экономии определить нельзя");
const QString kNoSpread = QStringLiteral("Коэффициент разрегулирования температурных режимов не определяется: "
                                         "расчетные температуры и предельное отклонение дают деление на ноль.\r"
                                         "Проверьте температуры и предельное отклонение");
const QString kNotCorrected = QStringLiteral("Корректировка не осуществлена\r"
                                             "Расчет будет произведен в автоматическом режиме");
} // namespace

TForm47::TForm47()
    : kv::Form("Form47")
{
    setCaption(QStringLiteral("Определение коэффициента эффективности"));
    setCentered(true);
    setClientSize(560, 470);

    // Every label wraps its text, and its height defaults to 20.
    auto label = [this](const char* name, const QString& text, int x, int y, int w, int h = 20) {
        auto* l = new kv::Label(this, name, text);
        l->setBounds(x, y, w, h);
        l->setWordWrap(true);
        return l;
    };
    Label4 = label("Label4", QStringLiteral("Определите способ ручного или автоматического регулирования "), 12, 10,
                   536);
    Label4->setBold(true);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(12, 36, 380, 24);
    ComboBox1->setItems({QStringLiteral("ручное регулирование"),
                         QStringLiteral("регулирование по погодным условиям без ДТ"),
                         QStringLiteral("регулирование по погодным условиям с ДТ"),
                         QStringLiteral("регулирование ТТ по погодным условия и с ДТ"),
                         QStringLiteral("полное автоматическое регулирование")});
    // Item 3 starts selected, and Edit1 starts with its coefficient, 0,95.
    ComboBox1->setItemIndex(3);
    Label5 = label("Label5", QStringLiteral("КЭАР"), 410, 40, 40);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(456, 36, 80, 22);
    Edit1->setText(QStringLiteral("0,95"));
    Label6 = label("Label6",
                   QStringLiteral("ДТ       -  датчики температуры в контрольных точках помещения\n"
                                  "ТТ       - температура теплоносителя\n"
                                  "КЭАР - коэффициент эффективности авторегулирования"),
                   12, 70, 536, 54);
    Label7 = label("Label7", QStringLiteral("с учетом:"), 12, 134, 200);
    Label7->setBold(true);
    auto box = [this](const char* name, int y) {
        auto* b = new kv::CheckBox(this, name);
        b->setBounds(12, y, 20, 20);
        return b;
    };
    CheckBox2 = box("CheckBox2", 160);
    Label1 = label("Label1", QStringLiteral("перерасхода тепла"), 38, 160, 400);
    CheckBox3 = box("CheckBox3", 188);
    Label2 = label("Label2", QStringLiteral("коэффициента разбалансировки системы"), 38, 188, 400);
    CheckBox4 = box("CheckBox4", 216);
    Label3 = label("Label3", QStringLiteral("коэффициента разрегулирования Т-ных режимов"), 38, 216, 400);
    Label3->setFontColor(QColor(0, 0, 160));
    CheckBox5 = box("CheckBox5", 244);
    Label11 = label("Label11", QStringLiteral("внутренних источников тепла"), 38, 244, 400);
    Label17 = label("Label17", QStringLiteral("значение избыточного потребления электрической энергии, МВт ч"), 38,
                    272, 400, 36);
    Edit4 = new kv::Edit(this, "Edit4");
    Edit4->setBounds(456, 276, 80, 22);
    Edit4->setText(QStringLiteral("0"));
    // The electricity field stays hidden until CheckBox5 is ticked, and its starting 0 adds no
    // gains.
    Label17->hide();
    Edit4->hide();

    Label8 = label("Label8", QStringLiteral("Общая экономия тепла составит"), 12, 328, 240);
    Label8->setBold(true);
    Edit2 = new kv::Edit(this, "Edit2");
    Edit2->setBounds(260, 326, 80, 22);
    Edit2->setReadOnly(true);
    Label9 = label("Label9", QStringLiteral("%"), 346, 328, 30);
    Edit3 = new kv::Edit(this, "Edit3");
    Edit3->setBounds(380, 326, 80, 22);
    Edit3->setReadOnly(true);
    Label10 = label("Label10", QStringLiteral("Гкал"), 466, 328, 50);

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчитать"));
    Button1->setBounds(300, 420, 116, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выйти"));
    Button2->setBounds(426, 420, 116, 30);
    setLeaveButton(Button2); // Escape and the close icon leave as "Выйти" does

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    CheckBox3->OnClick = [this] { CheckBox3Click(); };
    CheckBox4->OnClick = [this] { CheckBox4Click(); };
    CheckBox5->OnClick = [this] { CheckBox5Click(); };
    Label3->OnClick = [this] { Label3Click(); };
    // Never calculated from the monthly step's results of other inputs.
    Button1->OnClick = [this] {
        if (rec_.requireUpstream(QStringLiteral("Расчитать")))
            Button1Click();
    };
    Button2->OnClick = [this] { Button2Click(); };

    rec_.watch(*ComboBox1, QStringLiteral("Способ регулирования"));
    rec_.watch(*Edit1, QStringLiteral("КЭАР"));
    rec_.watch(*Edit4, Label17->caption());
    for (kv::CheckBox* b : {CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        rec_.watch(*b, b->caption());
    rec_.dependsOn(program().form9().calculation());
    rec_.onOutdated([this] { clearResult(); });
}

TForm47::~TForm47() = default;

void TForm47::keepPerObject(kv::TypedMemory& memory)
{
    // The field of the internal gains is shown with its box, put back without its
    // handler.
    memory.keep([this] { return CheckBox5->checked() ? QStringLiteral("1") : QStringLiteral("0"); },
                [this](const QString& on) {
                    Label17->setVisible(on == QLatin1String("1"));
                    Edit4->setVisible(on == QLatin1String("1"));
                });
    // A corrected saving stands only with its flag; without one "Расчет" gives the
    // measure's saving, so nothing else is put back.
    struct Correction {
        // Member pointers let one loop keep the flag and the saving of each of the three measures.
        int ProgramValues::*flag;
        double TMeasureSavings::*saving;
    };
    const Correction corrections[] = {
        {&ProgramValues::heatPointSavingCorrected, &TMeasureSavings::heatPointAutomation},
        {&ProgramValues::facadeSavingCorrected, &TMeasureSavings::facadeRegulation},
        {&ProgramValues::thermostatSavingCorrected, &TMeasureSavings::thermostats}};
    for (const Correction c : corrections) {
        memory.keep(
            [c] {
                const ProgramValues& v = pv();
                // 17 significant digits let the double come back unchanged, and an empty string
                // stands for "not corrected".
                return v.*c.flag == 1 ? QString::number(v.measureSavings.*c.saving, 'g', 17) : QString();
            },
            [c](const QString& saving) {
                ProgramValues& v = pv();
                // Empty text clears the flag and leaves the saving as it is; any other text sets
                // the flag and restores the saving.
                v.*c.flag = saving.isEmpty() ? 0 : 1;
                if (!saving.isEmpty())
                    v.measureSavings.*c.saving = saving.toDouble();
            });
    }
}

void TForm47::clearResult()
{
    Edit2->setText(QString());
    Edit3->setText(QString());
}

void TForm47::ComboBox1Change()
{
    // An item outside the table, such as −1, leaves Edit1 as the user typed it.
    if (const std::optional<double> k = mer::regulationEfficiency(ComboBox1->itemIndex()))
        Edit1->setText(kv::floatToStr(*k));
}

void TForm47::CheckBox2Click()
{
    clearResult();
}

void TForm47::CheckBox3Click()
{
    clearResult();
}

void TForm47::CheckBox4Click()
{
    clearResult();
    // form48 holds the temperature deviation that Button1Click reads when this box is ticked.
    if (CheckBox4->checked())
        program().form48().show();
}

void TForm47::CheckBox5Click()
{
    clearResult();
    const bool on = CheckBox5->checked();
    Label17->setVisible(on);
    Edit4->setVisible(on);
    // Unticking resets the electricity to 0, so hidden text cannot feed a later calculation.
    if (!on)
        Edit4->setText(QStringLiteral("0"));
}

void TForm47::Label3Click()
{
    // The label reopens form48 only while the deregulation box is ticked.
    if (CheckBox4->checked())
        program().form48().show();
}

void TForm47::Button1Click()
{
    ProgramValues& v = pv();
    const TForm12& list = program().form12();
    // Everything is converted before anything is shown or stored.
    mer::CorrectionInputs in;
    using kv::Quantity;
    // A text that fails conversion stops the method here, before anything is shown or stored.
    in.electricity = kv::inputToFloat(Label17->caption(), Edit4->text(), Quantity::Amount);
    in.efficiency = kv::inputToFloat(QStringLiteral("КЭАР"), Edit1->text(), Quantity::Amount);
    list.typedValue(0);
    list.typedValue(1);
    list.typedValue(2);
    in.deviation = kv::inputToFloat(QStringLiteral("Предельное отклонение температуры от норматива"),
                                    program().form48().Edit1->text(), Quantity::Amount);
    // Only correctedMeasure 3 (the thermostats) scales by list value 5 as the coefficient of use;
    // the other measures use 1.
    in.deviceFactor = v.correctedMeasure == 3 ? list.typedValue(5) : 1.0;
    in.p2 = v.excessUsePercentP2;
    in.p3 = v.excessUsePercentP3;
    in.overspending = CheckBox2->checked();
    in.imbalance = CheckBox3->checked();
    in.deregulation = CheckBox4->checked();
    in.internalGains = CheckBox5->checked();
    // objectState entries 95, 96 and 97 are passed as to, ti and tm.
    in.designOutdoor = v.objectState[95];
    in.indoor = v.objectState[96];
    in.periodMean = v.objectState[97];
    in.consumption = v.annualHeatConsumption;

    const mer::Correction c = mer::correction(in);
    switch (c.fault) {
    // Each fault shows its message and returns before any field or pv() value changes.
    case mer::CorrectionFault::NoConsumption:
        kv::messages().showMessage(kNoConsumption);
        return;
    case mer::CorrectionFault::NoTemperatureSpread:
        kv::messages().showMessage(kNoSpread);
        return;
    case mer::CorrectionFault::None:
        break;
    }
    // Shown and stored only when every figure is a finite number.
    for (double x : {c.percent, c.gcal, c.saving})
        if (!std::isfinite(x))
            throw ProgramError(kv::notFiniteMessage());
    Edit2->setText(kv::floatToStr(c.percent));
    Edit3->setText(kv::floatToStr(c.gcal));
    // Recorded before the store, so the shown result is current for its choices.
    rec_.record();
    // 1, 2 and 3 pick the heat-point, facade and thermostat savings. Any other value shows the
    // result but stores nothing.
    switch (v.correctedMeasure) {
    case 1:
        v.measureSavings.heatPointAutomation = c.saving;
        v.heatPointSavingCorrected = 1;
        break;
    case 2:
        v.measureSavings.facadeRegulation = c.saving;
        v.facadeSavingCorrected = 1;
        break;
    case 3:
        v.measureSavings.thermostats = c.saving;
        v.thermostatSavingCorrected = 1;
        break;
    default:
        break;
    }
    // form12 is told only after the saving and its flag are both set.
    program().form12().savingsChanged();
}

void TForm47::Button2Click()
{
    const QString result = Edit2->text();
    // Any shown result other than empty or "0" counts as a correction, and its flag is kept.
    if (!result.isEmpty() && result != QLatin1String("0")) {
        close();
        return;
    }
    kv::messages().showMessage(kNotCorrected);
    ProgramValues& v = pv();
    switch (v.correctedMeasure) {
    // Clearing the flag lets the list's "Расчет" compute this measure's saving again.
    case 1: v.heatPointSavingCorrected = 0; break;
    case 2: v.facadeSavingCorrected = 0; break;
    case 3: v.thermostatSavingCorrected = 0; break;
    default: break;
    }
    // The measure's saving is "Расчет"'s again, due from its inputs as they stand.
    program().form12().savingsChanged();
    close();
}
