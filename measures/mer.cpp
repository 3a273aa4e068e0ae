#include "measures/mer.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/eer.h"
#include "envelope/rdp.h"
#include "envelope/wizard.h"
#include "measures/gr2.h"
#include "measures/izm.h"
#include "measures/med.h"
#include "measures/mer_calc.h"
#include "measures/mr2.h"
#include "measures/mr3.h"
#include "measures/teo.h"
#include "platform/text/numtext.h"

#include <QColor>
#include <optional>

const QString TForm12::kDewPointCaption = QStringLiteral("Точка росы");
const QString TForm12::kSetBackCaption = QStringLiteral("Рекомендуемая температура снижения");

namespace {

const QString kDone = QStringLiteral("Расчет произведен");
const QString kNoDutyHeating =
    QStringLiteral("Расчетная температура внутреннего воздуха равна средней температуре отопительного периода "
                   "или продолжительность отопительного периода равна нулю.\r"
                   "Экономию от дежурного отопления определить нельзя");
const QString kNoDewPoint = QStringLiteral("Относительная влажность внутреннего воздуха не задана (не больше нуля).\r"
                                           "Точку росы определить нельзя");
const QString kTickFirst = QStringLiteral("Для корректировки значения экономии поставте галочку");
// What "Далее" hands the savings to, as a refusal names it.
const QString kNextStep = QStringLiteral("Технико-экономический расчет");

// The fixed measures as the window lists them, rows 1 … 7, for the messages.
const char* const kListNames[7] = {
    "1. Утепление ограждающих конструкций",       "2. Замена оконных блоков",
    "3. Автоматизация теплового узла потребителя", "4. Пофасадное регулирование",
    "5. Дежурное отопление",                       "6. Установка терморегуляторов на ОП",
    "7. Использование термоотражающей пленки за ОП",
};

// The names of the fixed measures in the energy balance, rows 1 … 7.
const char* const kBalanceNames[7] = {
    "Утепление ограждащих конструкций", "Замена оконных блоков", "Автоматизация теплового узла",
    "Пофасадное регулирование",         "Дежурное отопление",    "Установка терморегуляторов",
    "Использование термоотражающей пленки",
};

// "Расчет" runs the balance without showing its window; the mark goes back whatever
// way the calculation ends, so a refused run never leaves chart windows hidden.
class SilentRecalc {
public:
    SilentRecalc() { pv().silentRecalc = 1; }
    ~SilentRecalc() { pv().silentRecalc = 0; }
    SilentRecalc(const SilentRecalc&) = delete;
    SilentRecalc& operator=(const SilentRecalc&) = delete;
};

double measureSaving(int row)
{
    const ProgramValues& v = pv();
    const TMeasureSavings& s = v.measureSavings;
    switch (row) {
    case 1: return s.insulation;
    case 2: return s.windowReplacement;
    case 3: return s.heatPointAutomation;
    case 4: return s.facadeRegulation;
    case 5: return s.dutyHeating;
    case 6: return s.thermostats;
    case 7: return s.reflectiveFilm;
    default: return v.otherMeasureSavings[row - 7];
    }
}

} // namespace

TForm12::TForm12()
    : kv::Form("Form12")
{
    setCaption(QStringLiteral("Составление энергосберегающих мероприятий"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(900, 640);

    auto label = [this](const char* name, const QString& text, int x, int y, int w, int h = 20) {
        auto* l = new kv::Label(this, name, text);
        l->setBounds(x, y, w, h);
        l->setWordWrap(true);
        return l;
    };
    auto edit = [this](const char* name, int x, int y) {
        auto* e = new kv::Edit(this, name);
        e->setBounds(x, y, 90, 22);
        e->setText(QStringLiteral("0"));
        return e;
    };
    auto box = [this](const char* name, int y) {
        auto* b = new kv::CheckBox(this, name);
        b->setBounds(12, y, 20, 20);
        return b;
    };
    auto clickable = [](kv::Label* l) {
        l->setFontColor(QColor(0, 0, 160));
        return l;
    };

    Label8 = label("Label8",
                   QStringLiteral("Бытовые теплопоступления (освещение, эл/нагреват. приборы, оргтехника и др.) за "
                                  "отопительный период, МВт ч"),
                   12, 10, 660, 36);
    Edit1 = edit("Edit1", 690, 14);
    Label9 = label("Label9", QStringLiteral("Расчетное число людей, находящихся в здании"), 12, 54, 660);
    Edit2 = edit("Edit2", 690, 52);
    Label10 = label("Label10", QStringLiteral("с учетом рабочих часов за отопительный период"), 12, 84, 660);
    Edit3 = edit("Edit3", 690, 82);

    Label1 = label("Label1", QStringLiteral("Мероприятия"), 12, 118, 300);
    Label1->setBold(true);
    CheckBox1 = box("CheckBox1", 146);
    Label2 = label("Label2", QStringLiteral("1. Утепление ограждающих конструкций"), 38, 146, 640);
    CheckBox8 = box("CheckBox8", 174);
    Label22 = label("Label22", QStringLiteral("2. замена оконных блоков"), 38, 174, 640);
    Label12 = label("Label12", QStringLiteral("Погодное регулирование"), 38, 202, 300);
    Label12->setBold(true);
    CheckBox2 = box("CheckBox2", 226);
    Label3 = clickable(label(
        "Label3", QStringLiteral("3. Автоматизация теплового узла потребителя (нажать для корректировки)"), 38, 226, 640));
    CheckBox3 = box("CheckBox3", 254);
    Label4 = clickable(
        label("Label4", QStringLiteral("4. Пофасадное регулирование (нажать для корректировки)"), 38, 254, 640));
    CheckBox4 = box("CheckBox4", 282);
    Label5 = label("Label5", QStringLiteral("5. Дежурное отопление:"), 38, 282, 180);
    Label15 = label("Label15", kDewPointCaption, 230, 282, 220);
    Label16 = label("Label16", kSetBackCaption, 460, 282, 420);
    Label17 = label("Label17", QStringLiteral("Количество часов пребывания людей в здании в отопительный период"), 58,
                    310, 620);
    Edit5 = edit("Edit5", 690, 308);
    Label18 = label("Label18", QStringLiteral("Фактическая температура снижения"), 58, 338, 620);
    Edit6 = edit("Edit6", 690, 336);
    CheckBox5 = box("CheckBox5", 370);
    Label6 = clickable(label(
        "Label6", QStringLiteral("6. Установка терморегуляторов на ОП (нажать для корректировки)"), 38, 370, 640));
    Label21 = label("Label21", QStringLiteral("коэффициент использования тепловой энергии ОП"), 58, 398, 620);
    Edit8 = edit("Edit8", 690, 396);
    CheckBox6 = box("CheckBox6", 432);
    Label7 = label("Label7", QStringLiteral("7. Использование термоотражающей пленки за ОП"), 38, 432, 640);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(58, 458, 230, 24);
    ComboBox2->setItems({QStringLiteral("радиатор чугунный"), QStringLiteral("стальной панельный радиатор"),
                         QStringLiteral("конвектор с кожухом"), QStringLiteral("конвектор без кожуха"),
                         QStringLiteral("другие отопительные приборы")});
    Label20 = label("Label20", QStringLiteral("доля ОП от общего кол-ва установленных приборов"), 300, 462, 380);
    Edit7 = edit("Edit7", 690, 460);
    CheckBox7 = box("CheckBox7", 496);
    CheckBox7->hide();
    Label13 = clickable(label("Label13", QStringLiteral("8. Другие мероприятия:"), 38, 496, 300));
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(400, 494, 300, 24);
    ComboBox1->setItems({
        QStringLiteral("1. Однотрубная система с термостатами и с пофасадным авторегулированием на вводе"),
        QStringLiteral("2. Однотрубная система с термостатами и с авторегулированием на вводе"),
        QStringLiteral("3. Однотрубная система с термостатами и без авторегулирования на вводе"),
        QStringLiteral("4. Однотрубная система без термостатов и с пофасадным авторегулированием на вводе"),
        QStringLiteral("5. Однотрубная система без термостатов и с авторегулированием на вводе"),
        QStringLiteral("6. Двухтрубная система с термостатами и с пофасадным авторегулированием на вводе"),
        QStringLiteral("7. Двухтрубная система с термостатами и с авторегулированием на вводе"),
        QStringLiteral("8. Двухтрубная система с термостатами и без авторегулирования на вводе"),
        QStringLiteral("9. Система без термостатов и без авторегулирования на вводе"),
    });
    ComboBox1->hide();

    Button2 = new kv::Button(this, "Button2", QStringLiteral("Расчет"));
    Button2->setBounds(12, 540, 120, 30);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Диаграмма"));
    Button3->setBounds(142, 540, 120, 30);
    Button11 = new kv::Button(this, "Button11", QStringLiteral("Изменить экономию"));
    Button11->setBounds(272, 540, 160, 30);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Отчет 1"));
    Button4->setBounds(442, 540, 100, 30);
    Button10 = new kv::Button(this, "Button10", QStringLiteral("Отчет 2"));
    Button10->setBounds(552, 540, 100, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Назад"));
    Button5->setBounds(560, 596, 100, 30);
    Button8 = new kv::Button(this, "Button8", QStringLiteral("Далее"));
    Button8->setBounds(670, 596, 100, 30);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Выход"));
    Button6->setBounds(780, 596, 100, 30);
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Сохр. др"));
    Button1 = new kv::Button(this, "Button1");
    // The two reports of the measures list belong to the report documents; nothing
    // shows their buttons.
    for (kv::Button* b : {Button4, Button10, Button7, Button1})
        b->hide();

    // The inputs of measures 5, 6 and 7 appear with their boxes.
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label15, Label16, Label17, Label18, Edit5, Edit6,
                                                               Label21, Edit8, ComboBox2, Label20, Edit7})
        c->hide();

    kv::installNumericFilter(*Edit1, kv::decimalKeys(Edit2));
    kv::installNumericFilter(*Edit2, kv::integerKeys(Edit3));
    Edit3->OnKeyPress = [this](QChar& key) { kv::filterNumericKey(*Edit3, key, kv::integerKeys(Edit3)); };

    CheckBox2->OnClick = [this] { CheckBox2Click(); };
    CheckBox3->OnClick = [this] { CheckBox3Click(); };
    CheckBox4->OnClick = [this] { CheckBox4Click(); };
    CheckBox5->OnClick = [this] { CheckBox5Click(); };
    CheckBox6->OnClick = [this] { CheckBox6Click(); };
    CheckBox7->OnClick = [this] { CheckBox7Click(); };
    Label3->OnClick = [this] { Label3Click(); };
    Label4->OnClick = [this] { Label4Click(); };
    Label6->OnClick = [this] { Label6Click(); };
    Label13->OnClick = [this] { Label13Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    // The user's "Расчет" never calculates from the earlier steps' results of other
    // inputs than those standing now.
    Button2->OnClick = [this] {
        if (rec_.requireUpstream(QStringLiteral("Расчет")))
            Button2Click();
    };
    Button3->OnClick = [this] { Button3Click(); };
    Button11->OnClick = [this] { Button11Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button10->OnClick = [this] { Button10Click(); };

    watchSavingInputs();
    // The windows that change this step's measures and savings go with it (another
    // step, "Выход"): what is typed in them stays there for the next visit, and
    // nothing changes the savings once they are handed on.
    OnClose = [] {
        for (kv::Form* w : std::initializer_list<kv::Form*>{&program().form23(), &program().form17(),
                                                            &program().form47(), &program().form48()})
            w->close();
    };

    // The savings of measures 3 … 7 and the balance are made from the monthly step's
    // results; those of measures 1 and 2, while either is ticked, from the insulation
    // step's, once that step has calculated any (an object whose year is not metered
    // yet has none, and its measures pass as they always did).
    rec_.dependsOn(program().form9().calculation());
    rec_.dependsOn(program().form11().calculation(), [this] {
        return (rowTicked(1) || rowTicked(2)) && program().form11().savingsCalculated();
    });
    wizard::registerStep(7, {this, [this] { return nextStep(); }, [this] { refillFromObject(); }, &rec_,
                             {{}, [this] { Button7Click(); }, QStringLiteral("fo12"), {}}});
}

TForm12::~TForm12()
{
    wizard::unregisterStep(7, this);
}

bool TForm12::rowTicked(int row) const
{
    static kv::CheckBox* TForm12::*const kBoxes[7] = {&TForm12::CheckBox1, &TForm12::CheckBox8, &TForm12::CheckBox2,
                                                      &TForm12::CheckBox3, &TForm12::CheckBox4, &TForm12::CheckBox5,
                                                      &TForm12::CheckBox6};
    if (row >= 1 && row <= 7)
        return (this->*kBoxes[row - 1])->checked();
    if (row >= 8 && row <= 12)
        return program().form23().rowInForce(row - 7);
    return false;
}

bool TForm12::correctedRow(int row) const
{
    const ProgramValues& v = pv();
    return (row == 3 && v.heatPointSavingCorrected == 1) || (row == 4 && v.facadeSavingCorrected == 1) ||
           (row == 6 && v.thermostatSavingCorrected == 1);
}

void TForm12::watchSaving(const QString& name, std::function<bool()> acts, std::function<QString()> value)
{
    const std::size_t i = savingInputs_.size();
    savingInputs_.push_back({std::move(acts), std::move(value), QString()});
    rec_.watch(name, [this, i] {
        const SavingInput& in = savingInputs_[i];
        return in.acts() ? in.value() : in.recorded;
    });
}

void TForm12::watchSavingInputs()
{
    // A fixed measure's saving is "Расчет"'s while its box is ticked and no correction
    // of the efficiency-coefficient window stands for it.
    const auto acting = [this](int row) { return [this, row] { return rowTicked(row) && !correctedRow(row); }; };
    const auto number = [](double x) { return QString::number(x, 'g', 17); };
    const auto text = [](const kv::Edit* e) { return [e] { return e->text(); }; };
    for (int r = 1; r <= 7; ++r) {
        // The thermostats save less where the weather regulation (3, 4) already acts.
        watchSaving(QString::fromUtf8(kListNames[r - 1]), acting(r), [this, r] {
            return r != 6 ? QStringLiteral("1")
                          : QStringLiteral("1|") + (rowTicked(3) || rowTicked(4) ? QLatin1Char('1') : QLatin1Char('0'));
        });
    }
    watchSaving(Label17->caption(), acting(5), text(Edit5));
    watchSaving(Label18->caption(), acting(5), text(Edit6));
    watchSaving(Label21->caption(), acting(6), text(Edit8));
    watchSaving(QStringLiteral("Тип отопительных приборов"), acting(7),
                [this] { return QString::number(ComboBox2->itemIndex()); });
    watchSaving(Label20->caption(), acting(7), text(Edit7));
    // Figures of the earlier steps of the building calculation.
    watchSaving(QStringLiteral("Экономия от утепления ограждающих конструкций, %"), acting(1),
                [number] { return number(pv().insulationSavingPercent); });
    watchSaving(QStringLiteral("Экономия от замены оконных блоков, %"), acting(2),
                [number] { return number(pv().windowSavingPercent); });
    watchSaving(QStringLiteral("Перерасход тепловой энергии по месяцам, %"),
                [acting] { return acting(3)() || acting(4)() || acting(6)(); },
                [number] {
                    const ProgramValues& v = pv();
                    return number(v.excessUsePercentP1) + QLatin1Char('|') + number(v.excessUsePercentP2) +
                           QLatin1Char('|') + number(v.excessUsePercentP3);
                });
    watchSaving(QStringLiteral("Температуры и продолжительность отопительного периода"), acting(5), [number] {
        const ProgramValues& v = pv();
        return number(v.indoorDesignTemp) + QLatin1Char('|') + number(v.periodMeanOutdoorTemp) + QLatin1Char('|') +
               number(v.heatingPeriodDays);
    });
    // The balance sets every saving against the annual consumption.
    watchSaving(QStringLiteral("Годовое потребление тепловой энергии"), [] { return true; },
                [number] { return number(pv().annualHeatConsumption); });

    // The record ends with the object (a deletion): the balance goes with it. An
    // input changed does not end it (see below).
    rec_.keepThroughChanges();
    rec_.onOutdated([this] { emptyBalance(); });
    // A tick, a field or a list changed: the balance window goes at once when what it
    // shows is no longer the balance of the inputs as they stand. A keystroke changes
    // the screen only; the table is built again by "Расчет" or "Диаграмма". The
    // figures of the earlier steps are looked at when the window is shown and when
    // the savings are taken on. The record itself stays, so that a refusal names what
    // changed.
    for (kv::Control* c : std::initializer_list<kv::Control*>{CheckBox1, CheckBox8, CheckBox2, CheckBox3, CheckBox4,
                                                              CheckBox5, CheckBox6, Edit5, Edit6, Edit8, ComboBox2,
                                                              Edit7})
        c->watchState([this] { balanceFollowsRecord(); });
    OnShow = [this] { balanceFollowsRecord(); };
}

void TForm12::balanceFollowsRecord()
{
    TForm13& chart = program().form13();
    if (chart.visible() && !(rec_.current() && balanceBuiltFrom_ == balanceSource()))
        chart.close();
}

QString TForm12::balanceSource() const
{
    QStringList parts{QString::number(pv().annualHeatConsumption, 'g', 17)};
    for (int r = 1; r <= 12; ++r)
        if (rowTicked(r))
            parts << QString::number(r) + QLatin1Char(':') +
                         (r <= 7 ? QString() : pv().otherMeasureNames[r - 7] + QLatin1Char(':')) +
                         QString::number(measureSaving(r), 'g', 17);
    return parts.join(QLatin1Char('|'));
}

void TForm12::recordCalculation()
{
    for (SavingInput& in : savingInputs_)
        in.recorded = in.acts() ? in.value() : QStringLiteral("—");
    rec_.record();
}

QString TForm12::savingsRefusal(const QString& taker) const
{
    bool anyFixed = false;
    for (int r = 1; r <= 7; ++r)
        anyFixed = anyFixed || rowTicked(r);
    return anyFixed ? rec_.refusal(taker) : QString();
}

void TForm12::savingsChanged()
{
    // A saving stored by its window: the balance follows it while the savings stand
    // for the inputs.
    if (rec_.current())
        buildBalance();
    else
        balanceFollowsRecord();
}

void TForm12::savingsGivenByHand()
{
    recordCalculation();
    buildBalance();
}

// ---- Check boxes ------------------------------------------------------------------

void TForm12::CheckBox2Click()
{
    if (!CheckBox2->checked())
        pv().heatPointSavingCorrected = 0;
}

void TForm12::CheckBox3Click()
{
    if (!CheckBox3->checked())
        pv().facadeSavingCorrected = 0;
}

void TForm12::CheckBox4Click()
{
    const bool on = CheckBox4->checked();
    for (kv::Control* c : std::initializer_list<kv::Control*>{Label15, Label16, Label17, Label18, Edit5, Edit6})
        c->setVisible(on);
}

void TForm12::CheckBox5Click()
{
    const bool on = CheckBox5->checked();
    Label21->setVisible(on);
    Edit8->setVisible(on);
    if (!on)
        pv().thermostatSavingCorrected = 0;
}

void TForm12::CheckBox6Click()
{
    const bool on = CheckBox6->checked();
    for (kv::Control* c : std::initializer_list<kv::Control*>{ComboBox2, Label20, Edit7})
        c->setVisible(on);
}

// ---- Corrections and user-named measures -------------------------------------------

void TForm12::openCorrection(kv::CheckBox* box, int measure)
{
    if (!box->checked()) {
        kv::messages().showMessage(kTickFirst);
        return;
    }
    TForm47& f = program().form47();
    for (kv::CheckBox* b : {f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox5})
        b->setChecked(false);
    ProgramValues& v = pv();
    switch (measure) {
    case 1: v.heatPointSavingCorrected = 0; break;
    case 2: v.facadeSavingCorrected = 0; break;
    default: v.thermostatSavingCorrected = 0; break;
    }
    v.correctedMeasure = measure;
    f.show();
}

void TForm12::Label3Click()
{
    openCorrection(CheckBox2, 1);
}

void TForm12::Label4Click()
{
    openCorrection(CheckBox3, 2);
}

void TForm12::Label6Click()
{
    openCorrection(CheckBox5, 3);
}

void TForm12::Label13Click()
{
    program().form23().show();
}

void TForm12::CheckBox7Click()
{
    program().form23().show();
}

void TForm12::Button11Click()
{
    TForm17& f = program().form17();
    f.show();
    f.showSavings();
}

// ---- Calculations -----------------------------------------------------------------

double TForm12::typedValue(int i) const
{
    // Edit1, Edit2, Edit3, Edit5, Edit6, Edit8, Edit7 with their captions; the set-back
    // is a temperature, the others amounts.
    const std::pair<const kv::Edit*, const kv::Label*> fields[7] = {
        {Edit1, Label8}, {Edit2, Label9}, {Edit3, Label10}, {Edit5, Label17},
        {Edit6, Label18}, {Edit8, Label21}, {Edit7, Label20}};
    const auto& [edit, label] = fields[i];
    return kv::inputToFloat(label->caption(), edit->text(),
                            edit == Edit6 ? kv::Quantity::Temperature : kv::Quantity::Amount);
}

void TForm12::Button1Click()
{
    const ProgramValues& v = pv();
    const std::optional<mer::DewPoint> d = mer::dewPoint(v.indoorDesignTemp, v.relativeHumidity);
    if (!d) {
        Label15->setCaption(kDewPointCaption);
        Label16->setCaption(kSetBackCaption);
        kv::messages().showMessage(kNoDewPoint);
        return;
    }
    Label15->setCaption(QStringLiteral("точка росы: ") + kv::floatToStr(d->dewPoint) + QStringLiteral(" °С"));
    Label16->setCaption(QStringLiteral("рекомендуемая температура снижения: ") + kv::floatToStr(d->setBack) +
                        QStringLiteral(" °С"));
}

void TForm12::Button2Click()
{
    ProgramValues& v = pv();
    // Measure 1 is not offered for this object while its box is hidden.
    if (!CheckBox1->visible())
        CheckBox1->setChecked(false);

    // Every input is read and checked before any saving changes, so a refused run
    // leaves the savings of the previous one whole.
    SilentRecalc silent;
    typedValue(0);
    typedValue(1);
    typedValue(2);
    std::optional<double> duty;
    if (CheckBox4->checked()) {
        const double hours = typedValue(3);
        const double setBack = typedValue(4);
        duty = mer::dutyHeating(v.indoorDesignTemp, v.periodMeanOutdoorTemp, v.heatingPeriodDays, hours, setBack);
        if (!duty) {
            kv::messages().showMessage(kNoDutyHeating);
            return;
        }
    }
    const bool thermostatsComputed = v.thermostatSavingCorrected != 1 && CheckBox5->checked();
    const double use = thermostatsComputed ? typedValue(5) : 0;
    const double share = CheckBox6->checked() ? typedValue(6) : 0;

    // From here the savings are written: the record of the last run ends.
    rec_.forget();
    TMeasureSavings& s = v.measureSavings;
    if (CheckBox1->checked())
        s.insulation = v.insulationSavingPercent / 100;
    if (CheckBox8->checked())
        s.windowReplacement = v.windowSavingPercent / 100;
    s.dutyHeating = 0;
    s.reflectiveFilm = 0;
    const double potential = v.excessUsePercentP1 + v.excessUsePercentP2 + v.excessUsePercentP3;
    if (v.heatPointSavingCorrected != 1)
        s.heatPointAutomation = CheckBox2->checked() ? mer::heatPointAutomation(potential) : 0;
    if (v.facadeSavingCorrected != 1)
        s.facadeRegulation = CheckBox3->checked() ? mer::facadeRegulation(potential) : 0;
    if (duty)
        s.dutyHeating = *duty;
    if (v.thermostatSavingCorrected != 1)
        s.thermostats = thermostatsComputed
                            ? mer::thermostats(potential, use, CheckBox2->checked() || CheckBox3->checked())
                            : 0;
    if (CheckBox6->checked())
        s.reflectiveFilm = mer::reflectiveFilm(ComboBox2->itemIndex(), share);
    recordCalculation();

    buildBalance();
    if (confirmsCalculation_)
        kv::messages().showMessage(kDone);
    confirmsCalculation_ = true;
}

void TForm12::Button3Click()
{
    // The balance of savings that no longer follow their inputs is not shown.
    if (!rec_.require(QStringLiteral("Диаграмма"))) {
        balanceFollowsRecord();
        return;
    }
    buildBalance();
    if (pv().silentRecalc == 0)
        program().form13().show();
}

void TForm12::emptyBalance()
{
    TDM& dm = *DM;
    dm.refillTable(*dm.ddm, 0, [](int) {});
    program().form13().DBChart1->chart().refresh();
    balanceBuiltFrom_.clear();
}

void TForm12::buildBalance()
{
    const ProgramValues& v = pv();
    struct Row {
        QString name;
        double saving;
    };
    std::vector<Row> rows;
    for (int r = 1; r <= 12; ++r) {
        if (!rowTicked(r))
            continue;
        const QString name = r <= 7 ? QString::fromUtf8(kBalanceNames[r - 1]) : v.otherMeasureNames[r - 7];
        rows.push_back({name, measureSaving(r)});
    }
    const double q = v.annualHeatConsumption;
    TDM& dm = *DM;
    dm.refillTable(*dm.ddm, static_cast<int>(rows.size()), [&](int i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        const mer::BalanceRow b = mer::balanceRow(q, row.saving);
        dm.ddmNom->setInteger(i + 1);
        dm.ddmNam->setString(row.name); // a longer name is cut by the field
        dm.ddmNor->setFloat(b.savingGcal);
        dm.ddmFak->setFloat(b.remainingGcal);
        dm.ddmNop->setFloat(b.savingPercent);
        dm.ddmFap->setFloat(b.remainingPercent);
    });
    // Both views go into the documents folder; every build swaps which view goes
    // into which picture and leaves the chart in the other view.
    TForm13& chart = program().form13();
    chart.saveChartPicture(QStringLiteral("Doc\\a.bmp"));
    chart.Button1Click();
    chart.saveChartPicture(QStringLiteral("Doc\\a1.bmp"));
    balanceBuiltFrom_ = balanceSource();
}

// ---- State copy and the wizard's buttons -------------------------------------------

void TForm12::Button7Click()
{
    // Every field is converted before any slot is written: a field that is not a
    // number leaves the whole block as it was.
    double values[7];
    for (int i = 0; i < 7; ++i)
        values[i] = typedValue(i);
    ProgramValues& v = pv();
    const kv::CheckBox* boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7};
    for (int i = 0; i < 7; ++i)
        v.objectChoices[13 + i] = boxes[i]->checked() ? 1 : 0;
    v.objectChoices[22] = CheckBox8->checked() ? 1 : 0;
    v.objectChoices[20] = ComboBox1->itemIndex();
    v.objectChoices[21] = ComboBox2->itemIndex();
    for (int i = 0; i < 7; ++i)
        v.objectState[141 + i] = values[i];
}

void TForm12::Button5Click()
{
    wizard::back(7, *this);
}

void TForm12::Button6Click()
{
    wizard::exitWithSave(12, *this, [this] { Button7Click(); });
}

void TForm12::Button8Click()
{
    nextStep();
}

bool TForm12::nextStep()
{
    ProgramValues& v = pv();
    // Savings made from other inputs than those standing now (a measure ticked since,
    // a field retyped, another object) would go on as the measures' savings.
    const QString stale = savingsRefusal(kNextStep);
    if (!stale.isEmpty()) {
        balanceFollowsRecord();
        kv::messages().showMessage(stale);
        return false;
    }
    program().form15().confirmCalculation(false);
    Button7Click();
    for (int r = 1; r <= 12; ++r)
        v.teoRowSelected[r] = rowTicked(r) ? 1.0 : 0.0;
    program().form15().layOutSelectedRows();
    if (!wizard::showStep(8))
        return true;
    close();
    // A stored object's tariff and costs, calculated without the completion message;
    // that run leaves the flag set, so only then does the user's first "Расчет" report.
    wizard::refillStep(8);
    return true;
}

void TForm12::refillFromObject()
{
    // The object's own row; an object without one (the heating analysis saves objects
    // with main's row only) shows what creation writes for a new object: nothing
    // ticked, every input 0. Never the ticks and inputs of the object shown before.
    const wizard::ObjectRow row(*DM->fo12);
    if (!row.exists())
        return;
    const std::pair<kv::CheckBox*, const char*> ticks[] = {
        {CheckBox1, "Ch1"}, {CheckBox2, "Ch2"}, {CheckBox3, "Ch3"}, {CheckBox4, "Ch4"},
        {CheckBox5, "Ch5"}, {CheckBox6, "Ch6"}, {CheckBox7, "Ch7"}, {CheckBox8, "Ch8"},
    };
    for (const auto& [box, field] : ticks)
        box->setChecked(row.value(QString::fromLatin1(field)).toInt() != 0);
    const auto setItem = [&row](kv::ComboBox* combo, const char* field) {
        const int item = row.value(QString::fromLatin1(field)).toInt();
        combo->setItemIndex(item >= 0 && item < combo->count() ? item : -1);
    };
    setItem(ComboBox1, "Co1");
    setItem(ComboBox2, "Co2");
    const std::pair<kv::Edit*, const char*> texts[] = {
        {Edit1, "Btp"}, {Edit2, "Klu"}, {Edit3, "Rac"}, {Edit5, "Rak"},
        {Edit6, "Tfa"}, {Edit8, "Kit"}, {Edit7, "Dop"},
    };
    for (const auto& [e, field] : texts)
        e->setText(kv::floatToStr(row.value(QString::fromLatin1(field)).toDouble()));
    confirmsCalculation_ = false;
    // The window opens also when the stored figures cannot be calculated.
    try {
        Button2Click();
    } catch (const ProgramError& e) {
        confirmsCalculation_ = true;
        kv::messages().showMessage(e.message());
    }
}
