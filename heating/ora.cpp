#include "heating/gr8.h"
#include "heating/gr9.h"
#include "heating/ora.h"
#include "heating/ora_report.h"

#include "app/objects.h"
#include "app/program.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "data/globals.h"
#include "envelope/gr1.h"
#include "heating/vvo.h"
#include "heating/vvo_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/messages.h"

#include <cmath>

namespace {

const char* const kMonthNames[9] = {"январь", "февраль", "март", "апрель", "май",
                                    "сентябрь", "октябрь", "ноябрь", "декабрь"};

double number(const kv::Edit& e)
{
    return kv::strToFloat(e.text());
}

// The captions of the climate fields, as the window shows them.
const QString kTnCaption = QStringLiteral("Расчетная тем-ра наруж. воздуха");
const QString kTsCaption = QStringLiteral("Средн. тем-ра за отопит. сезон");
const QString kYearCaption = QStringLiteral("Средн. тем-ра за год");
const QString kTvCaption = QStringLiteral("Расчетная тем-ра внутр. воздуха");
const QString kDaysCaption = QStringLiteral("Кол-во дней отопит. периода");
const QString kWorkDaysCaption = QStringLiteral("Кол-во раб. дней в отопит. периоде");
const QString kVolumeCaption = QStringLiteral("Объем здания по наружному обмеру");

// Every number a run writes (fields, chart rows, curves, the values the reports
// read) must be finite; checked before the first of them is written.
void checkFinite(const kv::CalcInputs& inputs, const ora::Result& r)
{
    const auto all = [&inputs](const auto& values) {
        for (double x : values)
            inputs.check(x);
    };
    all(r.fields);
    all(r.norms);
    all(r.efficiencySeries);
    all(r.correctedSeries);
    inputs.check({r.sums.days, r.sums.consumption, r.over, r.under, r.potentialSpecific,
                  r.potential.effectiveTemp, r.potential.potentialConsumption, r.potential.crossingSaving,
                  r.potential.specific, r.degree.gainTerm});
    for (const ora::PotentialPoint& p : r.potential.points)
        inputs.check({p.consumption, p.saving, p.potential, p.specific});
    for (const ora::DegreePoint& p : r.degree.points)
        inputs.check({p.consumption, p.degree, p.saving});
    if (r.potential.potentialConsumption != 0 && r.sums.consumption != 0)
        inputs.check((r.potential.potentialConsumption + 0.2) / r.sums.consumption * r.potential.specific);
}

// One chart row per month with consumption, numbered without gaps, into ddp.
void fillChart(const ora::Rows& rows, const std::array<double, 9>& norms)
{
    std::vector<int> months;
    for (int i = 0; i < 9; ++i)
        if (rows[i].consumption > 0)
            months.push_back(i);
    TDM& dm = *DM;
    dm.refillTable(*dm.ddp, int(months.size()), [&](int row) {
        const int i = months[row];
        dm.ddpNom->setInteger(row + 1);
        dm.ddpMes->setString(QString::fromUtf8(kMonthNames[i]));
        dm.ddpNor->setFloat(norms[i]);
        dm.ddpFak->setFloat(rows[i].consumption);
    });
}

} // namespace

TForm57::TForm57()
    : kv::Form("Form57")
{
    // Leaving for another object asks as "Выход" does.
    OnLeaveQuery = [this] { return mayLeave(); };
    setCaption(QStringLiteral("Ввод основных параметров"));
    setCentered(true);
    setClientSize(1040, 500);

    Label1 = new kv::Label(this, "Label1",
                           QStringLiteral("Введите или проверте правильность ввода данных  за год обследования"));
    Label1->setBounds(8, 8, 980, 20);
    Label1->setBold(true);
    auto* l2 = new kv::Label(this, "Label2", QStringLiteral("Выберите регион или область"));
    l2->setBounds(8, 40, 200, 18);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(210, 36, 240, 24);
    ComboBox1->setDropDownCount(20);
    auto* l3 = new kv::Label(this, "Label3", QStringLiteral("Выберите город"));
    l3->setBounds(470, 40, 120, 18);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(590, 36, 240, 24);
    ComboBox2->setDropDownCount(20);

    GroupBox1 = new kv::GroupBox(this, "GroupBox1",
                                 QStringLiteral("Параметры для расчета нормативов по СНиП 23-02-2003 (можно скорректировать)"));
    GroupBox1->setBounds(8, 72, 540, 230);
    const char* climateCaptions[7] = {"Расчетная тем-ра наруж. воздуха", "Средн. тем-ра за отопит. сезон ",
                                      "Средн. тем-ра за год", "Расчетная тем-ра внутр. воздуха",
                                      "Кол-во дней отопит. периода", "Кол-во раб. дней в отопит. периоде",
                                      "Объем здания по наружному обмеру"};
    kv::Edit** climate[7] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7};
    for (int i = 0; i < 7; ++i) {
        auto* l = new kv::Label(GroupBox1, kv::numbered("Label", 10 + i), QString::fromUtf8(climateCaptions[i]));
        l->setBounds(8, 26 + i * 28, 280, 18);
        *climate[i] = new kv::Edit(GroupBox1, kv::numbered("Edit", 1 + i));
        (*climate[i])->setBounds(436, 24 + i * 28, 90, 21);
    }
    Edit7->setReadOnly(true);

    GroupBox2 = new kv::GroupBox(this, "GroupBox2",
                                 QStringLiteral("Расчетные данные фактического и нормативного теплопотребления"));
    GroupBox2->setBounds(556, 72, 476, 400);
    const char* resultCaptions[12] = {
        "Выбрано кол-во дней отопит. периода", "Расчетная средняя тем-ра за отопит. период",
        "Фактическое потребление тепловой энергии", "Расчетно-норматив. (по авторегулированию)",
        "Факт. max нагрузка", "Уд. факт. хар-ка", "Уд. норм. хар-ка (авторег.)", "Уд. норм. хар-ка (коэф. эфф.)",
        "Расчетно-норматив. (по коэфф. эффективн.)", "Коэф. разрегулирования, %",
        "Экономия по отношению к расчетно-нормативному режиму (авторегулирование), % ",
        "Экономия по отношению к расчетно-нормативному режиму (коэф. эффективности), % "};
    kv::Edit** results[12] = {&Edit8, &Edit9, &Edit10, &Edit11, &Edit12, &Edit13,
                              &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19};
    int y = 24;
    for (int i = 0; i < 12; ++i) {
        const bool twoLines = i >= 10;
        auto* l = new kv::Label(GroupBox2, kv::numbered("Label", 20 + i), QString::fromUtf8(resultCaptions[i]));
        l->setBounds(8, y, 350, twoLines ? 36 : 18);
        l->setWordWrap(true);
        *results[i] = new kv::Edit(GroupBox2, kv::numbered("Edit", 8 + i));
        (*results[i])->setBounds(370, y - 2, 96, 21);
        (*results[i])->setReadOnly(true);
        y += twoLines ? 44 : 28;
    }

    RadioButton1 = new kv::RadioButton(this, "RadioButton1", QStringLiteral("по нагрузке"));
    RadioButton1->hide();
    RadioButton2 = new kv::RadioButton(this, "RadioButton2", QStringLiteral("по авторегулированию"));
    RadioButton2->setChecked(true);
    RadioButton2->hide();

    Button1 = new kv::Button(this, "Button1", QStringLiteral("Расчет"));
    Button1->setBounds(8, 320, 260, 30);
    setDefaultButton(Button1); // Enter runs the analysis
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Диаграмма"));
    Button3->setBounds(288, 320, 260, 30);
    Button4 = new kv::Button(this, "Button4", QStringLiteral("Сохранить"));
    Button4->setBounds(8, 360, 260, 30);
    Button5 = new kv::Button(this, "Button5", QStringLiteral("Отчет"));
    Button5->setBounds(288, 360, 260, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Выход"));
    Button2->setBounds(8, 400, 540, 30);
    Button6 = new kv::Button(this, "Button6", QStringLiteral("Графики"));
    Button6->hide();
    Button7 = new kv::Button(this, "Button7", QStringLiteral("ГР 2"));
    Button7->hide();
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->hide();
    Query1 = std::make_unique<kv::Query>(DM->database());

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    Edit2->OnChange = [this] { Edit2Change(); };
    Edit5->OnChange = [this] { Edit5Change(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button7->OnClick = [this] { Button7Click(); };

    fields_ = std::make_unique<kv::StoredFields>(*this, std::vector<kv::StoredField>{
        {ComboBox1, {}, {}, {}, {}},
        {ComboBox2, "fo2", "Klz", {}, {}},
        {Edit1, "fo9", "Rtn", {}, {}},
        {Edit2, "fo4", "Tsr", {}, {}},
        {Edit3, {}, {}, {}, {}},
        {Edit4, "fo2", "Tvn", "fo4", "Tvn"},
        {Edit5, "fo4", "Ndn", {}, {}},
        {Edit6, {}, {}, {}, {}},
        {Edit7, "fo6", "Vol", {}, {}},
    });
    // Marked when the climate was typed over the catalog's: written, not shown.
    holding().declare({QStringLiteral("fo4"), QStringLiteral("Ind"), nullptr, false, true});
    // A save of another window (the building calculation's) is shown here where the
    // window is open for the object.
    holding().whenRowsStored([this](int nom, const QStringList& tables) {
        for (const kv::StoredField& f : fields_->fields())
            if (!f.table.isEmpty() && tables.contains(f.table, Qt::CaseInsensitive)) {
                followStoredRows(nom);
                return;
            }
    });

    // The analysis reads the climate and the volume shown here, and the months, the
    // period and the design load of the input window (made before this one).
    for (kv::Edit* e : {Edit1, Edit2, Edit4, Edit7})
        rec_.watch(*e);
    // The mode too: the report's run in the load mode is not shown as the usual one
    // should its second run stop.
    rec_.watch(*RadioButton2, QStringLiteral("по авторегулированию"));
    TForm55& input = program().form55();
    for (const auto& fields : {input.consumptionFields(), input.temperatureFields()})
        for (kv::Edit* e : fields)
            rec_.watch(*e, input.inputCaption(*e));
    rec_.watch(*input.Edit19, input.inputCaption(*input.Edit19));
    rec_.watch(QStringLiteral("Отопительный период"), [&input] {
        QStringList days;
        for (const kv::Label* l : input.dayLabels())
            days << l->caption();
        return days.join(QLatin1Char('|'));
    });
    rec_.onOutdated([this] {
        for (kv::Edit* e : resultFields())
            e->clear();
    });
    // The period is shown as text, not typed: results of another period are emptied
    // as soon as it changes.
    input.OnPeriodChanged = [this] { rec_.refresh(); };
}

TForm57::~TForm57() = default;

std::array<kv::Edit*, 12> TForm57::resultFields() const
{
    return {Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19};
}

void TForm57::ComboBox1Change()
{
    fillSettlements();
    ComboBox2Change();
}

void TForm57::fillSettlements()
{
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select *");
    Query1->addSql("FROM \":ZBQ:kll.db\"");
    Query1->addSql("where res = :res");
    Query1->bind("res", ComboBox1->text());
    Query1->open();
    QStringList settlements;
    for (Query1->first(); !Query1->eof(); Query1->next())
        settlements << Query1->asString("nas");
    ComboBox2->setItems(settlements);
    if (!settlements.isEmpty())
        ComboBox2->setItemIndex(0);
}

void TForm57::ComboBox2Change()
{
    TDM& dm = *DM;
    const QString settlement = ComboBox2->text();
    // The climate of the chosen settlement only, never that of the row kl stands on.
    if (!locateSettlement(settlement)) {
        if (!settlement.isEmpty())
            kv::messages().showMessage(
                QStringLiteral("Населенный пункт «%1» не найден в таблице климатических данных").arg(settlement));
        return;
    }
    Edit1->setText(dm.kltxp92->asString());
    Edit2->setText(dm.klts8->asString());
    Edit3->setText(dm.klgod->asString());
    if (locateObjectRow(*dm.fo4))
        Edit4->setText(dm.fo4Tvn->asString());
    Edit5->setText(dm.klpr8->asString());
    // Work days only from a number of days a season can have.
    if (const std::optional<double> days = kv::storedFloat(Edit5->text(), kv::Quantity::Amount))
        Edit6->setText(kv::floatToStr(kv::roundDbl(vvo::workDays(*days), 0)));
    if (locateObjectRow(*dm.fo6))
        Edit7->setText(dm.fo6Vol->asString());
}

void TForm57::Edit2Change()
{
    if (Edit2->focused())
        climateTyped_ = true;
}

void TForm57::Edit5Change()
{
    if (Edit5->focused())
        climateTyped_ = true;
}

void TForm57::Button1Click()
{
    runAnalysis();
}

bool TForm57::runAnalysis(bool redrawnLater)
{
    picturesRedrawnLater_ = redrawnLater;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{picturesRedrawnLater_};
    TForm55& input = program().form55();
    ora::Inputs in;
    in.designLoad = input.inputValue(*input.Edit19);
    if (input.Edit1->text().isEmpty() || input.Edit10->text().isEmpty()) {
        kv::messages().showMessage(TForm55::kNotAllData);
        return false;
    }
    // The climate, the period and the volume as "Сохранить" and "Отчет" take them.
    const Climate c = climate();
    kv::CalcInputs inputs;
    in.tn = inputs.add(kTnCaption, c.tn);
    in.tv = inputs.add(kTvCaption, c.tv);
    in.ts = inputs.add(kTsCaption, c.ts);
    in.volume = inputs.add(kVolumeCaption, volume());
    inputs.add(input.inputCaption(*input.Edit19), in.designLoad);
    const std::array<kv::Label*, 9> days = input.dayLabels();
    const std::array<kv::Edit*, 9> temps = input.temperatureFields();
    const std::array<kv::Edit*, 9> cons = input.consumptionFields();
    for (int i = 0; i < 9; ++i)
        in.rows[i] = {inputs.add(input.inputCaption(*cons[i]), input.inputValue(*cons[i])),
                      inputs.add(input.inputCaption(*temps[i]), input.inputValue(*temps[i])),
                      kv::strToFloat(days[i]->caption())};
    in.loadMode = RadioButton1->checked();

    // Everything is computed before anything is written: a run that cannot be
    // completed leaves the input, the charts and the curves as they were.
    const ora::Result r = ora::analyse(in);
    if (!r.error.isEmpty()) {
        kv::messages().showMessage(r.error);
        return false;
    }
    checkFinite(inputs, r);
    std::array<QString, 12> results;
    for (int i = 0; i < 12; ++i)
        results[size_t(i)] = kv::floatToStr(r.fields[size_t(i)]);
    last_ = r;
    // The run's chart tables (three fillings of ddp, the curve and the loop in pru, the
    // markers in prut) are one change of the database: one commit, one wait for the disk.
    kv::Transaction transaction(DM->database());

    // The months the analysis sets to 0 itself are not typed: an input window that
    // held nothing unsaved before still holds nothing to ask about.
    const bool heatingTyped = input.unsaved(TForm55::Group::Heating);
    for (int i = 0; i < 9; ++i)
        if (r.zeroed[i]) {
            cons[i]->setText(QStringLiteral("0"));
            temps[i]->setText(QStringLiteral("0"));
        }
    if (!heatingTyped)
        input.markSaved(TForm55::Group::Heating);
    ProgramValues& v = pv();
    v.overConsumption = kv::roundDbl(r.over, 1);
    v.underConsumption = kv::roundDbl(r.under, 1);

    TForm10& chart = program().form10();
    fillChart(r.rows, r.norms);
    chart.saveChartPicture(in.loadMode ? QStringLiteral("Doc\\bbot1.bmp") : QStringLiteral("Doc\\bbot2.bmp"));
    for (int i = 1; i <= 9; ++i)
        (in.loadMode ? v.heatingNormByLoad : v.heatingNormAutoRegulated)[i] = r.norms[i - 1];

    Button6Click();
    Button7Click();

    for (int i = 1; i <= 9; ++i)
        v.heatingNormByEfficiency[i] = r.efficiencySeries[i - 1];
    fillChart(r.rows, r.efficiencySeries);
    if (!picturesRedrawnLater_)
        chart.saveChartPicture(QStringLiteral("Doc\\bbot3.bmp"));
    for (int i = 1; i <= 9; ++i)
        v.heatingNormCorrected[i] = r.correctedSeries[i - 1];
    fillChart(r.rows, r.correctedSeries);
    if (!picturesRedrawnLater_)
        chart.saveChartPicture(QStringLiteral("Doc\\bbot4.bmp"));

    const std::array<kv::Edit*, 12> fields = resultFields();
    for (int i = 0; i < 12; ++i)
        fields[i]->setText(results[size_t(i)]);
    transaction.commit();
    rec_.record();
    return true;
}

void TForm57::Button6Click()
{
    // The potential curve of the last run, and its two marker rows.
    const ora::PotentialCurve& c = last_.potential;
    if (c.points.empty())
        return;
    TDM& dm = *DM;
    ProgramValues& v = pv();
    // The effective indoor temperature of the curve stays the analysis's own
    // (last_): the building calculation's is its monthly step's.
    v.autoRegulationPotentialConsumption = c.potentialConsumption;
    const double qf = last_.sums.consumption;
    v.autoRegulationPotentialSpecific = last_.potentialSpecific;
    kv::Transaction transaction(dm.database());
    dm.refillTable(*dm.pru, int(c.points.size()), [&](int row) {
        const ora::PotentialPoint& p = c.points[size_t(row)];
        dm.pruNom->setInteger(row + 1);
        dm.pruG->setFloat(p.consumption);
        dm.pruS1->setFloat(p.saving);
        dm.pruS2->setFloat(p.potential);
        dm.pruS3->setFloat(p.specific);
    });
    const double pc = c.potentialConsumption;
    const QString marker = kv::floatToStr(c.crossingSaving) + QStringLiteral(" %");
    dm.refillTable(*dm.prut, 2, [&](int row) {
        const double g = row == 0 ? pc : pc + 0.2;
        dm.prutG->setFloat(kv::roundDbl(g, 1));
        dm.prutS1->setString(marker);
        dm.prutS->setFloat(c.crossingSaving);
        dm.prutS2->setFloat(g / qf * c.specific);
    });
    // The potential curve's two pictures are read by nothing: the run leaves the curve
    // window in the view a drawn run leaves it in and draws neither.
    program().form64().savePicturePair(QString(), QString());
    transaction.commit();
}

void TForm57::Button7Click()
{
    const ora::DegreeCurve& d = last_.degree;
    if (d.points.empty())
        return;
    TDM& dm = *DM;
    pv().autoRegulationGainTerm = d.gainTerm;
    kv::Transaction transaction(dm.database());
    dm.refillTable(*dm.pru, int(d.points.size()), [&](int row) {
        const ora::DegreePoint& p = d.points[size_t(row)];
        dm.pruNom->setInteger(row + 1);
        dm.pruG->setFloat(p.consumption);
        dm.pruS1->setFloat(p.degree);
        dm.pruS2->setFloat(p.saving);
    });
    // Of the degree curve's two views only the second is read (the heating report inserts it).
    if (!picturesRedrawnLater_)
        program().form65().savePicturePair(QString(), QStringLiteral("Doc\\naot2.bmp"));
    transaction.commit();
}

void TForm57::Button2Click()
{
    // Leaving never drops typed inputs without a word, as the input window asks:
    // "Да" saves them (a refused field keeps the window open), "Нет" leaves, Escape
    // stays.
    if (!mayLeave())
        return;
    for (kv::Edit* e : resultFields())
        e->clear();
    close();
}

bool TForm57::mayLeave()
{
    return kv::mayLeave(unsaved() ? QStringList{QStringLiteral("расчет системы отопления")} : QStringList(), [this] {
        Button4Click();
        return true;
    });
}

void TForm57::markSaved() { fields_->remember(objectRowReader()); }

bool TForm57::unsaved() const { return fields_->changed(); }

void TForm57::followStoredRows(int nom)
{
    // Filled from the rows of that object, and open for it.
    TDM& dm = *DM;
    if (!visible() || dm.main->isEmpty() || dm.mainNom->asInteger() != nom
        || (!owner().isEmpty() && owner() != objects::subject()))
        return;
    fields_->follow(objectRowReader(), [this](std::size_t i, const QVariant& v) { showStoredValue(i, v); });
}

void TForm57::showStoredValue(std::size_t i, const QVariant& stored)
{
    TDM& dm = *DM;
    const kv::StoredField& f = fields_->fields().at(i);
    // Set quietly: a focused season field set here is no climate typed.
    const auto show = [](kv::Edit& e, const QString& text) { kv::setTextQuietly(e, text); };
    const auto follows = [this](kv::Control* c) {
        const std::size_t at = fields_->indexOf(c);
        if (at < fields_->fields().size() && !fields_->typed(at))
            return at;
        return fields_->fields().size();
    };
    if (f.control == ComboBox2) {
        const QString settlement = stored.toString();
        if (!locateSettlement(settlement))
            return;
        const int r = ComboBox1->items().lastIndexOf(dm.klres->asString());
        if (r >= 0 && r != ComboBox1->itemIndex()) {
            ComboBox1->setItemIndex(r);
            fillSettlements();
        }
        const int s = ComboBox2->items().lastIndexOf(settlement);
        if (s >= 0)
            ComboBox2->setItemIndex(s);
        fields_->markShown(fields_->indexOf(ComboBox1));
        // The year's mean outdoor temperature is the settlement's.
        if (const std::size_t at = follows(Edit3); at < fields_->fields().size() && locateSettlement(settlement)) {
            show(*Edit3, dm.klgod->asString());
            fields_->markShown(at);
        }
        return;
    }
    auto* e = static_cast<kv::Edit*>(f.control);
    show(*e, kv::StoredFields::text(stored));
    if (e == Edit5) {
        // The working days of the season stored now.
        if (const std::size_t at = follows(Edit6); at < fields_->fields().size()) {
            if (const std::optional<double> days = kv::storedFloat(Edit5->text(), kv::Quantity::Amount))
                show(*Edit6, kv::floatToStr(kv::roundDbl(vvo::workDays(*days), 0)));
            fields_->markShown(at);
        }
    }
}

void TForm57::Button3Click()
{
    // The chart is the one "Расчет" drew: it is shown only while its inputs stand.
    if (!rec_.require(QStringLiteral("Диаграмма")))
        return;
    // The chart rows are shared with every other chart of the program: the run's chart
    // (the corrected norm beside the metered months) is drawn again from its results.
    fillChart(last_.rows, last_.correctedSeries);
    TForm10& chart = program().form10();
    chart.Label1->setCaption(QString());
    chart.DBChart1->chart().refresh();
    chart.show();
}

TForm57::Climate TForm57::climate() const
{
    // Each field as the field it is stored in holds it: the design temperature in the
    // monthly consumption, the period's mean and days in the normative resistances and
    // the audited year, the indoor temperature in the microclimate (whole degrees, as
    // that window keeps them), the volume in the building's geometry.
    using kv::rules::typedValue;
    Climate c;
    c.tn = typedValue(QStringLiteral("fo9"), QStringLiteral("Rtn"), kTnCaption, Edit1->text());
    c.ts = typedValue(QStringLiteral("fo4"), QStringLiteral("Tsr"), kTsCaption, Edit2->text());
    c.yearMean = typedValue(QStringLiteral("fo0t"), QStringLiteral("Srg"), kYearCaption, Edit3->text());
    c.tv = typedValue(QStringLiteral("fo2"), QStringLiteral("Tvn"), kTvCaption, Edit4->text());
    c.days = typedValue(QStringLiteral("fo0t"), QStringLiteral("Kdo"), kDaysCaption, Edit5->text());
    c.workDays = typedValue(QStringLiteral("fo0t"), QStringLiteral("Kdr"), kWorkDaysCaption, Edit6->text());
    // The working days lie inside the period: more would reach the ventilation window,
    // which refuses them there.
    if (c.workDays > c.days)
        throw ProgramError(kv::inputRefusal(kWorkDaysCaption)
                           + QStringLiteral(": рабочих дней (%1) больше, чем дней в поле «%2» (%3)")
                                 .arg(kv::floatToStr(c.workDays), kDaysCaption, kv::floatToStr(c.days)));
    return c;
}

double TForm57::volume() const
{
    return kv::rules::typedValue(QStringLiteral("fo6"), QStringLiteral("Vol"), kVolumeCaption, Edit7->text());
}

void TForm57::Button4Click()
{
    TDM& dm = *DM;
    // Every field is read and the hand-back computed before anything is written.
    const Climate c = climate();
    const double tn = c.tn, ts = c.ts, tv = c.tv, days = c.days, workDays = c.workDays, volume = this->volume();
    TForm55& input = program().form55();
    // What the auditor gave stays: a given design load is kept and the characteristic
    // follows it at the saved temperatures; otherwise the load follows the
    // characteristic. A divisor of zero leaves the characteristic as it is.
    QString designLoad, specific;
    if (input.heatingLoadGiven) {
        const double load = input.inputValue(*input.Edit19);
        if (const std::optional<double> q = vvo::specificFromLoad(load, volume, tv, tn); q && std::isfinite(*q))
            specific = kv::floatToStr(kv::roundDbl(*q, 3));
    } else {
        const double q = input.inputValue(*input.Edit87);
        designLoad = kv::floatToStr(kv::roundDbl(q * volume * (tv - tn) / 1000000, 3));
    }
    if (dm.main->isEmpty())
        return;
    const int nom = dm.mainNom->asInteger();

    // True when the row is new: it is written whole.
    const auto editOwnRow = [nom](kv::Table& t) {
        if (locateObjectRow(t)) {
            t.edit();
            return false;
        }
        t.insert();
        t.field(QStringLiteral("Soot")).setInteger(nom);
        return true;
    };
    // A field is written where it was typed here, or the window shows it other than
    // the object stores it (the catalog's climate); one shown as stored keeps what is
    // stored, which another window may have stored since.
    const kv::StoredFields& stored = *fields_;
    const auto store = [&stored](const kv::Control* c, const QVariant& value, bool newRow) {
        return newRow || stored.toStore(stored.indexOf(c), value);
    };
    const QString settlement = ComboBox2->text();
    {
        kv::Transaction transaction(dm.database());
        bool newRow = editOwnRow(*dm.fo9);
        if (store(Edit1, tn, newRow))
            dm.fo9Rtn->setFloat(tn);
        dm.fo9->post();
        newRow = editOwnRow(*dm.fo2);
        const bool indoorToStore = store(Edit4, tv, newRow);
        if (indoorToStore)
            dm.fo2Tvn->setFloat(tv);
        if (store(ComboBox2, settlement, newRow))
            dm.fo2Klz->setString(settlement);
        dm.fo2->post();
        newRow = editOwnRow(*dm.fo4);
        if (indoorToStore || newRow)
            dm.fo4Tvn->setFloat(tv);
        if (store(Edit2, ts, newRow))
            dm.fo4Tsr->setFloat(ts);
        if (store(Edit5, days, newRow))
            dm.fo4Ndn->setFloat(days);
        if (climateTyped_)
            dm.fo4Ind->setInteger(1);
        dm.fo4->post();
        newRow = editOwnRow(*dm.fo6);
        if (store(Edit7, volume, newRow))
            dm.fo6Vol->setFloat(volume);
        dm.fo6->post();
        transaction.commit();
    }
    program().rowsStored(nom, {QStringLiteral("fo9"), QStringLiteral("fo2"), QStringLiteral("fo4"),
                               QStringLiteral("fo6")});
    // The input window of this object computes with the climate and volume just saved
    // (and its save stores the season's figures with the audited year); one holding
    // another object's figures keeps them.
    if (TForm55::SystemFigures* figures = input.selectedObjectFigures()) {
        figures->volume = volume;
        figures->designTemp = tn;
        figures->seasonMeanTemp = ts;
        figures->seasonDays = days;
        figures->seasonWorkDays = workDays;
    }
    if (!input.heatingLoadGiven) {
        input.showDesignLoad(designLoad);
    } else if (!specific.isEmpty()) {
        // Quietly, so that a focused characteristic does not convert the kept load back.
        kv::setTextQuietly(*input.Edit87, specific);
    }
    markSaved();
    kv::messages().showMessage(QStringLiteral("Исходные данные для расчета системы отопления сохранены"));
}

void TForm57::Button5Click()
{
    if (Edit8->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("не произведен расчет. Составление отчета невозможно"));
        return;
    }
    // The report runs the analysis again, but only on the inputs its "Расчет" was
    // shown for: what the auditor changed since is calculated and looked at first.
    if (!rec_.require(QStringLiteral("Отчет «Отопление»")))
        return;
    TForm55& input = program().form55();
    ora::ReportInputs in;
    in.volume = volume();
    const Climate c = climate();
    in.tn = c.tn;
    in.ts = c.ts;
    in.tv = c.tv;
    in.seasonDays = c.days;
    const std::array<kv::Edit*, 9> temps = input.temperatureFields();
    const std::array<kv::Edit*, 9> cons = input.consumptionFields();
    for (std::size_t i = 0; i < 9; ++i) {
        in.temps[i] = input.inputValue(*temps[i]);
        in.consumption[i] = input.inputValue(*cons[i]);
    }

    // However the report ends, the window is left in the auto-regulation mode, so the
    // next "Расчет" is the user's usual one.
    struct AutoModeOnExit {
        kv::RadioButton* autoMode;
        ~AutoModeOnExit() { autoMode->setChecked(true); }
    } restore{RadioButton2};
    const auto readResults = [this] {
        for (kv::Edit* e : {Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit17, Edit18})
            number(*e);
    };
    ProgramValues& v = pv();

    // A run that stopped with its message leaves the fields of an earlier run: no
    // report is made from them.
    RadioButton1->setChecked(true);
    if (!runAnalysis(true))
        return;
    readResults();
    in.actual = number(*Edit10);
    in.loadNorm = number(*Edit11);
    in.loadMaxLoad = number(*Edit12);
    in.actualSpecific = number(*Edit13);
    in.actualSpecificExact = last_.actualSpecific;
    in.loadSpecific = number(*Edit14);
    in.loadOver = v.overConsumption;
    in.loadUnder = v.underConsumption;

    RadioButton2->setChecked(true);
    if (!runAnalysis())
        return;
    readResults();
    in.over = v.overConsumption;
    in.overExact = last_.over;
    in.misregulation = number(*Edit17);
    in.effectiveTemp = effectiveIndoorTemp();

    // The potential point as the run just made wrote it: its first marker row, the
    // consumption the window shows (round_1(Pc)) and the analysis takes its efficiency
    // series from. The second row only marks the chart 0,2 Gcal further on; read
    // from it, the document printed a consumption and a saving 0,2 Gcal beside the
    // window's.
    TDM& dm = *DM;
    if (dm.prut->isEmpty()) {
        kv::messages().showMessage(
            QStringLiteral("Составление отчета невозможно\rНет точки потенциала авторегулирования"));
        return;
    }
    dm.prut->first();
    in.potential = dm.prutG->asFloat();
    in.potentialSaving = dm.prutS->asFloat();
    in.potentialSpecific = kv::roundDbl(dm.prutS2->asFloat(), 3);
    in.gainTerm = v.autoRegulationGainTerm;

    // The input window's period, as the analysis counted it.
    in.heatingPeriodDays = v.auditedPeriodDays;
    for (int i = 1; i <= 9; ++i) {
        in.monthDaysInPeriod[size_t(i - 1)] = v.auditedMonthDaysInPeriod[i];
        in.normByLoad[size_t(i - 1)] = v.heatingNormByLoad[i];
        in.normAutoRegulated[size_t(i - 1)] = v.heatingNormAutoRegulated[i];
        in.normByEfficiency[size_t(i - 1)] = v.heatingNormByEfficiency[i];
        in.normCorrected[size_t(i - 1)] = v.heatingNormCorrected[i];
    }
    in.buildingType = input.ComboBox6->itemIndex() >= 0 ? input.ComboBox6->text() : QString();

    const ora::ReportFigures figures = ora::reportFigures(in);
    if (!figures.error.isEmpty()) {
        kv::messages().showMessage(figures.error);
        return;
    }
    if (!ReportMayStart(*ListBox1, QStringLiteral("Отопление.rtf")))
        return;
    ReportDescription r;
    r.templateFile = QStringLiteral("otch14.rtf");
    r.sectionCode = QStringLiteral("O");
    r.title = QStringLiteral("Отопление");
    r.workFolderCopy = true;
    r.script = ora::reportScript(in, figures);
    // The section is made from the object's period, months and loads of the audited
    // year, and from the climate, the indoor temperature and the volume stored with it.
    r.figures = {{QStringLiteral("fo9"), QStringLiteral("fo0t"), QStringLiteral("fo4.Tvn"), QStringLiteral("fo4.Tsr"),
                  QStringLiteral("fo4.Ndn"), QStringLiteral("fo6.Vol")},
                 &rec_,
                 unsaved() || input.unsaved(TForm55::Group::Heating)};
    ProduceReport(r);
}
