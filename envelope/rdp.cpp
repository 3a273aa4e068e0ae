#include "envelope/rdp.h"

#include "app/objects.h"
#include "app/program.h"
#include "app/saf.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/adp.h"
#include "envelope/eer.h"
#include "envelope/gr1.h"
#include "envelope/pot.h"
#include "envelope/wizard.h"
#include "measures/mr3.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {
const QString kWhereMeteredIsEntered = QStringLiteral(
    "Его вводят в окне «Ввод исходных данных» (меню «Потребитель» — «Расчет Отопление Вентиляция ГВС "
    "(анализ)» — кнопка «Ввод исходных данных»), группа «Отопление», столбец «Потребление Гкал», и сохраняют "
    "кнопкой «Сохранить» этой группы; в окнах расчета здания оно только показывается.");
} // namespace

QString TForm9::askForMeteredMonths(const QString& lead)
{
    return lead + QStringLiteral("\r") + kWhereMeteredIsEntered;
}

const QString TForm9::kNoMeteredHeat =
    askForMeteredMonths(QStringLiteral("Необходимо ввести фактическое кол-во тепла по месяцам."));
const QString TForm9::kMeteredNotEntered =
    askForMeteredMonths(QStringLiteral("Фактическое потребление тепла по месяцам еще не введено: фактическая и "
                                       "расчетно-нормативная характеристики и потенциал экономии не определены."));
const QString TForm9::kCalculationFailed =
    QStringLiteral("Расчет не выполнен\rИсправьте исходные данные и повторите расчет");

namespace {

const char* const kMonthNames[9] = {"Сентябрь", "Октябрь", "Ноябрь", "Декабрь", "Январь",
                                    "Февраль",  "Март",    "Апрель", "Май"};

QStringList dayItems(int count)
{
    QStringList items;
    for (int d = 1; d <= count; ++d)
        items << QString::number(d);
    return items;
}

// A typed field read under its caption: empty or no number is refused naming it;
// the calculation judges the number itself.
double typedNumber(const QString& caption, const QString& text)
{
    if (text.trimmed().isEmpty())
        throw ProgramError(kv::emptyInputRefusal(caption));
    double x = 0;
    if (!kv::tryStrToFloat(text, x))
        throw ProgramError(kv::notANumberRefusal(caption, text, false));
    return x;
}

// A label that has shown nothing yet counts as 0.
double labelValue(const QString& text)
{
    return text.isEmpty() ? 0.0 : kv::strToFloat(text);
}

// True when the metered months hold no audited year yet: nothing at all, or what a
// new object is created with.
bool noMeteredYear(const rdp::Months& metered)
{
    const bool none = std::all_of(metered.begin(), metered.end(), [](double a) { return a == 0; });
    const bool created = std::equal(metered.begin(), metered.end(), objects::kCreatedMeteredHeat.begin());
    return none || created;
}

// An item index taken from the stored row, kept inside the list it selects from.
int storedIndex(int index, int count)
{
    return std::clamp(index, 0, count - 1);
}

// Resets silentRecalc however the calculation ends: a failure half-way must not
// leave the chart window suppressed for the rest of the run.
class SilentRecalc {
public:
    SilentRecalc() { pv().silentRecalc = 1; }
    ~SilentRecalc() { pv().silentRecalc = 0; }
    SilentRecalc(const SilentRecalc&) = delete;
    SilentRecalc& operator=(const SilentRecalc&) = delete;
};

} // namespace

TForm9::TForm9()
    : kv::Form("Form9")
{
    setCaption(QStringLiteral("Расчет потребления тепловой энергии по месяцам"));
    setCentered(true);
    setClientSize(1040, 600);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Расчет динамики потребления тепловой энергии по месяцам"));
    Label1->setBounds(12, 8, 700, 22);
    Label1->setBold(true);
    Label1->setFontSize(11);

    Label2 = new kv::Label(this, "Label2", QStringLiteral("Отопительный период с"));
    Label2->setBounds(12, 44, 160, 20);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(176, 42, 52, 22);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(234, 42, 100, 22);
    ComboBox2->setItems({QStringLiteral("сентябрь"), QStringLiteral("октябрь"), QStringLiteral("ноябрь"),
                         QStringLiteral("декабрь")});
    Label3 = new kv::Label(this, "Label3", QStringLiteral("по"));
    Label3->setBounds(344, 44, 24, 20);
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(370, 42, 52, 22);
    ComboBox4 = new kv::ComboBox(this, "ComboBox4", kv::ComboStyle::DropDownList);
    ComboBox4->setBounds(428, 42, 100, 22);
    ComboBox4->setItems({QStringLiteral("январь"), QStringLiteral("февраль"), QStringLiteral("март"),
                         QStringLiteral("апрель"), QStringLiteral("май")});
    CheckBox1 = new kv::CheckBox(this, "CheckBox1", QStringLiteral("високосный год"));
    CheckBox1->setBounds(544, 42, 140, 22);
    Label40 = new kv::Label(this, "Label40");
    Label40->setBounds(696, 44, 120, 20);
    Label40->setBold(true);

    // The month table.
    struct Heading {
        const char* text;
        int x, width;
    };
    const Heading headings[] = {{"Месяц", 12, 90},          {"Дни", 108, 60},
                                {"Сред. тем-ра", 172, 90},  {"Сред. тем-ра (СНиП)", 268, 110},
                                {"Факт. кол-во тепла", 384, 110}, {"Норм. кол-во тепла", 500, 110}};
    int headingNumber = 41;
    for (const Heading& h : headings) {
        auto* l = new kv::Label(this, kv::numbered("Label", headingNumber++), QString::fromUtf8(h.text));
        l->setBounds(h.x, 80, h.width, 34);
        l->setWordWrap(true);
        l->setBold(true);
    }
    kv::Label** monthLabels[] = {&Label22, &Label23, &Label24, &Label25, &Label26, &Label27, &Label28, &Label29, &Label30};
    kv::Label** dayLabels[] = {&Label31, &Label32, &Label33, &Label34, &Label35, &Label36, &Label37, &Label38, &Label39};
    kv::Edit** tempEdits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9};
    kv::Label** normalLabels[] = {&Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label12};
    kv::Edit** meteredEdits[] = {&Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18};
    kv::Label** normLabels[] = {&Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20, &Label21};
    for (int i = 0; i < 9; ++i) {
        const int y = 120 + 30 * i;
        *monthLabels[i] = new kv::Label(this, kv::numbered("Label", 22 + i), QString::fromUtf8(kMonthNames[i]));
        (*monthLabels[i])->setBounds(12, y + 2, 90, 20);
        *dayLabels[i] = new kv::Label(this, kv::numbered("Label", 31 + i));
        (*dayLabels[i])->setBounds(108, y + 2, 60, 20);
        *tempEdits[i] = new kv::Edit(this, kv::numbered("Edit", 1 + i), QStringLiteral("0"));
        (*tempEdits[i])->setBounds(172, y, 80, 22);
        (*tempEdits[i])->setEnabled(false);
        *normalLabels[i] = new kv::Label(this, kv::numbered("Label", 4 + i));
        (*normalLabels[i])->setBounds(268, y + 2, 100, 20);
        *meteredEdits[i] = new kv::Edit(this, kv::numbered("Edit", 10 + i), QStringLiteral("0"));
        (*meteredEdits[i])->setBounds(384, y, 90, 22);
        (*meteredEdits[i])->setEnabled(false);
        *normLabels[i] = new kv::Label(this, kv::numbered("Label", 13 + i));
        (*normLabels[i])->setBounds(500, y + 2, 100, 20);
    }

    // The values of the period and the results, each with its caption.
    struct Row {
        kv::Edit** edit;
        int number;
        const char* caption;
    };
    const Row rows[] = {
        {&Edit19, 19, "Расчетная температура наружного воздуха"},
        {&Edit20, 20, "Расчетная внутренняя температура воздуха"},
        {&Edit21, 21, "Средняя температура за отопительный период"},
        {&Edit22, 22, "Объем здания по наружному обмеру"},
        {&Edit23, 23, "Расчетная уд. отопительная характеристика"},
        {nullptr, 0, "Температурный график сети"},
        {&Edit24, 24, "Фактическое потребление тепловой энергии"},
        {&Edit25, 25, "Потребление по расчетной уд. характеристике"},
        {&Edit30, 30, "Расчетно-нормативное потребление"},
        {&Edit29, 29, "Фактическая уд. отопительная характеристика"},
        {&Edit26, 26, "Расчетно-нормативная уд. характеристика"},
        {&Edit28, 28, "Общий потенциал экономии, %"},
        {&Edit27, 27, "Недоотпуск тепловой энергии"},
    };
    int y = 80;
    for (const Row& r : rows) {
        auto* caption = new kv::Label(this, kv::numbered("Label", headingNumber++), QString::fromUtf8(r.caption));
        // Starts just past the month table so the longest captions fit before the edits.
        caption->setBounds(612, y + 2, 312, 20);
        if (r.edit) {
            *r.edit = new kv::Edit(this, kv::numbered("Edit", r.number), QStringLiteral("0"));
            (*r.edit)->setBounds(926, y, 100, 22);
            if (r.number == 27)
                caption->hide(); // the under-supply is kept, not shown
        } else {
            ComboBox5 = new kv::ComboBox(this, "ComboBox5", kv::ComboStyle::DropDownList);
            ComboBox5->setBounds(926, y, 100, 22);
            ComboBox5->setItems({"095/70", "105/70", "110/70", "115/70", "120/70", "125/70", "130/70", "140/70",
                                 "150/70"});
            ComboBox5->setItemIndex(ComboBox5->indexOf("130/70"));
        }
        y += 32;
    }
    for (kv::Edit* e : {Edit19, Edit22, Edit24, Edit25, Edit30, Edit29, Edit26, Edit28, Edit27})
        e->setReadOnly(true);
    Edit27->hide();
    // Under the month table, where the empty results are explained.
    Label60 = new kv::Label(this, "Label60",
                            QString(kMeteredNotEntered).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    Label60->setBounds(12, 404, 590, 120);
    Label60->setWordWrap(true);
    Label60->setFontColor(Qt::red);
    Label60->hide();

    Button4 = new kv::Button(this, "Button4", QStringLiteral("Расчет"));
    Button4->setBounds(576, 556, 84, 28);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Диаграм."));
    Button3->setBounds(668, 556, 84, 28);
    Button8 = new kv::Button(this, "Button8", QStringLiteral("Назад"));
    Button8->setBounds(760, 556, 84, 28);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Далее"));
    Button6->setBounds(852, 556, 84, 28);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Выход"));
    Button5->setBounds(944, 556, 84, 28);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Button1"));
    Button1->hide();
    Button2 = new kv::Button(this, "Button2", QStringLiteral("расч норм"));
    Button2->hide();
    Button10 = new kv::Button(this, "Button10", QStringLiteral("Button10"));
    Button10->hide();
    Button9 = new kv::Button(this, "Button9", QStringLiteral("Анализ"));
    Button9->hide();
    Button7 = new kv::Button(this, "Button7", QStringLiteral("Сохр. др"));
    Button7->hide();

    // Start values of the period: 1 October … 30 April, the day lists fitting their
    // months (so that no 31 April can be chosen before the first month change).
    ComboBox2->setItemIndex(rdp::October);
    setDayList(*ComboBox1, rdp::startMonthDays(rdp::October));
    ComboBox1->setItemIndex(0);
    ComboBox4->setItemIndex(rdp::April);
    setDayList(*ComboBox3, rdp::endMonthDays(rdp::April, false));
    ComboBox3->setItemIndex(29);

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    ComboBox4->OnChange = [this] { ComboBox4Change(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    // Never calculated from the earlier steps' results of other inputs than those
    // standing now: the step whose "Далее" is due is named.
    Button4->OnClick = [this] {
        if (rec_.requireUpstream(QStringLiteral("Расчет")))
            Button4Click();
    };
    Button10->OnClick = [this] { Button10Click(); };
    // The chart of results that no longer follow their inputs is not drawn.
    Button3->OnClick = [this] {
        if (rec_.require(QStringLiteral("Диаграмма")))
            Button3Click();
    };
    Button6->OnClick = [this] { Button6Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    ComboBox5->OnChange = [this] { ComboBox5Change(); };

    kv::installNumericFilter(*Edit19, kv::signedDecimalKeys(Edit20));
    kv::installNumericFilter(*Edit20, kv::decimalKeys(Edit21));
    kv::installNumericFilter(*Edit21, kv::signedDecimalKeys(Edit22));
    kv::installNumericFilter(*Edit22, kv::decimalKeys(Edit23));
    kv::installNumericFilter(*Edit23, kv::decimalKeys(Edit19));
    kv::installNumericFilter(*Edit29, kv::decimalKeys(Edit19));

    // Every input "Расчет" reads. The month columns only show the audited year the
    // input window stores: a year saved there anew is an input changed as well.
    rec_.watch(*ComboBox1, QStringLiteral("День начала отопительного периода"));
    rec_.watch(*ComboBox2, QStringLiteral("Месяц начала отопительного периода"));
    rec_.watch(*ComboBox3, QStringLiteral("День окончания отопительного периода"));
    rec_.watch(*ComboBox4, QStringLiteral("Месяц окончания отопительного периода"));
    rec_.watch(*CheckBox1, CheckBox1->caption());
    for (int i = 0; i < 9; ++i) {
        const QString month = QString::fromUtf8(kMonthNames[i]);
        rec_.watch(*tempEdit(i), QStringLiteral("Средняя температура, %1").arg(month));
        rec_.watch(*meteredEdit(i), QStringLiteral("Фактическое количество тепла, %1").arg(month));
    }
    for (const Row& r : rows)
        if (r.edit && r.number <= 23)
            rec_.watch(**r.edit, QString::fromUtf8(r.caption));
    rec_.watch(QStringLiteral("Исходные данные отчетного года"),
               [this] { return loadedYear_.isEmpty() ? QString() : storedYear(); });
    rec_.onOutdated([this] {
        emptyResults();
        // An open window shows the audited year the input window has just saved, not
        // the copy it loaded before.
        if (visible()) {
            try {
                followStoredYear();
            } catch (const ProgramError&) {
                // A design value that holds no number stops the day count: the next
                // "Расчет" loads the year and says so.
            }
        }
    });

    wizard::registerStep(5, {this, [this] { return nextStep(); }, [this] { refillFromObject(); }, &rec_,
                             {{}, [this] { Button7Click(); }, QStringLiteral("fo9"), {}}});
    wizard::setFollowAfterRestore(5, [this] {
        followStoredYear();
        showStoredOutdoorTemp();
    });
    // The period and the months are the input window's: the building calculation's
    // save writes what this step copied of them only while that is what is stored.
    QStringList year{QStringLiteral("Mn"), QStringLiteral("Mk"), QStringLiteral("Dn"), QStringLiteral("Dk"),
                     QStringLiteral("Ind")};
    for (int i = 1; i <= 9; ++i)
        year << QStringLiteral("St%1").arg(i) << QStringLiteral("Qf%1").arg(i);
    registerCopiedFields(QStringLiteral("fo9"), year, [this](int nom) { return yearCopyIsStored(nom); });
    outdoorCopy_ = std::make_unique<wizard::StoredCopy>(QStringLiteral("fo9"), QStringLiteral("Rtn"),
                                                        [this] { return Edit19->text(); });
}

TForm9::~TForm9()
{
    outdoorCopy_.reset();
    unregisterCopiedFields(QStringLiteral("fo9"));
    wizard::unregisterStep(5, this);
}

// ---- Controls by month ----------------------------------------------------------------

kv::Edit* TForm9::tempEdit(int i) const
{
    kv::Edit* const e[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
    return e[i];
}

kv::Edit* TForm9::meteredEdit(int i) const
{
    kv::Edit* const e[] = {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18};
    return e[i];
}

kv::Label* TForm9::normalLabel(int i) const
{
    kv::Label* const l[] = {Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12};
    return l[i];
}

kv::Label* TForm9::normLabel(int i) const
{
    kv::Label* const l[] = {Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21};
    return l[i];
}

kv::Label* TForm9::daysLabel(int i) const
{
    kv::Label* const l[] = {Label31, Label32, Label33, Label34, Label35, Label36, Label37, Label38, Label39};
    return l[i];
}

rdp::Months TForm9::readEdits(kv::Edit* (TForm9::*edit)(int) const) const
{
    rdp::Months m{};
    // The metered heat of a month is never below 0; the temperatures keep their own limits.
    const bool metered = edit == &TForm9::meteredEdit;
    for (int i = 0; i < 9; ++i) {
        const QString text = (this->*edit)(i)->text();
        // The field's caption is made only for a refusal.
        double v = 0;
        if (metered) {
            if (const std::optional<double> read = kv::storedFloat(text, kv::Quantity::Amount))
                v = *read;
            else
                v = kv::inputToFloat(
                    QStringLiteral("Фактическое количество тепла, %1").arg(QString::fromUtf8(kMonthNames[i])), text,
                    kv::Quantity::Amount);
        } else if (text.trimmed().isEmpty() || !kv::tryStrToFloat(text, v)) {
            v = typedNumber(QStringLiteral("Средняя температура, %1").arg(QString::fromUtf8(kMonthNames[i])), text);
        }
        m[static_cast<std::size_t>(i)] = v;
    }
    return m;
}

double TForm9::volume() const
{
    return kv::inputToFloat(QStringLiteral("Объем здания по наружному обмеру"), Edit22->text(), kv::Quantity::Amount);
}

rdp::Months TForm9::readLabels(kv::Label* (TForm9::*label)(int) const) const
{
    rdp::Months m{};
    for (int i = 0; i < 9; ++i)
        m[static_cast<std::size_t>(i)] = labelValue((this->*label)(i)->caption());
    return m;
}

kv::CalcInputs TForm9::calcInputs() const
{
    kv::CalcInputs in;
    const auto addNumber = [&in](const QString& caption, const QString& text) {
        double x = 0;
        if (kv::tryStrToFloat(text, x)) // a field that holds no number stops its own reading
            in.add(caption, x);
    };
    for (int i = 0; i < 9; ++i) {
        const QString month = QString::fromUtf8(kMonthNames[i]);
        addNumber(QStringLiteral("Средняя температура, %1").arg(month), tempEdit(i)->text());
        addNumber(QStringLiteral("Фактическое количество тепла, %1").arg(month), meteredEdit(i)->text());
    }
    addNumber(QStringLiteral("Расчетная температура наружного воздуха"), Edit19->text());
    addNumber(QStringLiteral("Расчетная внутренняя температура воздуха"), Edit20->text());
    addNumber(QStringLiteral("Средняя температура за отопительный период"), Edit21->text());
    addNumber(QStringLiteral("Объем здания по наружному обмеру"), Edit22->text());
    addNumber(QStringLiteral("Расчетная уд. отопительная характеристика"), Edit23->text());
    in.add(QStringLiteral("Отапливаемый объем здания"), pv().heatedVolume);
    return in;
}

// ---- Heating period -----------------------------------------------------------------

void TForm9::setDayList(kv::ComboBox& list, int dayCount)
{
    const int chosen = list.itemIndex();
    list.setItems(dayItems(dayCount));
    if (chosen >= 0)
        list.setItemIndex(rdp::keptDay(chosen + 1, dayCount) - 1);
}

void TForm9::ComboBox2Change()
{
    setDayList(*ComboBox1, rdp::startMonthDays(ComboBox2->itemIndex()));
    Button1Click();
}

void TForm9::ComboBox4Change()
{
    setDayList(*ComboBox3, rdp::endMonthDays(ComboBox4->itemIndex(), CheckBox1->checked()));
    Button1Click();
}

void TForm9::CheckBox1Click()
{
    ComboBox4Change();
    Button1Click();
}

void TForm9::ComboBox1Change()
{
    Button1Click();
}

void TForm9::ComboBox3Change()
{
    Button1Click();
}

void TForm9::setDefaultPeriod()
{
    // The step before publishes its indoor temperature; resetting the period here
    // must not replace it with what this window's field held before.
    ProgramValues& v = pv();
    const double indoorTemp = v.indoorDesignTemp;
    // A temperature or characteristic field of this window that holds no number
    // stops the count after the day list is rebuilt; the normative months then
    // stay as they were, since the characteristic step refills those fields and
    // counts again before the window is shown. Both months are reset regardless.
    const auto countQuietly = [](const std::function<void()>& change) {
        try {
            change();
        } catch (const ProgramError&) {
        }
    };
    ComboBox2->setItemIndex(rdp::October);
    countQuietly([this] { ComboBox2Change(); });
    ComboBox4->setItemIndex(rdp::April);
    countQuietly([this] { ComboBox4Change(); });
    ComboBox1->setItemIndex(0);
    ComboBox3->setItemIndex(29);
    v.indoorDesignTemp = indoorTemp;
}

// ---- Calculations ------------------------------------------------------------------

double TForm9::shownOrComputed(const kv::Edit& e) const
{
    if (!e.text().isEmpty())
        return kv::strToFloat(e.text());
    if (!meteredYearMissing_)
        return 0; // emptied: nothing calculated from the inputs as they stand
    if (&e == Edit29)
        return computed_.shownCharacteristic;
    if (&e == Edit28)
        return computed_.totalPotential;
    if (&e == Edit30)
        return computed_.normativeConsumption;
    if (&e == Edit26)
        return computed_.normativeCharacteristic;
    return 0; // emptied: nothing calculated from the inputs as they stand
}

double TForm9::actualCharacteristic() const
{
    return shownOrComputed(*Edit29);
}

double TForm9::normativeConsumption() const
{
    return shownOrComputed(*Edit30);
}

double TForm9::normativeCharacteristic() const
{
    return shownOrComputed(*Edit26);
}

void TForm9::Button1Click()
{
    ProgramValues& v = pv();
    readEdits(&TForm9::tempEdit); // the temperatures in use must be numbers
    for (int i = 0; i < 9; ++i)
        normalLabel(i)->setCaption(kv::floatToStr(v.climateMonthlyTemps[i + 1]));
    if (ComboBox1->itemIndex() < 0 || ComboBox3->itemIndex() < 0)
        throw ProgramError(QStringLiteral("Не выбран день начала или окончания отопительного периода"));
    days_ = rdp::monthDaysInPeriod(ComboBox2->itemIndex(), ComboBox1->itemIndex() + 1, ComboBox4->itemIndex(),
                                   ComboBox3->itemIndex() + 1, CheckBox1->checked());
    for (int i = 0; i < 9; ++i) {
        v.monthDaysInPeriod[i + 1] = days_[static_cast<std::size_t>(i)];
        daysLabel(i)->setCaption(kv::floatToStr(days_[static_cast<std::size_t>(i)]) + QStringLiteral(" дн."));
    }
    v.heatingPeriodDays = rdp::heatingPeriodDays(days_);
    Label40->setCaption(kv::floatToStr(v.heatingPeriodDays) + QStringLiteral(" дней"));
    Button2Click();
}

void TForm9::Button2Click()
{
    ProgramValues& v = pv();
    // Read under their captions: a field emptied or not a number is named.
    v.indoorDesignTemp = typedNumber(QStringLiteral("Расчетная внутренняя температура воздуха"), Edit20->text());
    const double q = typedNumber(QStringLiteral("Расчетная уд. отопительная характеристика"), Edit23->text());
    const rdp::Months temps = readEdits(&TForm9::tempEdit);
    const rdp::Months n = rdp::normativeMonths(q, v.heatedVolume, v.indoorDesignTemp, temps, days_);
    const kv::CalcInputs in = calcInputs();
    for (double x : n)
        in.check(x);
    for (int i = 0; i < 9; ++i)
        normLabel(i)->setCaption(kv::floatToStr(n[static_cast<std::size_t>(i)]));
}

void TForm9::Button4Click()
{
    ProgramValues& v = pv();
    // A year the input window saved anew since this window loaded it is calculated,
    // not the months it showed before.
    followStoredYear();
    calculationFailed_ = true;
    {
        SilentRecalc silent;
        Button1Click();
        const rdp::Months metered = readEdits(&TForm9::meteredEdit);
        const rdp::Comparison c = rdp::compare(metered, readLabels(&TForm9::normLabel), readLabels(&TForm9::normalLabel),
                                               v.climateDesignOutdoorTemp, v.indoorDesignTemp);
        calcInputs().check({c.meteredTotal, c.normativeTotal, c.underSupply, c.overuseRatio});
        v.annualHeatConsumption = c.meteredTotal;
        // The starting saving of the thermostats measure; a saving the auditor set in
        // the efficiency-coefficient window stands while its flag does, as the
        // measures list's "Расчет" keeps it (reopening the object runs this again).
        if (v.thermostatSavingCorrected != 1)
            v.measureSavings.thermostats = kv::roundExt3(c.overuseRatio);
        Edit24->setText(kv::floatToStr(kv::roundExt1(c.meteredTotal)));
        Edit25->setText(kv::floatToStr(kv::roundExt1(c.normativeTotal)));
        Edit27->setText(kv::floatToStr(kv::roundExt1(c.underSupply)));
        Button1Click();
        Button10Click();
        Button3Click();
    }
    calculationFailed_ = false;
    rec_.record();
    if (confirmsCalculation_)
        kv::messages().showMessage(meteredYearMissing_ ? kMeteredNotEntered : QStringLiteral("Расчет произведен"));
    confirmsCalculation_ = true;
}

void TForm9::Button10Click()
{
    ProgramValues& v = pv();
    rdp::PotentialInputs in;
    in.temps = readEdits(&TForm9::tempEdit);
    in.days = days_;
    in.metered = readEdits(&TForm9::meteredEdit);
    in.indoorTemp = kv::strToFloat(Edit20->text());
    in.designOutdoorTemp = kv::strToFloat(Edit19->text());
    in.periodMeanTemp = kv::strToFloat(Edit21->text());
    in.volume = volume();
    v.indoorTempMonthCount = 0;
    const rdp::Potential p = rdp::potential(in);
    const kv::CalcInputs inputs = calcInputs();
    inputs.check({p.actualCharacteristic, p.effectiveIndoorTemp, p.p1, p.p2, p.p3, p.shownCharacteristic, p.totalPotential,
                  p.normativeConsumption, p.normativeCharacteristic});
    for (double x : p.normMonthlyHeat)
        inputs.check(x);
    v.indoorTempMonthCount = p.indoorTempMonthCount;
    v.effectiveIndoorTemp = p.effectiveIndoorTemp;
    v.excessUsePercentP1 = p.p1;
    v.excessUsePercentP2 = p.p2;
    v.excessUsePercentP3 = p.p3;
    // The permissible deviation of the measures' correction proposes T_eff − t_in.
    program().form48().Edit1->setText(kv::floatToStr(kv::roundExt1(p.effectiveIndoorTemp - in.indoorTemp)));
    // A characteristic of a few Gcal (0,004 for a new object's year) and a potential
    // that is a share of nothing are not shown as the building's: the fields stay
    // empty under the note until the audited year's months are entered.
    computed_ = p;
    meteredYearMissing_ = noMeteredYear(in.metered);
    Label60->setVisible(meteredYearMissing_);
    const std::pair<kv::Edit*, double> shown[] = {{Edit29, p.shownCharacteristic},
                                                  {Edit28, p.totalPotential},
                                                  {Edit30, p.normativeConsumption},
                                                  {Edit26, p.normativeCharacteristic}};
    for (const auto& [edit, value] : shown)
        edit->setText(meteredYearMissing_ ? QString() : kv::floatToStr(value));
    for (int i = 0; i < 9; ++i)
        v.normMonthlyHeat[i + 1] = p.normMonthlyHeat[static_cast<std::size_t>(i)];
}

void TForm9::fillChart(const rdp::Months& norm, const rdp::Months& metered)
{
    static const char* const kLowerNames[9] = {"сентябрь", "октябрь", "ноябрь", "декабрь", "январь",
                                               "февраль",  "март",    "апрель", "май"};
    // Calendar order: January … May, then September … December.
    static const int kCalendar[9] = {4, 5, 6, 7, 8, 0, 1, 2, 3};
    std::vector<int> months;
    for (int i : kCalendar)
        if (metered[static_cast<std::size_t>(i)] > 0)
            months.push_back(i);
    TDM& dm = *DM;
    dm.refillTable(*dm.ddp, static_cast<int>(months.size()), [&](int row) {
        const auto i = static_cast<std::size_t>(months[static_cast<std::size_t>(row)]);
        dm.ddpNom->setInteger(row + 1);
        dm.ddpMes->setString(QString::fromUtf8(kLowerNames[i]));
        dm.ddpNor->setFloat(norm[i]);
        dm.ddpFak->setFloat(metered[i]);
    });
}

void TForm9::Button3Click()
{
    ProgramValues& v = pv();
    program().form42().Edit4->setText(Edit20->text());
    const rdp::Months metered = readEdits(&TForm9::meteredEdit);
    rdp::Months byCalculatedNorm{};
    for (int i = 0; i < 9; ++i)
        byCalculatedNorm[static_cast<std::size_t>(i)] = v.normMonthlyHeat[i + 1];
    TForm10& chart = program().form10();
    fillChart(byCalculatedNorm, metered);
    chart.saveChartPicture(QStringLiteral("Doc\\bn.bmp"));
    fillChart(readLabels(&TForm9::normLabel), metered);
    chart.saveChartPicture(QStringLiteral("Doc\\b.bmp"));
    if (v.silentRecalc != 1)
        chart.show();
}

// ---- The consumption-dynamics analysis ------------------------------------------------

void TForm9::ComboBox5Change()
{
    program().form42().ComboBox1->setText(ComboBox5->text());
}

void TForm9::Button9Click()
{
    // Mode 0 finds the coldest and warmest month; mode 1 then fits to them.
    TForm42& analysis = program().form42();
    analysis.show();
    analysis.RadioGroup1->setItemIndex(0);
    analysis.Button2Click();
    analysis.RadioGroup1->setItemIndex(1);
    analysis.Button2Click();
}

// ---- Wizard buttons ------------------------------------------------------------------

void TForm9::Button6Click()
{
    nextStep();
}

bool TForm9::nextStep()
{
    ProgramValues& v = pv();
    program().form11().confirmCalculation(false);
    if (Edit24->text() == QStringLiteral("0")) {
        kv::messages().showMessage(kNoMeteredHeat);
        return false;
    }
    if (calculationFailed_) {
        kv::messages().showMessage(kCalculationFailed);
        return false;
    }
    // Results of other inputs than those standing now are not handed on.
    if (!rec_.require(QStringLiteral("Далее")))
        return false;
    const double specific = actualCharacteristic();
    const double indoor = kv::strToFloat(Edit20->text());
    const double periodMean = kv::strToFloat(Edit21->text());
    v.specificConsumption = specific;
    v.indoorDesignTemp = indoor;
    v.periodMeanOutdoorTemp = periodMean;

    TForm11& insulation = program().form11();
    insulation.prepareEntry(); // glazing list, window area and resistance
    wizard::showStep(6);
    close();
    insulation.Button4Click(); // insulation thicknesses
    Button7Click();
    wizard::refillStep(6);
    return true;
}

void TForm9::Button8Click()
{
    wizard::back(5, *this);
}

void TForm9::Button5Click()
{
    wizard::exitWithSave(9, *this, [this] { Button7Click(); });
}

void TForm9::Button7Click()
{
    ProgramValues& v = pv();
    // Read and checked before any slot changes.
    const rdp::Months metered = readEdits(&TForm9::meteredEdit);
    volume();
    // The inputs are read under their captions: what the user typed and is not a
    // number is refused naming its field. A result emptied because an input changed
    // since "Расчет" is stored as 0, nothing calculated, never refused: the step can
    // always be left and its inputs saved.
    const rdp::Months temps = readEdits(&TForm9::tempEdit);
    const std::pair<kv::Edit*, const char*> inputs[] = {
        {Edit19, "Расчетная температура наружного воздуха"}, {Edit20, "Расчетная внутренняя температура воздуха"},
        {Edit21, "Средняя температура за отопительный период"}, {Edit22, "Объем здания по наружному обмеру"},
        {Edit23, "Расчетная уд. отопительная характеристика"}};
    double typed[5];
    for (int i = 0; i < 5; ++i)
        typed[i] = typedNumber(QString::fromUtf8(inputs[i].second), inputs[i].first->text());
    v.objectChoices[7] = ComboBox2->itemIndex();
    v.objectChoices[8] = ComboBox4->itemIndex();
    v.objectChoices[9] = ComboBox1->itemIndex();
    v.objectChoices[10] = ComboBox3->itemIndex();
    v.objectChoices[11] = CheckBox1->checked() ? 1 : 0;
    for (int i = 0; i < 9; ++i) {
        v.objectState[77 + i] = temps[static_cast<std::size_t>(i)];
        v.objectState[86 + i] = metered[static_cast<std::size_t>(i)];
        v.objectState[105 + i] = labelValue(normalLabel(i)->caption());
        v.objectState[114 + i] = labelValue(normLabel(i)->caption());
    }
    for (int i = 0; i < 5; ++i)
        v.objectState[95 + i] = typed[i];
    kv::Edit* results[] = {Edit24, Edit25, Edit26, Edit27, Edit28};
    for (int i = 0; i < 5; ++i)
        v.objectState[100 + i] = shownOrComputed(*results[i]);
    v.objectState[123] = v.heatingPeriodDays;
    v.objectState[169] = shownOrComputed(*Edit30);
    copiedYear_ = loadedYear_;
    copiedNom_ = DM->main->isEmpty() ? 0 : DM->mainNom->asInteger();
}

bool TForm9::yearCopyIsStored(int nom) const
{
    if (copiedYear_.isEmpty())
        return true;
    const TDM& dm = *DM;
    return nom == copiedNom_ && !dm.main->isEmpty() && dm.mainNom->asInteger() == nom && storedYear() == copiedYear_;
}

// ---- The object's load -----------------------------------------------------------------

namespace {

// True when the design climate's months are those of the default settlement.
bool createdClimate()
{
    // October … April, the months of the default period, are the default
    // settlement's normals in the created temperatures.
    const ProgramValues& v = pv();
    for (int i = 1; i <= 7; ++i)
        if (v.climateMonthlyTemps[i + 1] != objects::kCreatedMonthTemps[static_cast<std::size_t>(i)])
            return false;
    return true;
}

} // namespace

QString TForm9::storedYear() const
{
    // Compared after every user action: the list is made once.
    static const QStringList fields = [] {
        QStringList f{QStringLiteral("Mn"), QStringLiteral("Mk"), QStringLiteral("Dn"), QStringLiteral("Dk"),
                      QStringLiteral("Ind")};
        for (int i = 1; i <= 9; ++i)
            f << QStringLiteral("St%1").arg(i) << QStringLiteral("Qf%1").arg(i);
        return f;
    }();
    return wizard::storedFigures(QStringLiteral("fo9"), fields);
}

void TForm9::emptyResults()
{
    for (kv::Edit* e : {Edit24, Edit25, Edit30, Edit29, Edit26, Edit28, Edit27})
        e->clear();
}

void TForm9::refillFromObject()
{
    if (!loadStoredYear())
        for (int i = 0; i < 9; ++i)
            meteredEdit(i)->setText(QStringLiteral("0"));
    showStoredDesignValues();
    showStoredOutdoorTemp();
    Button1Click();
    Button4Click();
}

void TForm9::dropClimateCopies() { outdoorCopy_->drop(); }

void TForm9::showStoredOutdoorTemp()
{
    // Only what the stored settlement hands on, as it hands it on: a settlement chosen
    // in step 0 gives the chain its own climate.
    if (!program().form2().settlementIsCopy() || Edit19->text() != kv::floatToStr(pv().climateDesignOutdoorTemp))
        return;
    const wizard::ObjectRow row(*DM->fo9);
    if (!row.own())
        return;
    // The design outdoor temperature stored for the building (the heating analysis may
    // have stored one other than the settlement's); 0 is none stored.
    const QVariant stored = row.value(QStringLiteral("Rtn"));
    if (!stored.isNull() && std::isfinite(stored.toDouble()) && stored.toDouble() != 0)
        Edit19->setText(kv::floatToStr(stored.toDouble()));
    outdoorCopy_->take();
}

bool TForm9::followStoredYear()
{
    if (loadedYear_.isEmpty() || (!owner().isEmpty() && owner() != objects::subject()))
        return false;
    if (storedYear() == loadedYear_)
        return false;
    wizard::followSavedElsewhere(5, [this] { loadStoredYear(); });
    return true;
}

void TForm9::showStoredDesignValues()
{
    TDM& dm = *DM;
    const wizard::ObjectRow row(*dm.fo9);
    // A row this step never stored (as creation writes it, the volume 0) holds no
    // design values of the building's.
    if (!row.own() || row.value(QStringLiteral("Vzd")).toDouble() == 0)
        return;
    const wizard::ObjectRow before(*dm.fo4);
    if (!before.own())
        return;
    // Each as the step before stores it: what it hands on now is that value unless the
    // user changed something before this step in this walk, and then the new value
    // handed on stands.
    const struct {
        kv::Edit* edit;
        const char* field;
        const char* handedFrom;
    } values[] = {{Edit20, "Rtv", "Tvn"}, {Edit21, "Stn", "Tsr"}};
    for (const auto& v : values) {
        const QVariant upstream = before.value(QString::fromLatin1(v.handedFrom));
        const QVariant stored = row.value(QString::fromLatin1(v.field));
        if (stored.isNull() || upstream.isNull() || !std::isfinite(stored.toDouble())
            || v.edit->text() != kv::floatToStr(upstream.toDouble()))
            continue;
        v.edit->setText(kv::floatToStr(stored.toDouble()));
    }
}

bool TForm9::loadStoredYear()
{
    TDM& dm = *DM;
    kv::Table& fo9 = *dm.fo9;
    // Another object's row must not be shown as this object's: without a row of
    // its own the object has no metered months.
    bool own = !fo9.isEmpty() && !dm.main->isEmpty() && dm.fo9Soot->asInteger() == dm.mainNom->asInteger();
    if (!own && !dm.main->isEmpty())
        own = fo9.locate(QStringLiteral("Soot"), {dm.mainNom->asInteger()}, false);
    if (own) {
        ComboBox2->setItemIndex(storedIndex(fo9.field("Mn").asInteger(), ComboBox2->count()));
        ComboBox2Change();
        ComboBox4->setItemIndex(storedIndex(fo9.field("Mk").asInteger(), ComboBox4->count()));
        ComboBox4Change();
        ComboBox1->setItemIndex(storedIndex(fo9.field("Dn").asInteger(), ComboBox1->count()));
        ComboBox1Change();
        ComboBox3->setItemIndex(storedIndex(fo9.field("Dk").asInteger(), ComboBox3->count()));
        ComboBox3Change();
        const int ind = fo9.field("Ind").asInteger();
        if (ind == 0)
            CheckBox1->setChecked(false);
        else if (ind == 1)
            CheckBox1->setChecked(true);
        // A stored 29 February only fits the end-day list once the leap year is
        // ticked: choose it again rather than keep the 28th it was cut to.
        const int endDay = fo9.field("Dk").asInteger();
        if (endDay != ComboBox3->itemIndex() && endDay >= 0 && endDay < ComboBox3->count()) {
            ComboBox3->setItemIndex(endDay);
            ComboBox3Change();
        }
        std::array<double, 9> temps{};
        for (int i = 0; i < 9; ++i)
            temps[static_cast<std::size_t>(i)] = fo9.field(QStringLiteral("St%1").arg(i + 1)).asFloat();
        // The temperatures an object is created with are the default settlement's. An
        // object in another climate whose audited year's temperatures were never
        // entered keeps its own settlement's normals, shown since the previous step,
        // rather than another city's months.
        const bool keepNormals = temps == objects::kCreatedMonthTemps && !createdClimate();
        for (int i = 0; i < 9; ++i) {
            if (!keepNormals)
                tempEdit(i)->setText(kv::floatToStr(temps[static_cast<std::size_t>(i)]));
            meteredEdit(i)->setText(kv::floatToStr(fo9.field(QStringLiteral("Qf%1").arg(i + 1)).asFloat()));
        }
    }
    loadedYear_ = own ? storedYear() : QString();
    return own;
}
