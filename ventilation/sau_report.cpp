// The report of the automatic-control measure: template otch16.rtf, section "V2",
// document "Мероприятие_В2", with the payback of the calculator and its chart.
#include "ventilation/sau.h"

#include "app/program.h"
#include "data/globals.h"
#include "measures/mr1.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"
#include "ventilation/measure_refusals.h"
#include "ventilation/vent.h"

#include <utility>

namespace {

double number(const kv::Edit& e) { return kv::strToFloat(e.text()); }
ReportValue num(double v) { return ReportValue::number(v); }

} // namespace

ReportScript TForm74::reportScript(const vent::AutoControlSaving& s, double tariff, double cost,
                                   const QString& payback) const
{
    const ProgramValues& v = pv();
    const TForm58& f58 = program().form58();
    const double costThousand = kv::roundExt1(cost / 1000);
    return {
        ReportStep::marker("1*", Edit18->text()),
        ReportStep::marker("2*", num(number(*Edit17))),
        ReportStep::marker("3*", num(number(*Edit16))),
        ReportStep::marker("4*", num(number(*Edit12))),
        ReportStep::marker("5*", num(number(*Edit13))),
        ReportStep::marker("6*", num(number(*Edit10))),
        ReportStep::marker("7*", num(number(*f58.Edit2))),
        ReportStep::marker("8*", num(number(*f58.Edit1))),
        ReportStep::marker("9*", num(number(*f58.Edit25))),
        ReportStep::marker("10*", num(number(*Edit10))),
        ReportStep::marker("11*", num(s.before), {ReportOp::end()}),
        ReportStep::marker("12*", num(s.saving)),
        ReportStep::marker("13*", num(number(*Edit10))),
        ReportStep::marker("14*", num(tariff)),
        ReportStep::marker("15*", num(kv::roundExt1(s.saving * tariff))),
        ReportStep::marker("16*", num(s.saving)),
        ReportStep::marker("17*", Edit18->text()),
        ReportStep::marker("52*", num(v.mixingUnitCostLines[0])),
        ReportStep::marker("53*", num(v.mixingUnitCostLines[1])),
        ReportStep::marker("531*", Label16->caption()),
        ReportStep::marker("54*", num(v.mixingUnitCostLines[2])),
        ReportStep::marker("55*", num(v.mixingUnitCostLines[3])),
        ReportStep::marker("56*", num(v.mixingUnitCostLines[4])),
        ReportStep::marker("57*", num(v.mixingUnitCostLines[5])),
        ReportStep::marker("58*", Edit25->text()),
        ReportStep::marker("69*", num(costThousand)),
        ReportStep::marker("70*", num(costThousand)),
        ReportStep::marker("71*", num(s.saving)),
        ReportStep::marker("72*", num(kv::roundExt1(s.saving * tariff / 1000))),
        ReportStep::marker("73*", num(vent::simplePayback(cost, s.saving, tariff))),
        ReportStep::marker("74*", payback),
        ReportStep::picture("75*", QStringLiteral("bbm")),
    };
}

void TForm74::Button1Click()
{
    // The days, hours, air and heat the menu handed over are those of the ventilation
    // calculation as it stands, or the measure is opened again.
    if (!opened_.require(QStringLiteral("Мероприятие В2")))
        return;
    if (Edit18->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Не указано наименование вентустановки. Составление отчета невозможно"));
        return;
    }
    // In the order of the window, the first field left empty is named.
    for (const kv::Edit* e : {Edit11, Edit12, Edit13, Edit16, Edit17, Edit10})
        if (e->text().isEmpty()) {
            kv::messages().showMessage(vent::notGiven(*e));
            return;
        }
    if (!ReportMayStart(*ListBox1, QStringLiteral("Мероприятие_В2.rtf")))
        return;
    // Every value is read as a typed input under its caption and every figure checked
    // before a program value or the document changes.
    const TForm58& f58 = program().form58();
    using kv::Quantity;
    kv::CalcInputs inputs;
    const auto read = [&inputs](const kv::Edit& e, Quantity q) {
        return inputs.read(kv::captionOf(e), e.text(), q);
    };
    const double days = vent::operatingDays(inputs, *Edit12);
    const double hours = vent::hoursPerDay(inputs, *Edit13);
    vent::airCapacity(inputs, *Edit16);
    const double heat = read(*Edit17, Quantity::Amount);
    const double reduction = read(*Edit10, Quantity::Number);
    const double tariff = read(*Edit11, Quantity::Amount);
    const double indoor = read(*f58.Edit1, Quantity::Temperature);
    const double mean = read(*f58.Edit25, Quantity::Temperature);
    const double outdoor = read(*f58.Edit2, Quantity::Temperature);
    // The unit's temperatures are the ventilation calculation's, and the heater and
    // mixing unit were sized for the unit's air: both as their inputs stand now.
    const QString taker = QStringLiteral("Мероприятие В2");
    if (!sizing_.require(taker) || !costs_.require(taker))
        return;
    // The document prices and names the mixing unit: without one picked by the sizing
    // it would count a unit nobody chose.
    if (!unit_) {
        kv::messages().showMessage(QStringLiteral("Смесительный узел не подобран: составление отчета невозможно\r"
                                                  "Подберите узел кнопкой «Обновить расчет» при расходе теплоносителя, "
                                                  "который есть в каталоге смесительных узлов"));
        return;
    }
    const vent::AutoControlSaving s = vent::autoControlSaving(heat, days, hours, reduction, indoor, mean, outdoor);
    inputs.check({s.before, s.after, s.saving});
    // Without a tariff, a reduction or a saving there is no payback to print: refused
    // before the template opens.
    if (tariff == 0 || reduction == 0) {
        kv::messages().showMessage(vent::notGiven(tariff == 0 ? *Edit11 : *Edit10));
        return;
    }
    if (s.saving == 0) {
        kv::messages().showMessage(vent::noSavingSaid({{{days, Edit12}, {hours, Edit13}, {heat, Edit17}}}, *Edit10));
        return;
    }
    const double cost = read(*Edit25, Quantity::Amount);
    inputs.check({kv::roundExt1(cost / 1000), s.saving * tariff, cost / s.saving / tariff});
    ProgramValues& v = pv();
    v.ventPaybackSaving = s.saving;
    v.ventPaybackCost = kv::roundExt1(cost / 1000);
    const std::optional<QString> payback = payback_();
    if (!payback)
        return; // the calculator said why; nothing is written
    ReportDescription r;
    r.templateFile = QStringLiteral("otch16.rtf");
    r.sectionCode = QStringLiteral("V2");
    r.title = QStringLiteral("Мероприятие_В2");
    r.workFolderCopy = true;
    r.script = reportScript(s, tariff, cost, *payback);
    r.figures = f58.sectionFigures(opened_);
    ProduceReport(r);
}

std::optional<QString> ventilationPayback(const QString& baseYear, const QString& implementationYear,
                                          const QString& tariff)
{
    // The years by their text: a year the calculator's lists lack is refused by it,
    // never taken as a neighbouring one.
    const ProgramValues& v = pv();
    const std::optional<PaybackResult> r = CalculatePayback(baseYear.toInt(), implementationYear.toInt(), tariff,
                                                            v.ventPaybackSaving, v.ventPaybackCost);
    if (!r)
        return std::nullopt;
    return r->payback;
}

void TForm74::Button5Click()
{
    payback_();
}

std::optional<QString> TForm74::payback_()
{
    return ventilationPayback(ComboBox13->text(), ComboBox14->text(), Edit11->text());
}
