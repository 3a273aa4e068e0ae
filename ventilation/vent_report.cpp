// The ventilation report of the calculation window: template otch12.rtf, section
// "V", document "Вентиляция".
#include "ventilation/vent.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "reports/fill.h"
#include "ventilation/vent_calc.h"

namespace {

// Reads the raw text through kv::strToFloat rather than typedValue; the script uses it for the
// fields the calculation fills (Q, L_n, L_p, L_a, L_qv, L_co2, Q_period, P).
double number(const kv::Edit& e) { return kv::strToFloat(e.text()); }

ReportValue num(double v) { return ReportValue::number(v); }

// An index below 0 means nothing is chosen, so the report is refused with a message naming `what`
// before any figure is computed; otherwise the shown text goes into the report as it stands.
QString chosen(const kv::ComboBox& c, const char* what)
{
    if (c.itemIndex() < 0)
        throw ProgramError(QStringLiteral("Составление отчета невозможно\rНе выбрано: %1").arg(QString::fromUtf8(what)));
    return c.text();
}

// A block filled column by column: each value, then down; after a column's last
// row one cell right and back up to the block's first row.
ReportCells columns(const std::vector<std::vector<std::optional<double>>>& cols)
{
    // Example: two columns of 3 rows walk put, down, put, down, put, then right and up 2, then
    // put, down, put, down, put; after the last column's last row the walk stays where it is.
    ReportCells walk;
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const auto& col = cols[c];
        for (std::size_t r = 0; r < col.size(); ++r) {
            // An empty cell is still stepped over, so the template's own content stays in it and
            // the following values keep their places.
            if (col[r])
                walk.put(num(*col[r]));
            if (r + 1 < col.size())
                walk.down();
            else if (c + 1 < cols.size())
                walk.right().up(int(col.size()) - 1);
        }
    }
    return walk;
}

} // namespace

ReportScript TForm58::reportScript() const
{
    // Every quantity is read before anything else happens: what was typed as every
    // handler of the window reads it, the results as the calculation wrote them.
    auto typed = [this](const kv::Edit* e) { return typedValue(*e); };
    // The order must match the enum below: each enumerator is the index of its field, e.g. Q = 13
    // is Edit16, Ln = 17 is Edit13 and Lrec = 22 is Edit28, 26 entries in all.
    const double fields[] = {typed(Edit3),    typed(Edit4),    typed(Edit5),    typed(Edit6),    typed(Edit9),
                             typed(Edit10),   typed(Edit2),    typed(Edit1),    typed(Edit25),   typed(Edit21),
                             typed(Edit22),   typed(Edit8),    typed(Edit23),   number(*Edit16), typed(Edit7),
                             typed(Edit12),   typed(Edit11),   number(*Edit13), number(*Edit14), number(*Edit15),
                             number(*Edit17), number(*Edit24), typed(Edit28),   number(*Edit26), number(*Edit19),
                             typed(Edit27)};
    enum { V, Ah, Am, H, Np, Ns, Tout, Tin, Tm, Days, Dw, N, Hd, Q, Qv, Heat, Lu, Ln, Lp, La, Lqv, Lco2, Lrec, Qper,
           P, Qf };
    // Runs before the combo boxes are checked, so for several faults the work-days one is reported
    // first.
    checkWorkDays(fields[Days], fields[Dw]);
    const QString activity = chosen(*ComboBox3, "характер деятельности человека");
    const QString location = chosen(*ComboBox4, "расположение объекта");

    vent::ReportInputs in;
    in.volume = fields[V];
    in.outdoorTemp = fields[Tout];
    in.indoorTemp = fields[Tin];
    in.meanTemp = fields[Tm];
    in.workDays = fields[Dw];
    in.hoursPerDay = fields[Hd];
    in.qv = fields[Qv];
    in.designLoad = fields[Q];
    in.unitsAir = fields[Lu];
    in.exchangeFlow = fields[Ln];
    in.peopleFlow = fields[Lp];
    in.areaFlow = fields[La];
    in.qvFlow = fields[Lqv];
    in.co2Flow = fields[Lco2];
    in.recommended = fields[Lrec];
    in.actualHeat = fields[Qf];
    // Taken from the form's own state rather than a field: it tells reportFigures whether Q_f is
    // metered or estimated by hours or by load share.
    in.actualHeatSource = actualHeatSource_;
    // Throws ProgramError when the schedule text is not two numbers, which ends the script before
    // any step is produced.
    std::tie(in.supplyTemp, in.returnTemp) = vent::scheduleTemps(ComboBox2->text());
    // Every rounded figure, difference and verdict comes from this one call; a zero divisor or a
    // non-finite figure throws here, naming the quantity.
    const vent::ReportFigures f = vent::reportFigures(in);

    // A conclusion over the heating period: a saving, or an increase named so.
    const auto change = [](double saving, const char* comparison) {
        // A negative saving becomes an "increase" sentence with the positive amount, so the
        // template never prints a negative saving.
        return ReportValue(vent::heatChangeSentence(saving, QString::fromUtf8(comparison),
                                                    QStringLiteral(" Гкал за отопительный период.")));
    };

    // The fixed arrays become column vectors for columns(); the difference tables hold plain
    // doubles, so every one of their cells is written, while the variant table keeps its empty
    // cells.
    std::vector<std::vector<std::optional<double>>> variants, optimal, recommended;
    for (const auto& col : f.variants)
        variants.emplace_back(std::begin(col), std::end(col));
    for (const auto& col : f.optimalDifferences)
        optimal.emplace_back(std::begin(col), std::end(col));
    for (const auto& col : f.recommendedDifferences)
        recommended.emplace_back(std::begin(col), std::end(col));

    // The markers are filled in this order; "16*" and "23*" both print the same Q.
    return {
        ReportStep::marker("1*", num(fields[V])),
        ReportStep::marker("2*", num(fields[Ah])),
        ReportStep::marker("3*", num(fields[Am])),
        ReportStep::marker("4*", num(fields[H])),
        ReportStep::marker("5*", num(fields[Np])),
        ReportStep::marker("6*", num(fields[Ns])),
        ReportStep::marker("7*", activity),
        ReportStep::marker("8*", location),
        ReportStep::marker("9*", num(fields[Tout])),
        ReportStep::marker("10*", num(fields[Tin])),
        ReportStep::marker("11*", num(fields[Tm])),
        ReportStep::marker("12*", num(fields[Days])),
        ReportStep::marker("13*", num(fields[Dw])),
        ReportStep::marker("14*", num(fields[N])),
        ReportStep::marker("15*", num(fields[Hd])),
        ReportStep::marker("16*", num(fields[Q])),
        ReportStep::marker("17*", num(fields[Qv])),
        ReportStep::marker("18*", num(fields[Heat])),
        ReportStep::marker("19*", num(fields[Lu])),
        ReportStep::marker("20*", num(fields[Ln])),
        ReportStep::marker("21*", num(fields[Lp])),
        ReportStep::marker("22*", num(fields[La])),
        ReportStep::marker("23*", num(fields[Q])),
        ReportStep::marker("24*", num(fields[Lqv])),
        ReportStep::marker("25*", num(fields[Lco2])),
        ReportStep::marker("26*", num(fields[Qper])),
        ReportStep::marker("27*", num(fields[P])),
        ReportStep::marker("28*", num(f.co2HeaterPower)),
        ReportStep::cells("29*", columns(variants)),
        ReportStep::cells("291*", columns(optimal)),
        ReportStep::cells("292*", columns(recommended)),
        ReportStep::marker("30*", change(f.recommendedSaving, "при рекомендуемом объеме приточного воздуха по "
                                                               "сравнению с расчетом по удельной характеристике")),
        // Without a CO2 variant of its own (more air by CO2 than by q_v) nothing is saved.
        ReportStep::marker("31*", change(f.co2Saving.value_or(0), "при объеме приточного воздуха по концентрации СО2")),
        ReportStep::marker("311*", change(f.unitsAgainstRecommended,
                                          "по сравнению с расчетным потреблением вентустановок (по их "
                                          "производительности по воздуху, строка «Вентустановки» таблицы) при "
                                          "рекомендуемом объеме приточного воздуха")),
        ReportStep::marker("312*", change(f.unitsAgainstOptimal, "по сравнению с расчетным потреблением "
                                                                 "вентустановок при оптимальном объеме приточного "
                                                                 "воздуха")),
        ReportStep::marker("32*", f.verdict),
        ReportStep::marker("321*", vent::heatChangeSentence(f.actualAgainstRecommended,
                                                            QStringLiteral("по сравнению с фактическим потреблением "
                                                                           "при рекомендуемом объеме приточного "
                                                                           "воздуха"),
                                                            QStringLiteral(" Гкал."))),
    };
}

// Each guard below shows its own message or stops quietly, and the template is only opened once
// all of them have passed.
void TForm58::Button5Click()
{
    // Edit13 holds L_n, which the calculation writes, so an empty field means the calculation has
    // not been run.
    if (Edit13->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("не произведен расчет. Составление отчета невозможно"));
        return;
    }
    if (!rec_.require(QStringLiteral("Отчет «Вентиляция»")))
        return;
    // Edit28 is L_rec, one of the divisors reportFigures refuses at zero, and the optimisation
    // rows cannot be built without it.
    if (Edit28->text().isEmpty()) {
        kv::messages().showMessage(QStringLiteral("Не введено значение объема приточного воздуха\rДанное значение "
                                                  "необходимо для проведения расчета\rпо оптимизации режима работы "
                                                  "системы вентиляции"));
        return;
    }
    // A false return stops the report before its description is built; "Вентиляция.rtf" is passed
    // as the name of the document to produce.
    if (!ReportMayStart(*ListBox1, QStringLiteral("Вентиляция.rtf")))
        return;
    ReportDescription r;
    r.templateFile = QStringLiteral("otch12.rtf");
    r.sectionCode = QStringLiteral("V");
    r.title = QStringLiteral("Вентиляция");
    r.workFolderCopy = true;
    // The figures are all computed (and a zero divisor refused) before the template opens.
    r.script = reportScript();
    // The section's figures come from the form's record, which rec_.require above already checked
    // for this report.
    r.figures = sectionFigures(rec_);
    ProduceReport(r);
}
