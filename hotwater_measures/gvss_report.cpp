// The report of the sensor-mixer measure: template otch19.rtf, section "G3", document
// "Мероприятие_G3", with the inputs of the saving, the mixer's picture, the cost
// sheet, the payback of the calculator and its cash-flow chart.
#include "hotwater/gvs.h"
#include "hotwater_measures/gvss.h"

#include "app/program.h"
#include "data/globals.h"
#include "hotwater_measures/catalog_picture.h"
#include "hotwater_measures/gvssz.h"
#include "measures/mr1.h"
#include "platform/text/numtext.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"

#include <cmath>

namespace {

// Names the measure when the hot-water calculation it was handed no longer stands.
const QString kTaker = QStringLiteral("Мероприятие «Установка инфракрасных сенсорных смесителей»");

ReportValue num(double v) { return ReportValue::number(v); }
ReportValue r(double v, int decimals) { return ReportValue::rounded(v, decimals, kv::RoundRule::Extended); }

bool emptyOrZero(const kv::Edit& e) { return e.text().isEmpty() || e.text() == QStringLiteral("0"); }

} // namespace

ReportScript TForm87::reportScript(double tariff, const QString& cost, const QString& payback) const
{
    const ProgramValues& v = pv();
    const THwsSavingRecord& rec = v.mixerSaving;
    const TForm88& f88 = program().form88();
    const double c = kv::strToFloat(cost);
    const double saving = rec.values[10];

    std::vector<std::vector<ReportValue>> inputs;
    for (std::size_t i = 0; i <= 8; ++i)
        if (rec.values[i] > 0)
            inputs.push_back({rec.captions[i], num(rec.values[i])});
    inputs.push_back({QStringLiteral("Коэффициент часовой неравномерности теплопотребления"),
                      r(v.hourlyNonuniformityCoefficients[3], 2)});

    std::vector<std::vector<ReportValue>> costs;
    const TCostSheet& sheet = v.mixerCostSheet;
    for (std::size_t i = 0; i < sheet.prices.size(); ++i) {
        const double amount = sheet.quantities[i] * sheet.prices[i];
        if (amount > 0)
            costs.push_back({sheet.captions[i], num(std::trunc(sheet.quantities[i])), num(sheet.prices[i]),
                             num(amount)});
    }
    const bool metered = rec.mode == 2 || rec.mode == 4;
    return {
        ReportStep::table("1*", inputs),
        ReportStep::picture("2*", QStringLiteral("sme"), {ReportOp::end()}),
        ReportStep::marker("3*", f88.Label3->caption()),
        ReportStep::marker("24*", num(rec.values[11])),
        // Where the base comes from: the metered use, or the hot-water calculation's
        // method, or a load typed here.
        ReportStep::marker("25*", rec.base.isEmpty() && metered ? gvs::baseSentence({}, true, 0) : rec.base),
        ReportStep::marker("30*", num(rec.values[9])),
        ReportStep::marker("31*", num(saving)),
        ReportStep::marker("32*", num(tariff)),
        ReportStep::marker("33*", r(saving * tariff, 0)),
        ReportStep::marker("34*", num(std::trunc(kv::strToFloat(f88.Edit3->text())))),
        ReportStep::table("50*", costs, {ReportOp::left(), ReportOp::down(), ReportOp::text(cost), ReportOp::end()}),
        ReportStep::marker("51*", r(c * 0.001, 1)),
        ReportStep::marker("70*", r(c * 0.001, 1)),
        ReportStep::marker("71*", num(saving)),
        ReportStep::marker("72*", r(saving * tariff / 1000, 1)),
        ReportStep::marker("73*", r(c / saving / tariff, 1)),
        ReportStep::marker("74*", payback),
        ReportStep::picture("75*", QStringLiteral("bbm"), {ReportOp::end()}),
    };
}

void TForm87::Button6Click()
{
    if (!opened_.require(kTaker))
        return;
    const TForm88& f88 = program().form88();
    // A step an input typed since has undone is named before any other check.
    if (!kv::CalculationRecord::requireNoneOutdated(kTaker, {&rec_, &f88.calculation()}))
        return;
    if (f88.Edit25->text() == QStringLiteral("0")) {
        kv::messages().showMessage(QStringLiteral("Не определены затраты на оборудование"));
        return;
    }
    // The costs of the fields as they stand, for the mixer chosen.
    if (!f88.calculation().require(kTaker))
        return;
    if (emptyOrZero(*Edit7) || emptyOrZero(*Edit21)) {
        kv::messages().showMessage(QStringLiteral("Не произведен расчет. Составление отчета не возможно"));
        return;
    }
    // The simple payback divides by the tariff: the cost sheet may have been closed by
    // its frame, or left with "0,0".
    const QString tariffText = f88.Edit32->text();
    const double tariff = tariffText.isEmpty() ? 0 : kv::strToFloat(tariffText);
    if (tariff <= 0) {
        kv::messages().showMessage(QStringLiteral("Укажите тариф"));
        return;
    }
    // The calculator would refuse these years after the document had been started,
    // leaving the payback and the chart of an earlier run in it.
    if (ComboBox16->text().toInt() >= ComboBox17->text().toInt()) {
        kv::messages().showMessage(QStringLiteral("Расчетный базовый год не может быть\rбольше или равен году "
                                                  "реализации мероприятия"));
        return;
    }
    // One calculation in one document: the saving of the inputs as they stand.
    if (!rec_.require(kTaker))
        return;
    const QString cost = f88.Edit25->text();
    const double c = kv::strToFloat(cost);
    THwsSavingRecord& rec = pv().mixerSaving;
    rec.paybackSaving = rec.values[10];
    rec.paybackCost = kv::roundExt1(c * 0.001);
    const std::optional<QString> payback = payback_();
    if (!payback)
        return; // the calculator said why; nothing is written
    // A new report needs a new choice of the mixer before the next cost sheet.
    mixerChosen = 0;
    if (!ReportMayStart(*ListBox1, QStringLiteral("Мероприятие_G3.rtf")))
        return;
    // The document shows the picture of the mixer chosen for this measure.
    hwm::saveCatalogPicture(QStringLiteral("sme.db"), QStringLiteral("kr"), chosenMixer,
                            kv::resolveProgramPath(QStringLiteral("\\Doc\\sme.bmp")));
    ReportDescription d;
    d.templateFile = QStringLiteral("otch19.rtf");
    d.sectionCode = QStringLiteral("G3");
    d.title = QStringLiteral("Мероприятие_G3");
    d.workFolderCopy = true;
    d.script = reportScript(tariff, cost, *payback);
    d.figures = program().form59().sectionFigures(opened_);
    ProduceReport(d);
}

void TForm87::Button7Click()
{
    payback_();
}

std::optional<QString> TForm87::payback_()
{
    // The years by their text: a year the calculator's lists lack is refused by it,
    // never taken as a neighbouring one.
    const THwsSavingRecord& rec = pv().mixerSaving;
    const std::optional<PaybackResult> r =
        CalculatePayback(ComboBox16->text().toInt(), ComboBox17->text().toInt(), program().form88().Edit32->text(),
                         rec.paybackSaving, rec.paybackCost);
    if (!r)
        return std::nullopt;
    return r->payback;
}
