// The consumption-analysis report of the analysis window: template otch4.rtf,
// section "A", document "Анализ".
#include "envelope/adp.h"

#include "app/program.h"
#include "data/globals.h"
#include "envelope/rdp.h"
#include "platform/text/numtext.h"
#include "reports/fill.h"

namespace {

// Calendar order of the September … May months: January … May, then September … December.
const int kCalendar[9] = {4, 5, 6, 7, 8, 0, 1, 2, 3};

// Sets the program-wide correctionAccepted flag to 1 for its lifetime and to 0 on exit, even when
// a chart click throws. It writes 0 rather than restoring the earlier value. Copying is deleted so
// that a single object does the reset.
class QuietCharts {
public:
    QuietCharts() { pv().correctionAccepted = 1; }
    ~QuietCharts() { pv().correctionAccepted = 0; }
    QuietCharts(const QuietCharts&) = delete;
    QuietCharts& operator=(const QuietCharts&) = delete;
};

ReportValue num(double v)
{
    return ReportValue::number(v);
}

} // namespace

namespace adp {

// The fill script of the report, in the order of the template's markers.
ReportScript analysisReportScript(const ReportFacts& f)
{
    const ReportValues& r = f.values;
    ReportCells table;
    // For each month in calendar order it writes temperature, normative and actual heat down one
    // column, then moves right and up two rows. c = 0 reads September-based index 4, which is
    // January.
    for (int c = 0; c < 9; ++c) {
        const int i = kCalendar[c];
        table.put(num(f.temps[static_cast<std::size_t>(i)]))
            .down()
            .put(num(f.normMonthly[static_cast<std::size_t>(i)]))
            .down()
            .put(num(f.actualMonthly[static_cast<std::size_t>(i)]))
            .right()
            .up(2);
    }
    // The closing column holds the period mean temperature, the calculated normative and the
    // metered total.
    table.put(num(r.periodMeanTemp)).down().put(num(f.nc)).down().put(num(f.q));

    // The steps follow the template's marker order. tn and tavg fill two markers each, and the
    // total potential fills both 10* and 14*.
    ReportScript s = {
        ReportStep::marker("01*", num(f.tn)),
        ReportStep::marker("011*", num(f.flow)),
        ReportStep::marker("02*", num(f.tavg)),
        ReportStep::marker("03*", num(f.tv)),
        ReportStep::marker("04*", num(f.heatingDays)),
        ReportStep::marker("05*", num(r.degreeDays)),
        ReportStep::cells("06*", table),
        ReportStep::picture("07*", "bn"),
        ReportStep::picture("08*", "bbrn"),
        ReportStep::marker("1*", num(f.q)),
        ReportStep::marker("2*", num(f.nc)),
        ReportStep::marker("3*", num(f.over)),
        ReportStep::marker("31*", num(r.overPercent)),
        ReportStep::marker("5*", num(f.load)),
        ReportStep::marker("6*", num(f.qa)),
        ReportStep::marker("61*", num(r.qaWatts)),
        ReportStep::marker("7*", num(f.qc)),
        ReportStep::marker("71*", num(r.qcWatts)),
        ReportStep::marker("8*", num(r.misregulationPercent)),
        ReportStep::marker("9*", num(r.regulationShare)),
        ReportStep::marker("91*", num(f.ta)),
        ReportStep::marker("92*", num(f.te)),
        ReportStep::marker("93*", num(f.tn)),
        ReportStep::marker("94*", num(f.tavg)),
        ReportStep::marker("10*", num(r.totalPotential)),
        ReportStep::marker("11*", num(r.deviation)),
        ReportStep::marker("12*", r.energyClass),
        ReportStep::marker("14*", num(r.totalPotential)),
        ReportStep::marker("14a*", num(r.perDegree)),
        ReportStep::marker("14b*", num(r.percentPerDegree)),
    };
    // The findings, numbered from 3 (the report's first two points are fixed text),
    // one paragraph each; without findings the marker is simply removed.
    if (f.findings.isEmpty()) {
        s.push_back(ReportStep::marker("15*", ""));
    } else {
        // The first finding replaces the marker as point 3. Each further finding types a new
        // paragraph, so k = 1 becomes "4. ".
        s.push_back(ReportStep::marker("15*", QStringLiteral("3. ") + f.findings.first(), {ReportOp::end()}));
        for (int k = 1; k < f.findings.size(); ++k)
            s.push_back(ReportStep::keys({ReportOp::typeParagraph(),
                                          ReportOp::text(QStringLiteral("%1. ").arg(k + 3) + f.findings[k]),
                                          ReportOp::end()}));
    }
    return s;
}

} // namespace adp

void TForm42::Button5Click()
{
    // Both gates must pass before anything is read; either returning false ends the click with no
    // report.
    if (!rec_.require(QStringLiteral("Отчет «Анализ»")))
        return;
    if (!ReportMayStart(*ListBox1, QStringLiteral("Анализ.rtf")))
        return;
    reportBody();
}

void TForm42::reportBody()
{
    ProgramValues& v = pv();
    TForm9& f9 = program().form9();
    {
        // The chart buttons run inside the scope so the pictures match the current results. The
        // flag is back to 0 before any value is read.
        QuietCharts quiet;
        Button6Click();
        Button7Click();
    }
    kv::Edit* const temps[] = {f9.Edit1, f9.Edit2, f9.Edit3, f9.Edit4, f9.Edit5,
                               f9.Edit6, f9.Edit7, f9.Edit8, f9.Edit9};
    adp::ReportFacts facts;
    adp::ReportInputs& in = facts.inputs;
    for (std::size_t i = 0; i < 9; ++i) {
        in.temps[i] = kv::strToFloat(temps[i]->text());
        // As a side effect, the month temperatures read from form 9 are written back into
        // objectState 77 … 85.
        v.objectState[77 + static_cast<int>(i)] = in.temps[i];
        // The program-wide month arrays are indexed 1 … 9, while the report's arrays run 0 … 8.
        in.days[i] = v.monthDaysInPeriod[static_cast<int>(i) + 1];
        facts.temps[i] = in.temps[i];
        facts.normMonthly[i] = v.normMonthlyHeat[static_cast<int>(i) + 1];
        // Actual monthly heat comes from the last "Расчет", while the temperatures are read from
        // form 9 at report time.
        facts.actualMonthly[i] = analysed_.actualMonthlyHeat[static_cast<int>(i) + 1];
    }
    in.tn = kv::strToFloat(f9.Edit19->text());
    in.tavg = kv::strToFloat(f9.Edit21->text());
    in.calculatedNormative = f9.normativeConsumption();
    in.calculatedCharacteristic = f9.normativeCharacteristic();
    in.tv = kv::strToFloat(Edit4->text());
    in.Q = kv::strToFloat(Edit42->text());
    in.over = kv::strToFloat(Edit46->text());
    in.misregulation = kv::strToFloat(Edit48->text());
    in.qa = kv::strToFloat(Edit44->text());
    in.ta = analysed_.indoorTemp;
    in.te = v.effectiveIndoorTemp;
    in.heatingDays = v.heatingPeriodDays;
    in.normativeCharacteristic = v.objectState[164];
    // A refusal here throws after objectState has been written but before any finding is appended.
    facts.values = adp::reportValues(in);
    facts.tn = in.tn;
    facts.tavg = in.tavg;
    facts.tv = in.tv;
    facts.q = in.Q;
    facts.over = in.over;
    facts.qa = in.qa;
    facts.nc = in.calculatedNormative;
    facts.qc = in.calculatedCharacteristic;
    facts.ta = in.ta;
    facts.te = in.te;
    facts.heatingDays = in.heatingDays;
    facts.flow = kv::strToFloat(Edit6->text());
    facts.load = kv::strToFloat(Edit5->text());

    // Envelope findings go into the program-wide list at index findingsCount until it leaves 1 …
    // 10. Each report run appends them again.
    for (const QString& finding : adp::envelopeFindings(facts.values.totalPotential, kEnvelopeFindingThreshold,
                                                        analysed_.infiltrationFinding)) {
        if (!kv::Bounded<QString, 1, 10>::contains(v.findingsCount))
            break;
        v.findingsList[v.findingsCount] = finding;
        ++v.findingsCount;
    }
    // Reads entries 1 … findingsCount − 1 and never more than ten, matching the store at index
    // findingsCount just above.
    for (int k = 1; k < v.findingsCount && k <= 10; ++k)
        facts.findings << v.findingsList[k];

    ReportDescription r;
    r.templateFile = QStringLiteral("otch4.rtf");
    r.checkName = QStringLiteral("Анализ.rtf");
    r.sectionCode = QStringLiteral("A");
    r.title = QStringLiteral("Анализ");
    r.workFolderCopy = true;
    r.script = adp::analysisReportScript(facts);
    ProduceReport(r);
}
