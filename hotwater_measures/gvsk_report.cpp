// The report of the thermostatic-valve measure: template otch18.rtf, section "G2",
// document "Мероприятие_G2", with the payback of the calculator and its chart.
#include "hotwater_measures/gvsk.h"

#include "hotwater/gvs.h"
#include "app/program.h"
#include "data/globals.h"
#include "hotwater_measures/catalog_picture.h"
#include "hotwater_measures/gvskz.h"
#include "platform/files/files.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

namespace {

// Names the measure when the hot-water calculation it was handed no longer stands.
const QString kTaker = QStringLiteral("Мероприятие «Установка терморегулирующих клапанов и циркуляционного насоса с электронным управлением»");

double number(const kv::Edit& e) { return kv::strToFloat(e.text()); }
ReportValue num(double v) { return ReportValue::number(v); }

const QString kNotCalculated = QStringLiteral("Не произведен расчет. Составление отчета не возможно");
const QString kNoPump = QStringLiteral("(не определен)");

bool emptyOrZero(const kv::Edit& e) { return e.text().isEmpty() || e.text() == QStringLiteral("0"); }

} // namespace

ReportScript TForm82::reportScript(const gvsk::ValveReportFigures& f, double tariff, const QString& payback) const
{
    const THwsSavingRecord& record = pv().valveSaving;
    const TForm83& costs = program().form83();
    const double length = number(*Edit22);
    const double load = number(*Edit23);
    const double pumpPrice = number(*costs.Edit12);
    const int valves = kv::strToInt(costs.Edit3->text()) + kv::strToInt(costs.Edit15->text());
    const QString pumpName = pumpChosen ? costs.Label10->caption() : kNoPump;
    const TCostSheet& sheet = pv().valveCostSheet;
    const bool pumpPriced = sheet.quantities[5] * sheet.prices[5] > 0;

    // Table 1: the positive inputs of the calculation, then the coefficient.
    std::vector<std::vector<ReportValue>> inputs;
    for (std::size_t i = 0; i <= 8; ++i)
        if (record.values[i] > 0)
            inputs.push_back({record.captions[i], num(record.values[i])});
    inputs.push_back({QStringLiteral("Коэффициент часовой неравномерности теплопотребления"),
                      ReportValue::rounded(pv().hourlyNonuniformityCoefficients[3], 2, kv::RoundRule::Extended)});

    // Table 2: the cost rows with a positive amount, the total in the row below the
    // last amount written.
    ReportValue firstCell = QString();
    ReportOps costOps;
    bool first = true;
    for (std::size_t i = 0; i < sheet.prices.size(); ++i) {
        const double amount = sheet.quantities[i] * sheet.prices[i];
        if (!(amount > 0))
            continue;
        if (first)
            firstCell = sheet.captions[i];
        else
            costOps.insert(costOps.end(), {ReportOp::insertRowsBelow(), ReportOp::text(sheet.captions[i])});
        first = false;
        costOps.insert(costOps.end(), {ReportOp::end(), ReportOp::right(), ReportOp::text(num(sheet.quantities[i])),
                                       ReportOp::end(), ReportOp::right(), ReportOp::text(num(sheet.prices[i])),
                                       ReportOp::end(), ReportOp::right(), ReportOp::text(num(amount)),
                                       ReportOp::end()});
    }
    costOps.insert(costOps.end(), {ReportOp::down(), ReportOp::text(costs.Edit25->text()), ReportOp::end()});

    const int mode = selectedMode();
    // The pump's duty as "Подбор насоса" gave it to the pump catalog: one flow and one
    // head in the window, its messages and the document.
    const gvsk::DutyPoint duty = gvsk::pumpDutyPoint(load, length);
    ReportScript s{
        ReportStep::table("1*", inputs),
        ReportStep::marker("12*", num(length)),
        ReportStep::marker("13*", num(duty.head)),
        ReportStep::marker("131*", num(duty.flow)),
        ReportStep::marker("14*", num(duty.flow)),
        ReportStep::marker("15*", num(duty.head)),
        ReportStep::marker("18*", pumpName),
        // The price beside the pump only when it is set; a pump without its price is
        // said once, under the costs ("52*").
        ReportStep::marker("21*", pumpPriced ? QStringLiteral(" стоимостью %1 руб").arg(kv::floatToStr(pumpPrice))
                                             : QString()),
    };
    // The picture only of a pump chosen for this opening of the window: Doc\nga.bmp,
    // written from this measure's pump as the document is made.
    if (pumpChosen)
        s.push_back(ReportStep::picture("22*", QStringLiteral("nga"), {ReportOp::end()}));
    else
        s.push_back(ReportStep::marker("22*", QString()));
    s.insert(s.end(), {
        ReportStep::marker("23*", pumpName),
        ReportStep::marker("24*", num(record.values[11])),
        // Where the base comes from: the metered use, or the hot-water calculation's
        // method, or a load typed here.
        ReportStep::marker("25*", record.base.isEmpty() && (mode == 2 || mode == 4)
                                      ? gvs::baseSentence({}, true, 0)
                                      : record.base),
        ReportStep::marker("30*", num(record.values[11])),
        ReportStep::marker("31*", num(f.shareSaving)),
        ReportStep::marker("311*", num(f.further)),
        ReportStep::marker("312*", num(f.saving)),
        ReportStep::marker("32*", num(tariff)),
        ReportStep::marker("33*", num(f.savingMoney)),
        ReportStep::marker("34*", num(valves)),
        ReportStep::marker("50*", firstCell, costOps),
        ReportStep::marker("51*", num(f.costThousand)),
        // A chosen pump without its price leaves the costs and the payback without it:
        // the document says so rather than let a short payback speak for the measure.
        pumpPriced
            ? ReportStep::lineRemoved("52*")
            : ReportStep::marker("52*", QStringLiteral("Цена циркуляционного насоса не задана: затраты и срок "
                                                       "окупаемости рассчитаны без стоимости насоса.")),
        ReportStep::marker("70*", num(f.costThousand)),
        ReportStep::marker("71*", num(f.saving)),
        ReportStep::marker("72*", num(f.savingThousand)),
        ReportStep::marker("73*", num(f.simplePayback)),
        ReportStep::marker("74*", payback),
        ReportStep::picture("75*", QStringLiteral("bbm"), {ReportOp::end()}),
    });
    return s;
}

void TForm82::Button6Click()
{
    if (!opened_.require(kTaker))
        return;
    const TForm83& costs = program().form83();
    // A step an input typed since has undone is named before any other check: the
    // load retyped after "Подбор насоса" is the load, not a pump never chosen.
    if (!kv::CalculationRecord::requireNoneOutdated(kTaker, {&rec_, &pump_, &costs.calculation()}))
        return;
    // Without a chosen pump the document would count the pump's further 8,4 % and a
    // payback on costs without the pump.
    if (!pumpChosen) {
        kv::messages().showMessage(kNoPumpChosen);
        return;
    }
    if (costs.Edit25->text() == QStringLiteral("0")) {
        kv::messages().showMessage(QStringLiteral("Не определены затраты на оборудование"));
        return;
    }
    // The costs of the fields as they stand, for the pump chosen.
    if (!costs.calculation().require(kTaker))
        return;
    THwsSavingRecord& record = pv().valveSaving;
    // The record is this window's own: a base consumption not above 0 means no valid
    // calculation stands behind the shown results.
    if (emptyOrZero(*Edit7) || emptyOrZero(*Edit21) || !(record.values[11] > 0)) {
        kv::messages().showMessage(kNotCalculated);
        return;
    }
    // Everything the report divides by or prints is read before the template opens.
    const double tariff = number(*costs.Edit32);
    if (!(tariff > 0)) {
        kv::messages().showMessage(QStringLiteral("Укажите тариф"));
        return;
    }
    const double cost = number(*costs.Edit25);
    number(*Edit22);
    number(*Edit23);
    number(*costs.Edit12);
    kv::strToInt(costs.Edit3->text());
    kv::strToInt(costs.Edit15->text());
    const gvsk::ValveReportFigures figures = gvsk::valveReportFigures(saving_.share, saving_.base, tariff, cost);
    if (!(figures.saving > 0)) {
        kv::messages().showMessage(kNotCalculated);
        return;
    }
    // One calculation in one document: the saving, the circulation flow and the pump
    // of the load and inputs as they stand, and the costs of that pump.
    if (!rec_.require(kTaker) || !pump_.require(kTaker))
        return;
    if (!ReportMayStart(*ListBox1, QStringLiteral("Мероприятие_G2.rtf")))
        return;
    record.paybackSaving = figures.saving;
    record.paybackCost = figures.costThousand;
    // The calculator checks the years (base before implementation) and its inputs
    // before it writes anything: a refusal stops the report with its message and
    // nothing is saved.
    const std::optional<QString> payback = Button7Click();
    if (!payback)
        return;
    // The document shows the picture of the pump chosen for this measure.
    hwm::saveCatalogPicture(QStringLiteral("nga.db"), QStringLiteral("P"), chosenPump,
                            kv::resolveProgramPath(QStringLiteral("\\Doc\\nga.bmp")));
    ReportDescription r;
    r.templateFile = QStringLiteral("otch18.rtf");
    r.sectionCode = QStringLiteral("G2");
    r.title = QStringLiteral("Мероприятие_G2");
    r.workFolderCopy = true;
    r.script = reportScript(figures, tariff, *payback);
    r.figures = program().form59().sectionFigures(opened_);
    ProduceReport(r);
}
