// The measures report of the technical-economic window (template otch3.rtf, section
// "M") and its short general report.
#include "measures/teo.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "measures/med.h"
#include "measures/mer.h"
#include "measures/teo_calc.h"
#include "platform/files/files.h"
#include "platform/report/rtf_document.h"
#include "platform/text/numtext.h"

#include <cmath>
#include "platform/text/program_error.h"
#include "reports/fill.h"

#include <QFileInfo>

namespace {

const char* const kReportNames[7] = {
    "Утепление огаждающих конструкций",       "Замена оконных блоков",
    "Автоматизация теплового узла",           "Установка пофасадного регулирования",
    "Внедрение системы дежурного отопления",  "Установка термостатических регуляторов",
    "Установка термоотражающей пленки",
};

QString reportName(int r)
{
    if (r <= 7)
        return QString::fromUtf8(kReportNames[r - 1]);
    return pv().otherMeasureNames[r - 7];
}

const QString kReportTitle = QStringLiteral("Отчет по мероприятиям");

// A payback as the documents print it: years, or what the window says of a payback
// the tabulated years do not reach ("более …") or that never comes.
ReportValue paybackValue(double years, teo::PaybackKind kind)
{
    const ReportValue tenth = ReportValue::rounded(years, 1, kv::RoundRule::Double);
    switch (kind) {
    case teo::PaybackKind::Never: return TForm15::kNotRepaid;
    case teo::PaybackKind::Beyond: return QStringLiteral("более ") + tenth.toText();
    case teo::PaybackKind::Years: break;
    }
    return tenth;
}
const QString kNoNormative = QStringLiteral("Составление отчета невозможно\r"
                                            "Равно нулю: нормативная удельная отопительная характеристика");

// The savings of the fixed measures the measures list does not tick are 0 from now on.
void dropUntickedFixedSavings()
{
    TMeasureSavings& s = pv().measureSavings;
    const TForm12& list = program().form12();
    const std::pair<kv::CheckBox*, double*> fixed[] = {
        {list.CheckBox1, &s.insulation},       {list.CheckBox2, &s.heatPointAutomation},
        {list.CheckBox3, &s.facadeRegulation}, {list.CheckBox4, &s.dutyHeating},
        {list.CheckBox5, &s.thermostats},      {list.CheckBox6, &s.reflectiveFilm},
        {list.CheckBox8, &s.windowReplacement},
    };
    for (const auto& [box, saving] : fixed)
        if (!box->checked())
            *saving = 0;
}

QString printed(double x)
{
    return ReportValue::number(x).toText();
}

// What the line of all measures together says of itself when the measures claim the
// whole heat use: part of its saving is the separate savings added up, and it is more
// than the building uses (`use`, Gcal). It is not the line of sums above it: the
// regulating measures still save each on what the others leave.
QString sumBeyondUse(double use)
{
    return QStringLiteral(" (часть экономий сложена без учета взаимного влияния; больше теплопотребления здания, "
                          "%1 Гкал)")
        .arg(printed(use));
}

// The line that stands for the characteristic and the class after the measures when
// together they claim the whole heat use (`heat` and `percent`, the saving of the line
// of all measures as printed; `use`, the building's heat use).
QString wholeUseClaimed(double heat, double percent, double use)
{
    return QStringLiteral("Экономия всех мероприятий совместно (строка «Все мероприятия совместно» и значения «при "
                          "совместном внедрении»), %1 Гкал, или %2 %, больше теплопотребления здания (%3 Гкал): "
                          "экономии пофасадного регулирования и дополнительных мероприятий прибавляются к экономии "
                          "остальных, а экономия утепления — к экономии замены окон, без учета того, что каждое "
                          "мероприятие экономит лишь от потребления, оставленного другими. Удельная отопительная "
                          "характеристика и класс энергетической эффективности здания после внедрения всех "
                          "выбранных мероприятий поэтому не определяются. Проверьте экономию мероприятий, прежде "
                          "всего дополнительных.")
        .arg(printed(heat), printed(percent), printed(use));
}

} // namespace

void TForm15::Button7Click()
{
    ProgramValues& v = pv();
    // Without a ticked measure there is no line, no sum and no mean to report.
    bool any = false;
    for (int r = 1; r <= 12; ++r)
        any = any || v.teoRowSelected[r] == 1.0;
    if (!any) {
        kv::messages().showMessage(kNothingTicked + QStringLiteral("\rСоставление отчета невозможно"));
        return;
    }
    // The typed tariff and costs are checked before anything changes.
    const double tariff = typedTariff();
    for (int r = 1; r <= 12; ++r)
        keptCost(r);
    dropUntickedFixedSavings();
    // Figures of another calculation — a measure laid out but not calculated here, a
    // saving (one unticked since has none now), cost, year or tariff changed since —
    // would print beside the new ones.
    if (!requireResults(kReportTitle))
        return;
    if (v.objectState[164] == 0)
        throw ProgramError(kNoNormative);
    if (!ReportMayStart(*ListBox1, kReportTitle + QStringLiteral(".rtf")))
        return;
    const TForm23& named = program().form23();
    for (int k = 1; k <= 5; ++k)
        if (!named.rowInForce(k))
            v.otherMeasureSavings[k] = 0;
    dropUntickedFixedSavings();
    const double q = v.objectState[100];
    std::array<double, 5> others{};
    for (int k = 1; k <= 5; ++k)
        others[static_cast<std::size_t>(k - 1)] = v.otherMeasureSavings[k];
    v.combinedSavingFraction = teo::combinedSavingFraction(v.measureSavings, others);
    // One figure for the measures together: the class after them follows the same
    // combined saving as the line of all measures.
    const std::optional<teo::ClassAfterMeasures> after =
        teo::classAfterMeasures(v.combinedSavingFraction, v.specificConsumption, v.objectState[164]);
    Button6Click();

    // One table line per ticked row; cells as the snapshot holds them.
    std::vector<teo::ReportLine> lines;
    ReportOps table;
    int counter = 1;
    for (int r = 1; r <= 12; ++r) {
        if (v.teoRowSelected[r] != 1.0)
            continue;
        const RowSlots s = rowSlots(r);
        const QString shown = row(r).payback->text();
        const teo::PaybackKind kind = shown == kNotRepaid     ? teo::PaybackKind::Never
                                      : shown == kBeyondYears ? teo::PaybackKind::Beyond
                                                              : teo::PaybackKind::Years;
        const teo::ReportLine line{editValues_[s.heat], editValues_[s.money], rowFraction(r) * 100,
                                   editValues_[s.cost], editValues_[s.payback], kind};
        if (counter > 1)
            table.push_back(ReportOp::insertRowsBelow());
        // The payback as the window shows it: a number, "более 19" or "не окупается".
        const ReportValue payback = kind == teo::PaybackKind::Years ? ReportValue::number(line.payback)
                                                                    : ReportValue(shown);
        const ReportValue cells[7] = {ReportValue::number(counter), reportName(r),
                                      ReportValue::number(line.heat),  ReportValue::number(line.money),
                                      ReportValue::number(line.percent), ReportValue::number(line.cost),
                                      payback};
        for (int c = 0; c < 7; ++c) {
            table.push_back(ReportOp::text(cells[c]));
            table.push_back(ReportOp::end());
            if (c < 6)
                table.push_back(ReportOp::right());
        }
        lines.push_back(line);
        ++counter;
    }
    const teo::ReportTotals sums = teo::reportTotals(lines, CheckBox1->checked(), v.combinedSavingFraction, q, tariff, v);
    const std::array<double, 10>& totals = sums.values;
    for (double t : totals)
        if (!std::isfinite(t))
            throw ProgramError(kv::notFiniteMessage());
    for (int i = 0; i < 10; ++i)
        v.teoReportTotals[i] = totals[static_cast<std::size_t>(i)];
    const auto tenth = [](double x) { return ReportValue::rounded(x, 1, kv::RoundRule::Double); };
    // The line of sums and the line of all together: from the last cell down a line,
    // back to cell 3, five values. When the measures together claim the whole heat use,
    // the name of the line of all together (cell 2) first says what its figures are.
    const bool beyondUse = teo::claimsWholeUse(v.combinedSavingFraction);
    for (int first : {0, 5}) {
        table.push_back(ReportOp::down());
        if (first == 5 && beyondUse) {
            table.push_back(ReportOp::left(5));
            table.push_back(ReportOp::text(sumBeyondUse(q)));
            table.push_back(ReportOp::right(2)); // off the name, into cell 3
        } else {
            table.push_back(ReportOp::left(4));
        }
        for (int i = first; i < first + 5; ++i) {
            const double x = totals[static_cast<std::size_t>(i)];
            table.push_back(ReportOp::text(i == 4   ? paybackValue(x, sums.mean)
                                           : i == 9 ? paybackValue(x, sums.together)
                                                    : tenth(x)));
            table.push_back(ReportOp::end());
            if (i < first + 4)
                table.push_back(ReportOp::right());
        }
    }
    table.push_back(ReportOp::right());
    // The first cell's text replaces the marker; the rest follows it.
    const ReportOp firstCell = table.front();
    table.erase(table.begin());

    ReportDescription report;
    report.templateFile = QStringLiteral("otch3.rtf");
    report.sectionCode = QStringLiteral("M");
    report.title = kReportTitle;
    report.workFolderCopy = true;
    const ReportOps home{ReportOp::home()};
    report.script = {
        ReportStep::marker("1*", firstCell.value, table),
        ReportStep::picture("2*", "c", home),
        ReportStep::marker("21*", tenth(totals[0])),
        ReportStep::marker("22*", tenth(totals[5])),
        ReportStep::picture("3*", "c1", home),
        ReportStep::marker("31*", tenth(totals[2])),
        ReportStep::marker("32*", tenth(totals[7])),
        ReportStep::picture("4*", "c2", home),
        ReportStep::marker("41*", tenth(totals[1])),
        ReportStep::marker("42*", tenth(totals[6])),
        ReportStep::picture("5*", "c3", home),
        ReportStep::marker("51*", tenth(totals[3])),
        ReportStep::picture("6*", "c4", home),
        ReportStep::marker("61*", paybackValue(totals[4], sums.mean)),
        ReportStep::marker("62*", paybackValue(totals[9], sums.together)),
    };
    if (after) {
        report.script.push_back(
            ReportStep::marker("7*", ReportValue::rounded(after->specific, 3, kv::RoundRule::Double)));
        report.script.push_back(ReportStep::marker("8*", after->energyClass));
    } else {
        // Nothing is left to characterise: the lines of the characteristic and the
        // class give way to one that says so.
        // The class's line is the document's last: its paragraph stays, empty, and
        // takes the sentence.
        report.script.push_back(ReportStep::lineRemoved("7*"));
        report.script.push_back(ReportStep::lineRemoved("8*"));
        report.script.push_back(ReportStep::keys({ReportOp::text(wholeUseClaimed(totals[5], totals[7], q))}));
    }
    ProduceReport(report);
}

void TForm15::Button11Click()
{
    // The sections are joined under the technical-economic results of the inputs as
    // they stand, or not at all.
    if (!requireResults(QStringLiteral("Общий отчет")))
        return;
    // The title page with the object's name, the analysis report when one was made,
    // then those of sections 3 … 7 that exist, joined into Doc\Отчет.rtf.
    const QString name = DM->main->isEmpty() ? QString() : DM->mainNam->asString();
    kv::RtfDocument report = fillTemplate(QStringLiteral("fot.rtf"), {ReportStep::marker("1*", name)});
    if (QFileInfo::exists(kv::resolveProgramPath(QStringLiteral("\\form\\0.rtf"))))
        report.append(kv::RtfDocument::load(kv::resolveProgramPath(QStringLiteral("\\doc\\Анализ.rtf"))));
    for (const char* code : {"3", "4", "5", "6", "7"}) {
        const QString path = kv::resolveProgramPath(QStringLiteral("\\form\\") + code + QStringLiteral(".rtf"));
        if (QFileInfo::exists(path))
            report.append(kv::RtfDocument::load(path));
    }
    openReportDocument(saveReportDocument(report, QString(), QStringLiteral("Отчет"), false));
}

void TForm15::Button12Click()
{
    ReportMayStart(*ListBox1, QString());
}
