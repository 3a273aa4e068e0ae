#include "measures/teo.h"

#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/wizard.h"
#include "measures/gr3.h"
#include "measures/gr7.h"
#include "measures/med.h"
#include "measures/teo_calc.h"
#include "platform/text/numtext.h"
#include "platform/ui/messages.h"
#include "reports/otc.h"
#include "reports/pr6.h"

const QString TForm15::kNotRepaid = QStringLiteral("не окупается");
const QString TForm15::kBeyondYears = QStringLiteral("более 19");
const QString TForm15::kNothingTicked = QStringLiteral("Не выбрано ни одного мероприятия");

namespace {

const QString kDone = QStringLiteral("Расчет произведен");
const QString kNoTariff = QStringLiteral("Тариф на отпускаемую тепловую энергию должен быть больше нуля.\r"
                                         "Расчет не возможен");
const QString kOtherCost = QStringLiteral("Затраты на другие мероприятия, тыс. руб.");

// Rows 1 … 12: caption label, cost, money, heat, payback, year list names and captions.
struct RowNames {
    const char *label, *cost, *money, *heat, *payback, *year;
    const char* caption;
};
const RowNames kRows[12] = {
    {"Label2", "Edit2", "Edit18", "Edit26", "Edit10", "ComboBox1", "Утепление ограждающих конструкций"},
    {"Label4", "Edit3", "Edit19", "Edit27", "Edit11", "ComboBox2", "Замена оконных блоков"},
    {"Label5", "Edit4", "Edit20", "Edit28", "Edit12", "ComboBox3", "Автоматизация теплового узла"},
    {"Label6", "Edit5", "Edit21", "Edit29", "Edit13", "ComboBox4", "Установка пофасадного регулирования"},
    {"Label7", "Edit6", "Edit22", "Edit30", "Edit14", "ComboBox5", "Внедрение системы дежурного отопления"},
    {"Label8", "Edit7", "Edit23", "Edit31", "Edit15", "ComboBox6", "Установка термостатических регуляторов"},
    {"Label9", "Edit8", "Edit24", "Edit32", "Edit16", "ComboBox7", "Установка термоотражающей пленки"},
    {"Label10", "Edit9", "Edit25", "Edit33", "Edit17", "ComboBox8", nullptr},
    {"Label3", "Edit34", "Edit36", "Edit37", "Edit35", "ComboBox9", nullptr},
    {"Label11", "Edit38", "Edit40", "Edit41", "Edit39", "ComboBox10", nullptr},
    {"Label12", "Edit42", "Edit44", "Edit45", "Edit43", "ComboBox11", nullptr},
    {"Label13", "Edit46", "Edit48", "Edit49", "Edit47", "ComboBox12", nullptr},
};

QString oneDecimal(double x)
{
    return kv::floatToStr(kv::roundDbl1(x));
}

} // namespace

TForm15::TForm15()
    : kv::Form("Form15")
{
    setCaption(QStringLiteral("Технико-экономический расчет"));
    setCentered(true);
    setCloseIcon(false);
    setClientSize(900, 600);

    Label1 = new kv::Label(this, "Label1", QStringLiteral("Тариф на отпускаемую тепловую энергию, руб."));
    Label1->setBounds(12, 12, 330, 20);
    Edit1 = new kv::Edit(this, "Edit1");
    Edit1->setBounds(350, 10, 90, 22);
    auto heading = [this](const char* name, const QString& text, int x, int w) {
        auto* l = new kv::Label(this, name, text);
        l->setBounds(x, 42, w, 34);
        l->setWordWrap(true);
        l->setBold(true);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    Label14 = heading("Label14", QStringLiteral("Мероприятия"), 12, 370);
    Label15 = heading("Label15", QStringLiteral("Затраты\nтыс. руб."), 390, 90);
    Label16 = heading("Label16", QStringLiteral("Экономия\nтыс. руб."), 485, 90);
    Label17 = heading("Label17", QStringLiteral("Экономия\nГкал"), 580, 90);
    Label18 = heading("Label18", QStringLiteral("Окупаемость\nлет"), 675, 100);
    Label19 = heading("Label19", QStringLiteral("год реализации"), 780, 100);

    QStringList years;
    for (int y = 2012; y <= 2020; ++y)
        years << QString::number(y);
    for (int i = 0; i < 12; ++i) {
        const RowNames& n = kRows[i];
        Row& row = rows_[static_cast<std::size_t>(i)];
        const int y = 80 + 32 * i;
        row.label = new kv::Label(this, n.label, n.caption ? QString::fromUtf8(n.caption) : kOtherCost);
        row.label->setBounds(12, y + 2, 370, 20);
        auto edit = [this, y](const char* name, int x, bool readOnly) {
            auto* e = new kv::Edit(this, name);
            e->setBounds(x, y, 90, 22);
            e->setReadOnly(readOnly);
            return e;
        };
        row.cost = edit(n.cost, 390, false);
        row.cost->setText(QStringLiteral("0"));
        row.money = edit(n.money, 485, true);
        row.heat = edit(n.heat, 580, true);
        row.payback = edit(n.payback, 675, true);
        row.year = new kv::ComboBox(this, n.year, kv::ComboStyle::DropDownList);
        row.year->setBounds(780, y, 100, 24);
        row.year->setItems(years);
        row.year->setItemIndex(2);
        kv::installNumericFilter(*row.cost, kv::decimalKeys());
        row.year->OnChange = [this, i] { yearChanged(i + 1); };
        if (i >= 7) { // the user-named rows appear only when ticked
            for (kv::Control* c : std::initializer_list<kv::Control*>{row.label, row.cost, row.money, row.heat,
                                                                       row.payback, row.year})
                c->hide();
        }
    }
    kv::installNumericFilter(*Edit1, kv::decimalKeys());
    edits_[1] = Edit1;
    for (int r = 1; r <= 12; ++r) {
        const RowSlots at = rowSlots(r);
        const Row& w = row(r);
        edits_[static_cast<std::size_t>(at.cost)] = w.cost;
        edits_[static_cast<std::size_t>(at.money)] = w.money;
        edits_[static_cast<std::size_t>(at.heat)] = w.heat;
        edits_[static_cast<std::size_t>(at.payback)] = w.payback;
    }

    CheckBox1 = new kv::CheckBox(this, "CheckBox1", QStringLiteral("Рассчитать по упрощенному сроку окупаемости"));
    CheckBox1->setBounds(12, 480, 400, 22);

    auto button = [this](const char* name, const QString& caption, int x, int y, int w = 110) {
        auto* b = new kv::Button(this, name, caption);
        b->setBounds(x, y, w, 30);
        return b;
    };
    Button3 = button("Button3", QStringLiteral("Расчет"), 12, 516);
    Button5 = button("Button5", QStringLiteral("Диаграммы"), 132, 516);
    Button8 = button("Button8", QStringLiteral("Графики"), 252, 516);
    Button9 = button("Button9", QStringLiteral("Отчеты"), 372, 516);
    Button10 = button("Button10", QStringLiteral("Общий отчет"), 492, 516, 120);
    Button1 = button("Button1", QStringLiteral("Назад"), 560, 558, 100);
    Button2 = button("Button2", QStringLiteral("Выход"), 670, 558, 100);
    Button4 = button("Button4", QStringLiteral("Сохр. др"), 0, 0);
    Button4->hide();
    Button6 = button("Button6", QStringLiteral("Сохр. др2"), 0, 0);
    Button6->hide();
    // The measures report runs from the report-documents window; the short general
    // report and the open-document listing are commands nothing shows.
    Button7 = button("Button7", QStringLiteral("Отчет 3"), 0, 0);
    Button7->hide();
    Button11 = button("Button11", QStringLiteral("ИТОГ ДУБ"), 0, 0);
    Button11->hide();
    Button12 = button("Button12", QStringLiteral("Button12"), 0, 0);
    Button12->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(780, 480, 100, 60);
    ListBox1->hide();
    setDefaultButton(Button3);

    // The user's "Расчет" never calculates from savings no longer current.
    Button3->OnClick = [this] {
        if (rec_.requireUpstream(QStringLiteral("Расчет")))
            Button3Click();
    };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button11->OnClick = [this] { Button11Click(); };
    Button12->OnClick = [this] { Button12Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button9->OnClick = [this] { Button9Click(); };
    Button10->OnClick = [this] { Button10Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };

    // What "Расчет" reads: the tariff, the payback mode, each row's cost and year as
    // shown; the rows laid out with their savings and the heat consumption, handed on
    // by the measures list.
    rec_.watch(*Edit1);
    rec_.watch(*CheckBox1, CheckBox1->caption());
    for (int r = 1; r <= 12; ++r) {
        const QString name = r <= 7 ? QString::fromUtf8(kRows[r - 1].caption)
                                    : QStringLiteral("дополнительное мероприятие %1").arg(r - 7);
        rec_.watch(*row(r).cost, QStringLiteral("Затраты, тыс. руб. (%1)").arg(name));
        rec_.watch(*row(r).year, QStringLiteral("Год реализации (%1)").arg(name));
    }
    rec_.watch(QStringLiteral("Выбранные мероприятия"), [] {
        const ProgramValues& v = pv();
        QStringList rows;
        for (int r = 1; r <= 12; ++r)
            if (v.teoRowSelected[r] == 1.0)
                rows << (r <= 7 ? QString::number(r) : v.otherMeasureNames[r - 7]) + (rowKept(r) ? "" : "-");
        return rows.join(QLatin1Char('|'));
    });
    for (int r = 1; r <= 12; ++r) {
        const QString name = r <= 7 ? QString::fromUtf8(kRows[r - 1].caption)
                                    : QStringLiteral("дополнительное мероприятие %1").arg(r - 7);
        rec_.watch(QStringLiteral("Экономия (%1)").arg(name), [r] {
            return pv().teoRowSelected[r] == 1.0 ? QString::number(rowFraction(r), 'g', 17) : QString();
        });
    }
    rec_.watch(QStringLiteral("Годовое потребление тепловой энергии"),
               [] { return QString::number(pv().objectState[100], 'g', 17); });
    rec_.onOutdated([this] { emptyResults(); });

    // The tariff and costs typed for the object outlive "Назад": the "Выход" of an
    // earlier step stores them with its own tables.
    wizard::registerStep(8, {this, [] { return true; }, [this] { refillFromObject(); }, &rec_,
                             {[this] { return typedNotStored(); }, [this] { Button4Click(); }, QStringLiteral("fo15"),
                              [this] { typedStored(); }}});
}

TForm15::~TForm15()
{
    wizard::unregisterStep(8, this);
}

double TForm15::rowFraction(int r)
{
    const ProgramValues& v = pv();
    const TMeasureSavings& s = v.measureSavings;
    switch (r) {
    case 1: return s.insulation;
    case 2: return s.windowReplacement;
    case 3: return s.heatPointAutomation;
    case 4: return s.facadeRegulation;
    case 5: return s.dutyHeating;
    case 6: return s.thermostats;
    case 7: return s.reflectiveFilm;
    default: return v.otherMeasureSavings[r - 7];
    }
}

TForm15::RowSlots TForm15::rowSlots(int r)
{
    const RowNames& n = kRows[r - 1];
    const auto number = [](const char* name) { return QByteArray(name).mid(4).toInt(); };
    return {number(n.cost), number(n.money), number(n.heat), number(n.payback)};
}

void TForm15::yearChanged(int r)
{
    const int y = row(r).year->itemIndex();
    teo::applyImplementationYear(pv(), r, y >= 0 && y <= 8 ? y : 0);
}

void TForm15::resetYears()
{
    for (int r = 1; r <= 12; ++r) {
        row(r).year->setItemIndex(0);
        yearChanged(r);
    }
    loaded_.forget();
}

QStringList TForm15::typedValues() const
{
    QStringList out{Edit1->text()};
    for (int r = 1; r <= 12; ++r)
        out << row(r).cost->text();
    return out;
}

void TForm15::emptyResults()
{
    for (const Row& w : rows_) {
        w.money->setText(QString());
        w.heat->setText(QString());
        w.payback->setText(QString());
    }
    // The histograms and the cash flow on the screen are views of the same results:
    // they go with them ("Диаграммы" and "Графики" show the new ones).
    for (kv::Form* chart : {static_cast<kv::Form*>(&program().form16()), static_cast<kv::Form*>(&program().form43())})
        if (chart->visible())
            chart->close();
}

bool TForm15::requireResults(const QString& taker) const
{
    return rec_.require(taker);
}

double TForm15::typedTariff() const
{
    return kv::inputToFloat(QStringLiteral("Тариф на отпускаемую тепловую энергию, руб."), Edit1->text(),
                            kv::Quantity::Amount);
}

double TForm15::typedCost(int r) const
{
    const Row& w = row(r);
    return kv::inputToFloat(QStringLiteral("Затраты, тыс. руб. (%1)").arg(w.label->caption()), w.cost->text(),
                            kv::Quantity::Amount);
}

bool TForm15::rowKept(int r)
{
    return r <= 7 || program().form23().rowInForce(r - 7);
}

double TForm15::keptCost(int r) const
{
    return rowKept(r) ? typedCost(r) : 0.0;
}

void TForm15::Button4Click()
{
    // Every field is converted and checked before any slot is written.
    double values[13];
    values[0] = typedTariff();
    for (int r = 1; r <= 12; ++r)
        values[r] = keptCost(r);
    ProgramValues& v = pv();
    for (int k = 0; k <= 8; ++k)
        v.objectState[154 + k] = values[k];
    for (int k = 0; k < 4; ++k)
        v.objectState[165 + k] = values[9 + k];
}

bool TForm15::Button3Click()
{
    ProgramValues& v = pv();
    // Every field is read, every row computed and every result checked before
    // anything is written: a refusal leaves the fields and the tables as they were.
    const double tariff = typedTariff();
    std::array<double, 12> costs{};
    for (int r = 1; r <= 12; ++r)
        costs[static_cast<std::size_t>(r - 1)] = keptCost(r);
    if (!(tariff > 0)) {
        kv::messages().showMessage(kNoTariff);
        return false;
    }
    const double q = v.objectState[100];
    const bool simple = CheckBox1->checked();
    kv::CalcInputs inputs;
    inputs.add(QStringLiteral("Тариф"), tariff);
    inputs.add(QStringLiteral("Потребление тепловой энергии"), q);
    std::array<teo::RowResult, 12> results;
    for (int r = 1; r <= 12; ++r) {
        const double cost = costs[static_cast<std::size_t>(r - 1)];
        inputs.add(QStringLiteral("Затраты (%1)").arg(row(r).label->caption()), cost);
        inputs.add(QStringLiteral("Доля экономии (%1)").arg(row(r).label->caption()), rowFraction(r));
        results[static_cast<std::size_t>(r - 1)] = teo::calculateRow(v, r, tariff, q, rowFraction(r), cost);
    }
    for (const teo::RowResult& res : results) {
        inputs.check({res.heat, res.money, res.indexedCost, res.payback.value_or(0), res.simplePayback.value_or(0)});
        for (double y : res.yearly)
            inputs.check(y);
    }

    Button4Click();
    for (int r = 1; r <= 12; ++r) {
        const Row& w = row(r);
        const teo::RowResult& res = results[static_cast<std::size_t>(r - 1)];
        v.teoIndexedCost[r] = res.indexedCost / 1000;
        w.money->setText(oneDecimal(res.money / 1000));
        // The cash flow the chart and the measure documents draw is that of the
        // payback the row shows, in either mode: never the yearly savings or the
        // payback of an earlier calculation.
        const teo::CashFlowBasis basis = teo::cashFlowBasis(res, simple);
        for (int k = 0; k < teo::kYears; ++k)
            v.teoCashFlow[k + 1][r] = basis.yearly[static_cast<std::size_t>(k)];
        if (v.teoRowSelected[r] == 1.0)
            v.teoPaybackYears[r] = basis.paybackYears;
        if (simple) {
            w.payback->setText(res.simplePayback ? oneDecimal(*res.simplePayback) : kNotRepaid);
        } else if (v.teoRowSelected[r] != 1.0) {
            w.payback->setText(QStringLiteral("0"));
        } else if (res.payback) {
            w.payback->setText(oneDecimal(*res.payback));
        } else {
            // Not repaid within the tabulated years: counted as 19 by the charts and
            // the report.
            w.payback->setText(res.money > 0 ? kBeyondYears : kNotRepaid);
        }
        w.heat->setText(oneDecimal(res.heat));
    }
    // The indicator histograms and their pictures follow every calculation, without
    // showing the window.
    v.silentRecalc = 1;
    try {
        Button5Click();
    } catch (...) {
        v.silentRecalc = 0;
        throw;
    }
    v.silentRecalc = 0;
    rec_.record();
    if (confirmsCalculation_)
        kv::messages().showMessage(kDone);
    confirmsCalculation_ = true;
    return true;
}

void TForm15::Button8Click()
{
    ProgramValues& v = pv();
    int first = 0;
    for (int m = 1; m <= 12 && first == 0; ++m)
        if (v.teoRowSelected[m] == 1.0)
            first = m;
    // Without a ticked measure there is no cash flow to draw.
    if (first == 0) {
        kv::messages().showMessage(kNothingTicked + QStringLiteral("\rПостроение графиков не возможно"));
        return;
    }
    confirmsCalculation_ = false;
    v.cashFlowChartMeasure = 1;
    // The histograms' and the cash flow's tables change together: one commit.
    kv::Transaction transaction(DM->database());
    // Fresh tables, no completion message; a refused calculation draws nothing.
    if (!Button3Click()) {
        transaction.commit();
        return;
    }
    v.cashFlowChartMeasure = first;
    TForm43& chart = program().form43();
    chart.showMeasure(first);
    transaction.commit();
    chart.show();
}

void TForm15::Button9Click()
{
    program().form52().showForTickedMeasures();
}

void TForm15::Button10Click()
{
    program().form53().showWithExistingSections();
}

void TForm15::Button1Click()
{
    wizard::back(8, *this);
}

void TForm15::Button2Click()
{
    // The report sections stay: each is the object's latest, as its document in the Doc folder is,
    // and the general report offers only those of the chosen object.
    wizard::exitWithSave(
        15, *this,
        [this] {
            Button4Click();
            pv().calculationCompleted = 1;
        },
        [this] {
            // The window is left: what it shows next time is what the object's row then
            // holds (the values just shown, when they were saved or already stored).
            loaded_.forget();
        });
}

bool TForm15::typedNotStored() const
{
    return loaded_.changed() && loadedSubject_ == objects::subject();
}

void TForm15::typedStored()
{
    loaded_.mark();
    loadedSubject_ = objects::subject();
}

void TForm15::layOutSelectedRows()
{
    const ProgramValues& v = pv();
    int k = 0;
    for (int r = 1; r <= 12; ++r) {
        const Row& w = row(r);
        const bool on = v.teoRowSelected[r] == 1.0;
        for (kv::Control* c : std::initializer_list<kv::Control*>{w.label, w.cost, w.money, w.heat, w.payback, w.year})
            c->setVisible(on);
        if (!on)
            continue;
        const int y = 80 + 32 * k++;
        w.label->setBounds(12, y + 2, 370, 20);
        w.cost->setBounds(390, y, 90, 22);
        w.money->setBounds(485, y, 90, 22);
        w.heat->setBounds(580, y, 90, 22);
        w.payback->setBounds(675, y, 90, 22);
        w.year->setBounds(780, y, 100, 24);
        if (r >= 8)
            w.label->setCaption(v.otherMeasureNames[r - 7]);
    }
    // Rows, savings or the heat consumption handed on anew empty results made from
    // the old ones.
    rec_.refresh();
}

void TForm15::refillFromObject()
{
    TDM& dm = *DM;
    if (dm.main->isEmpty())
        return;
    // The tariff and costs typed for this object since they were loaded stay as typed
    // ("Назад" and "Далее" lose nothing); the window calculates them as it would the
    // stored ones.
    if (loaded_.changed() && loadedSubject_ == objects::subject()) {
        const std::optional<double> tariff = kv::storedFloat(Edit1->text(), kv::Quantity::Amount);
        if (tariff && *tariff > 0)
            calculateQuietly();
        return;
    }
    const int nom = dm.mainNom->asInteger();
    kv::Table& fo15 = *dm.fo15;
    const bool own = !fo15.isEmpty() && dm.fo15Soot->asInteger() == nom;
    if (!own && !fo15.locate(QStringLiteral("Soot"), {nom}, false)) {
        // The object has no row of its own: nothing stored to show. What is typed from
        // here on is the object's all the same.
        typedStored();
        return;
    }
    // A stored value no tariff or cost can have (kept before such values were refused
    // where typed) is shown as 0 with a message, and the window opens without
    // calculating.
    bool usable = true;
    const auto show = [&usable](kv::Edit& e, const kv::Field* f, const QString& caption) {
        const std::optional<double> x = kv::storedFloat(kv::floatToStr(f->asFloat()), kv::Quantity::Amount);
        if (!x) {
            usable = false;
            kv::messages().showMessage(kv::storedValueRefusal(caption));
        }
        e.setText(kv::floatToStr(x.value_or(0)));
        return x.value_or(0);
    };
    const double tariff = show(*Edit1, dm.fo15Tar, QStringLiteral("Тариф на отпускаемую тепловую энергию, руб."));
    kv::Field* const fields[12] = {dm.fo15M1, dm.fo15M2, dm.fo15M3, dm.fo15M4,  dm.fo15M5,  dm.fo15M6,
                                   dm.fo15M7, dm.fo15M8, dm.fo15M9, dm.fo15M10, dm.fo15M11, dm.fo15M12};
    for (int r = 1; r <= 12; ++r) {
        // The names of the user-named measures are not stored: a stored cost whose
        // measure is not in force in this run belongs to nothing the window shows.
        if (!rowKept(r)) {
            row(r).cost->setText(QStringLiteral("0"));
            continue;
        }
        show(*row(r).cost, fields[r - 1], QStringLiteral("Затраты, тыс. руб. (%1)").arg(row(r).label->caption()));
    }
    loaded_.mark();
    loadedSubject_ = objects::subject();
    // A stored object without a tariff opens without results and without a message.
    if (!(tariff > 0) || !usable)
        return;
    calculateQuietly();
}

void TForm15::calculateQuietly()
{
    confirmsCalculation_ = false;
    // The window opens also when the figures cannot be calculated.
    try {
        Button3Click();
    } catch (const ProgramError& e) {
        confirmsCalculation_ = true;
        kv::messages().showMessage(e.message());
    }
}
