// The report of the VAV measure: template otch15.rtf, section "V1", document
// "Мероприятие_В1": the unit before and after, the equipment sheet, the drives'
// installation costs, the payback of the calculator and its cash-flow chart.
#include "ventilation/vav.h"
#include "ventilation/sau.h"

#include "app/program.h"
#include "data/globals.h"
#include "measures/mr1.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "ventilation/measure_refusals.h"
#include "ventilation/vent.h"

namespace {

double number(const kv::Edit& e) { return kv::strToFloat(e.text()); }
ReportValue num(double v) { return ReportValue::number(v); }

const QString kReportTaker = QStringLiteral("Мероприятие В1");

// A figure the measure needs: empty or written "0" is not given.
bool given(const kv::Edit& e)
{
    return !e.text().isEmpty() && e.text() != QLatin1String("0");
}

} // namespace

ReportScript TForm70::reportScript(const vent::AutoControlSaving& s, const vent::VavCost& cost, double tariff,
                                   const QString& payback) const
{
    const ProgramValues& v = pv();
    const TForm58& f58 = program().form58();
    const TForm71& f71 = program().form71();
    const TForm72& f72 = program().form72();
    const double heat = number(*Edit17);
    const double air = number(*Edit16);
    const double reduction = number(*Edit10);

    // Before and after the measure: heat capacity, air capacity, heat of the year. The
    // heat capacity after it is a load like the one before: to the thousandth of a
    // Gcal/h, not to a tenth that makes 0,245 of 0,35 read 0,2.
    ReportCells block;
    block.put(num(heat)).down().put(num(kv::roundExt3((100 - reduction) * heat / 100)));
    block.right().up().put(num(air)).down().put(num(kv::roundExt1(air * (100 - reduction) / 100)));
    block.right().up().put(num(s.before)).down().put(num(s.after)).right();

    // The equipment table: the rows that cost something, a row inserted below for
    // each further one, then the total in the last column of the row below.
    std::vector<std::size_t> rows;
    const TCostSheet& sheet = v.vavCostSheet;
    for (std::size_t i = 0; i < sheet.prices.size(); ++i)
        if (sheet.quantities[i] * sheet.prices[i] > 0)
            rows.push_back(i);
    ReportOps table;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::size_t i = rows[k];
        if (k > 0)
            table.push_back(ReportOp::text(sheet.captions[i]));
        table.push_back(ReportOp::end());
        table.push_back(ReportOp::right());
        table.push_back(ReportOp::text(num(sheet.quantities[i])));
        table.push_back(ReportOp::end());
        table.push_back(ReportOp::right());
        table.push_back(ReportOp::text(num(sheet.prices[i])));
        table.push_back(ReportOp::end());
        table.push_back(ReportOp::right());
        table.push_back(ReportOp::text(num(sheet.quantities[i] * sheet.prices[i])));
        table.push_back(ReportOp::end());
        if (k + 1 < rows.size())
            table.push_back(ReportOp::insertRowsBelow());
    }
    table.push_back(ReportOp::down());
    table.push_back(ReportOp::text(f71.Edit43->text()));
    table.push_back(ReportOp::end());
    // Without a row to print the marker is cleared rather than left in the document.
    const QString firstCaption = rows.empty() ? QString() : sheet.captions[rows.front()];

    ReportScript script{
        ReportStep::marker("1*", Edit18->text()),
        ReportStep::marker("2*", num(heat)),
        ReportStep::marker("3*", num(air)),
        ReportStep::marker("4*", num(number(*Edit12))),
        ReportStep::marker("5*", num(number(*Edit13))),
        ReportStep::marker("6*", num(reduction)),
        ReportStep::marker("7*", num(number(*f58.Edit2))),
        ReportStep::marker("8*", num(number(*f58.Edit1))),
        ReportStep::marker("9*", num(number(*f58.Edit25))),
        ReportStep::marker("10*", num(s.before)),
        ReportStep::cells("11*", block),
        ReportStep::marker("12*", num(s.saving)),
        ReportStep::marker("13*", num(tariff)),
        ReportStep::marker("14*", num(kv::roundExt1(s.saving * tariff))),
        ReportStep::marker("15*", num(s.saving)),
        ReportStep::marker("49*", Edit18->text()),
        ReportStep::marker("50*", firstCaption, table),
        ReportStep::marker("501*", num(cost.equipmentOwnThousand)),
        ReportStep::marker("502*", num(cost.installationThousand)),
        ReportStep::marker("51*", num(cost.equipmentThousand)),
        ReportStep::marker("511*", v.supplyDriveCaption),
        ReportStep::marker("52*", num(v.supplyDriveCosts[0])),
        ReportStep::marker("53*", num(v.supplyDriveCosts[1])),
        ReportStep::marker("54*", num(v.supplyDriveCosts[2])),
        ReportStep::marker("55*", num(v.supplyDriveCosts[3])),
        ReportStep::marker("56*", num(v.supplyDriveCosts[4])),
        ReportStep::marker("57*", num(v.supplyDriveCosts[5])),
        ReportStep::marker("58*", f72.Edit25->text()),
    };
    // A one-flow scheme has no exhaust drive: its heading, caption and cost table are
    // taken out rather than printed with a total of 0. An exhaust cost left from a
    // two-flow choice is part of the total, so its table stays to show it.
    const bool exhaust = !RadioButton1->checked() || number(*f72.Edit26) != 0;
    if (exhaust) {
        script.push_back(ReportStep::marker("61*", QString()));
        script.push_back(ReportStep::marker("611*", v.exhaustDriveCaption));
        for (int i = 0; i < 6; ++i)
            script.push_back(ReportStep::marker(QStringLiteral("%1*").arg(62 + i), num(v.exhaustDriveCosts[i])));
        script.push_back(ReportStep::marker("68*", f72.Edit26->text()));
    } else {
        script.push_back(ReportStep::lineRemoved("61*"));
        // The table's header row below the drive's line, then each row of the table
        // (the table goes with its last), then the drive's line, which no longer
        // stands before a table.
        script.push_back(ReportStep::marker("611*", QString(), {ReportOp::down(), ReportOp::deleteLine()}));
        for (int i = 0; i < 7; ++i)
            script.push_back(ReportStep::lineRemoved(QStringLiteral("%1*").arg(62 + i)));
        script.push_back(ReportStep::keys({ReportOp::up(), ReportOp::deleteLine()}));
    }
    const ReportStep tail[] = {
        ReportStep::marker("69*", num(cost.totalThousand)),
        ReportStep::marker("70*", num(cost.totalThousand)),
        ReportStep::marker("71*", num(s.saving)),
        ReportStep::marker("72*", num(kv::roundExt1(s.saving * tariff / 1000))),
        ReportStep::marker("73*", num(cost.simplePayback)),
        ReportStep::marker("74*", payback),
        ReportStep::picture("75*", QStringLiteral("bbm"), {ReportOp::end()}),
    };
    script.insert(script.end(), std::begin(tail), std::end(tail));
    return script;
}

void TForm70::Button1Click()
{
    // The days, hours, air and heat the menu handed over are those of the ventilation
    // calculation as it stands, or the measure is opened again.
    if (!opened_.require(kReportTaker))
        return;
    const TForm71& f71 = program().form71();
    const TForm72& f72 = program().form72();
    // A total emptied because what it was counted from changed is no figure: its
    // record says so below, once the unit's own figures are read.
    const bool counted = !f71.Edit43->text().isEmpty() && !f72.Edit25->text().isEmpty() && !f72.Edit26->text().isEmpty();
    const double equipment = counted ? number(*f71.Edit43) : 0;
    const double supplyDrive = counted ? number(*f72.Edit25) : 0;
    const double exhaustDrive = counted ? number(*f72.Edit26) : 0;
    if (Edit18->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Не указано наименование вентустановки. Составление отчета невозможно"));
        return;
    }
    // In the order of the window, the first field missing is named.
    const std::pair<const kv::Edit*, bool> needed[] = {{Edit11, given(*Edit11)},         {Edit12, !Edit12->text().isEmpty()},
                                                       {Edit13, !Edit13->text().isEmpty()}, {Edit16, !Edit16->text().isEmpty()},
                                                       {Edit17, !Edit17->text().isEmpty()}, {Edit10, given(*Edit10)}};
    for (const auto& [edit, ok] : needed)
        if (!ok) {
            kv::messages().showMessage(vent::notGiven(*edit));
            return;
        }
    if (counted && (equipment == 0 || (supplyDrive == 0 && exhaustDrive == 0))) {
        kv::messages().showMessage(QStringLiteral("Не осуществлен выбор оборудования или не указаны затраты."));
        return;
    }
    if (!ReportMayStart(*ListBox1, QStringLiteral("Мероприятие_В1.rtf")))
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
    const double reduction = read(*Edit10, Quantity::Amount);
    const double tariff = read(*Edit11, Quantity::Amount);
    const double indoor = read(*f58.Edit1, Quantity::Temperature);
    const double mean = read(*f58.Edit25, Quantity::Temperature);
    const double outdoor = read(*f58.Edit2, Quantity::Temperature);
    // The unit's temperatures are the ventilation calculation's, and the regulators
    // of the sheet were counted for the unit's air: both as their inputs stand now.
    if (!equipment_.require(kReportTaker) || !f71.calculation().require(kReportTaker)
        || !drives_.require(kReportTaker) || !f72.calculation().require(kReportTaker))
        return;
    const vent::AutoControlSaving s = vent::vavSaving(heat, days, hours, reduction, indoor, mean, outdoor);
    inputs.check({s.before, s.after, s.saving});
    // A tariff, reduction or saving of 0 written another way than "0" leaves no
    // payback to print: refused before the template opens.
    if (tariff == 0 || reduction == 0) {
        kv::messages().showMessage(vent::notGiven(tariff == 0 ? *Edit11 : *Edit10));
        return;
    }
    if (s.saving == 0) {
        kv::messages().showMessage(vent::noSavingSaid({{{days, Edit12}, {hours, Edit13}, {heat, Edit17}}}, *Edit10));
        return;
    }
    inputs.add(kv::captionOf(*f71.Edit43), equipment);
    const vent::VavCost cost = vent::vavCost(equipment, supplyDrive + exhaustDrive, s.saving, tariff);
    inputs.check({cost.equipmentOwnThousand, cost.installationThousand, cost.equipmentThousand, cost.totalThousand,
                  cost.simplePayback, s.saving * tariff});
    ProgramValues& v = pv();
    v.ventPaybackSaving = s.saving;
    v.ventPaybackCost = cost.totalThousand;
    const std::optional<QString> payback = payback_();
    if (!payback)
        return; // the calculator said why; nothing is written
    ReportDescription r;
    r.templateFile = QStringLiteral("otch15.rtf");
    r.sectionCode = QStringLiteral("V1");
    r.title = QStringLiteral("Мероприятие_В1");
    r.workFolderCopy = true;
    r.script = reportScript(s, cost, tariff, *payback);
    r.figures = f58.sectionFigures(opened_);
    ProduceReport(r);
}

void TForm70::Button5Click()
{
    payback_();
}

std::optional<QString> TForm70::payback_()
{
    return ventilationPayback(ComboBox13->text(), ComboBox14->text(), Edit11->text());
}
