/*
 * Builds the heating report from the figures of the two analysis runs. reportFigures rejects zero
 * divisors and an empty audited period. It then derives the period mean temperature, η, the three
 * saving parts, and the corrected characteristic, consumption and loads, using the analysis's own
 * helpers so every document shows one figure. reportScript checks nothing itself and divides by
 * the actual consumption. It turns the inputs and figures into marker, picture and table steps,
 * and each table is a single cursor walk built by monthly and byColumns.
 */
#include "heating/ora_report.h"

#include "heating/ora_calc.h"

#include "platform/text/numtext.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace ora {

namespace {

using kv::roundDbl;

ReportValue num(double v) { return ReportValue::number(v); }
// num passes a figure as given, while rounded hands the decimals and kv::RoundRule::Double to
// ReportValue; that alone separates seriesAsStored from seriesRounded.
ReportValue rounded(double v, int decimals) { return ReportValue::rounded(v, decimals, kv::RoundRule::Double); }

// A table filled column by column from its marked cell: down the column, then one
// cell right and back up to the first row; End after the last cell, no Home.
ReportCells byColumns(const std::vector<std::vector<ReportValue>>& columns)
{
    ReportCells walk;
    // With three-cell columns the walk is put, down, put, down, put, right, up 2, put …; an empty
    // column adds no move, so the next column starts on the same cell.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::vector<ReportValue>& column = columns[c];
        for (std::size_t r = 0; r < column.size(); ++r) {
            walk.put(column[r]);
            if (r + 1 < column.size())
                walk.down();
            else if (c + 1 < columns.size())
                walk.right().up(int(column.size()) - 1);
        }
    }
    walk.end();
    return walk;
}

// A monthly table: per month its temperature, the series and the metered heat,
// then the period's column.
ReportCells monthly(const ReportInputs& in, const ReportFigures& f, const std::array<ReportValue, 9>& series,
                    const ReportValue& periodValue)
{
    std::vector<std::vector<ReportValue>> columns;
    // Ten three-cell columns: each month's temperature, series value and metered heat, then the
    // period's mean temperature, the caller's period value and the actual consumption.
    for (std::size_t j = 0; j < 9; ++j)
        columns.push_back({num(in.temps[j]), series[j], num(in.consumption[j])});
    columns.push_back({num(f.periodMeanTemp), periodValue, num(in.actual)});
    return byColumns(columns);
}

std::array<ReportValue, 9> seriesAsStored(const std::array<double, 9>& s)
{
    std::array<ReportValue, 9> out;
    for (std::size_t j = 0; j < 9; ++j)
        out[j] = num(s[j]);
    return out;
}

std::array<ReportValue, 9> seriesRounded(const std::array<double, 9>& s)
{
    std::array<ReportValue, 9> out;
    for (std::size_t j = 0; j < 9; ++j)
        out[j] = rounded(s[j], 1);
    return out;
}

} // namespace

ReportFigures reportFigures(const ReportInputs& in)
{
    ReportFigures f;
    const QString impossible = QStringLiteral("Составление отчета невозможно\r");
    // The actual consumption divides every per-cent figure, and tv − tn and te − ts divide η.
    if (in.actual == 0) {
        f.error = impossible + QStringLiteral("Фактическое потребление тепловой энергии равно нулю");
        return f;
    }
    if (in.tv == in.tn) {
        f.error = impossible + QStringLiteral("Расчетная температура внутреннего воздуха равна наружной");
        return f;
    }
    if (in.effectiveTemp == in.ts) {
        f.error = impossible + QStringLiteral("Эффективная температура внутреннего воздуха равна средней наружной");
        return f;
    }
    // The audited period's mean: rows January … May take slots 5 … 9, September …
    // December slots 1 … 4.
    double days = 0;
    double weighted = 0;
    for (std::size_t i = 0; i < 9; ++i) {
        // January (i = 0) reads slot 4 and September (i = 5) reads slot 0; the temperatures stay
        // in row order.
        const double d = in.monthDaysInPeriod[i < 5 ? i + 4 : i - 5];
        days += d;
        weighted += in.temps[i] * d;
    }
    if (days == 0) {
        f.error = impossible + QStringLiteral("Не задан отопительный период: в нем нет ни одного дня");
        return f;
    }
    f.periodMeanTemp = roundDbl(weighted / days, 1);

    const double qf = in.actual;
    f.eta = 1 - (in.tv - in.ts) * (in.effectiveTemp - in.tn) / (in.effectiveTemp - in.ts) / (in.tv - in.tn);
    // Each part is rounded to 0.1 before the sum, e.g. 12.3 + 5.7 + 3.0 = 21.0 %.
    f.etaPercent = roundDbl(100 * f.eta, 1);
    f.misregPercent = roundDbl(in.misregulation, 1);
    f.overPercent = roundDbl(100 * in.over / qf, 1);
    f.savingPercent = f.etaPercent + f.misregPercent + f.overPercent;
    f.etaGcal = roundDbl(f.eta * qf, 1);
    // The misregulation arrives in per cent, hence the division by 100.
    f.misregGcal = roundDbl(in.misregulation / 100 * qf, 1);
    f.overGcal = roundDbl(in.over, 1);
    // Each load is its characteristic's at the design temperatures, the characteristic
    // as shown: the same figure the building calculation's documents and the analysis
    // window give for it.
    f.actualMaxLoad = maxLoadOf(in.actualSpecific, in.volume, in.tv, in.tn);
    // The corrected characteristic and consumption as the building calculation finds
    // them (its "расчетно-нормативные" ones) and the analysis window shows them: the
    // actual ones less the three potentials taken at 0.01 %, so that every document
    // prints one figure for each. The possible saving is what the corrected
    // consumption leaves of the actual one.
    f.potentialExact = totalPotentialPercent(f.eta, in.misregulation, in.overExact, qf);
    f.correctedSpecific = correctedSpecific(f.potentialExact, in.actualSpecificExact);
    f.correctedMaxLoad = maxLoadOf(f.correctedSpecific, in.volume, in.tv, in.tn);
    f.correctedConsumption = correctedConsumption(f.potentialExact, qf);
    // With 1000 Gcal and 21.02 %, the corrected consumption is 789.8 and the saving 210.2, which
    // the three Gcal parts may miss by 0.1.
    f.savingGcal = roundDbl(qf - f.correctedConsumption, 1);

    // Only these six figures are tested; any NaN or infinity among them stops the report.
    for (double v : {f.eta, f.savingPercent, f.savingGcal, f.correctedSpecific, f.correctedMaxLoad, f.periodMeanTemp})
        if (!std::isfinite(v)) {
            f.error = impossible + QStringLiteral("Результат расчета не является числом");
            return f;
        }
    return f;
}

QString variantsIncreaseNote(double actual, double loadNorm, double potential)
{
    QStringList rows;
    const auto increase = [&](double variant, const char* name) {
        const double diff = actual - variant;
        // A variant at or below the actual consumption is a saving and adds no row.
        if (diff >= 0)
            return;
        const QString gcal = kv::floatToStr(kv::roundDbl(-diff, 1));
        if (gcal == QLatin1String("0")) // less than 0,05 Gcal: no figure to name
            return;
        QString row = QString::fromUtf8(name) + QStringLiteral(" больше фактического на ") + gcal + QStringLiteral(" Гкал");
        // Example: an actual 1000 and a variant of 1050.04 give 50.0 Gcal and 5.0 %; with no
        // actual consumption the per cent is left out.
        if (actual != 0)
            row += QStringLiteral(" (") + kv::floatToStr(kv::roundDbl(-diff / actual * 100, 1)) + QStringLiteral(" %)");
        rows << row;
    };
    increase(loadNorm, "нормативное потребление по договорной нагрузке");
    increase(potential, "потребление при потенциале авторегулирования");
    // Empty when neither variant exceeds the actual consumption, so marker 110* then gets empty
    // text.
    if (rows.isEmpty())
        return {};
    return QStringLiteral("Увеличение потребления тепловой энергии, а не экономия: ") + rows.join(QStringLiteral("; "))
           + QStringLiteral(". В таблице 5 возможная экономия такого варианта показана со знаком минус.");
}

ReportScript reportScript(const ReportInputs& in, const ReportFigures& f)
{
    const double qf = in.actual;
    // Positive when the load norm is below the actual consumption, i.e. a saving.
    const double loadDiff = qf - in.loadNorm;
    // The maximum load of a specific characteristic at the design temperatures.
    const double span = in.volume * (in.tv - in.tn) / 1000000;
    const double ksi = 1.163; // kcal/h to W

    ReportScript s;
    // The three helpers append in call order, and every picture carries just a Home move.
    const auto text = [&s](const char* marker, const ReportValue& v) {
        s.push_back(ReportStep::marker(QString::fromLatin1(marker), v));
    };
    const auto picture = [&s](const char* marker, const char* name) {
        s.push_back(ReportStep::picture(QString::fromLatin1(marker), QString::fromLatin1(name), {ReportOp::home()}));
    };
    const auto table = [&s](const char* marker, const ReportCells& walk) {
        s.push_back(ReportStep::cells(QString::fromLatin1(marker), walk));
    };

    // The steps follow the template's order; 5*, 13* and 31* each appear twice in this script,
    // first as text and later for another figure or table.
    text("4*", in.buildingType);
    text("5*", num(in.volume));
    text("13*", num(in.tn));
    text("14*", num(in.tv));
    text("15*", num(in.heatingPeriodDays));
    text("16*", rounded(f.periodMeanTemp, 1));
    text("18*", num(in.loadSpecific));
    // Degree-days of the catalog season: (20 − (−3))·200 = 4600.
    text("19*", num((in.tv - in.ts) * in.seasonDays));
    const char* const months[9] = {"20*", "21*", "22*", "23*", "24*", "25*", "26*", "27*", "28*"};
    for (std::size_t i = 0; i < 9; ++i)
        text(months[i], num(in.temps[i]));
    text("29*", num(in.loadMaxLoad));
    const char* const loadNorms[9] = {"31*", "32*", "33*", "34*", "35*", "36*", "37*", "38*", "39*"};
    for (std::size_t i = 0; i < 9; ++i)
        text(loadNorms[i], num(in.normByLoad[i]));
    // The load norms go in as stored and the other three series rounded to 0.1; each table's
    // period column holds its own total.
    table("40*", monthly(in, f, seriesAsStored(in.normByLoad), num(in.loadNorm)));
    picture("41*", "bbot1");
    text("42*", num(in.loadOver));
    text("43*", rounded(100 * in.loadOver / qf, 1));
    text("44*", num(in.loadUnder));
    text("45*", rounded(100 * in.loadUnder / qf, 1));
    text("46*", rounded(loadDiff, 1));
    text("47*", rounded(loadDiff / qf * 100, 1));
    text("01*", num(in.tn));
    text("02*", rounded(f.periodMeanTemp, 1));
    text("03*", num(in.tv));
    text("04*", num(in.heatingPeriodDays));
    text("05*", num((in.tv - f.periodMeanTemp) * in.heatingPeriodDays));
    table("06*", monthly(in, f, seriesRounded(in.normAutoRegulated), num(qf)));
    picture("07*", "bbot2");
    table("08*", monthly(in, f, seriesRounded(in.normByEfficiency), num(in.potential)));
    picture("09*", "bbot3");
    text("091*", rounded(qf - in.potential, 1));
    text("092*", rounded(in.potentialSaving, 1));
    picture("094*", "naot2");
    text("095*", rounded(in.gainTerm, 1));
    // Pd as a share of the actual consumption.
    text("096*", rounded(in.gainTerm / qf * 100, 1));
    text("1*", num(qf));
    text("2*", num(in.potential));
    text("3*", num(in.over));
    text("31*", rounded(f.overPercent, 1));
    text("5*", num(f.actualMaxLoad));
    text("6*", num(in.actualSpecific));
    text("61*", rounded(ksi * in.actualSpecific, 3));
    text("7*", rounded(in.potentialSpecific, 3));
    text("71*", rounded(ksi * in.potentialSpecific, 3));
    text("8*", rounded(f.misregPercent, 1));
    text("9*", rounded(f.etaPercent, 1));
    text("91*", num(in.tv));
    text("92*", num(in.effectiveTemp));
    text("93*", num(in.tn));
    text("94*", num(in.ts));
    text("10*", num(f.savingPercent));
    table("95*", monthly(in, f, seriesRounded(in.normCorrected), num(f.correctedConsumption)));
    picture("96*", "bbot4");
    text("97*", num(f.savingGcal));
    text("98*", num(f.savingPercent));

    // The four variants: actual, by the design load, the auto-regulation potential,
    // corrected. The actual row saves nothing: two plain zeros.
    const double actualLoad = f.actualMaxLoad;
    // The same product as maxLoadOf, applied to the potential characteristic.
    const double potentialLoad = roundDbl(in.potentialSpecific * span, 3);
    // Five columns of four cells, one per variant in the order above: consumption, load,
    // characteristic, saving in Gcal and saving in per cent.
    table("11*", byColumns({
                     {num(qf), num(in.loadNorm), num(in.potential), num(f.correctedConsumption)},
                     {num(actualLoad), num(in.loadMaxLoad), num(potentialLoad), num(f.correctedMaxLoad)},
                     {num(in.actualSpecific), num(in.loadSpecific), num(in.potentialSpecific), num(f.correctedSpecific)},
                     {num(0), rounded(loadDiff, 1), num(qf - in.potential), num(f.savingGcal)},
                     {num(0), rounded(loadDiff / qf * 100, 1), num(in.potentialSaving), num(f.savingPercent)},
                 }));
    // The signed figures stay as the columns define them; the note names an increase.
    s.push_back(ReportStep::marker(QStringLiteral("110*"),
                                   ReportValue::text(variantsIncreaseNote(qf, in.loadNorm, in.potential))));
    // Two columns over the over-consumption, misregulation, η and total: first in Gcal, then in
    // per cent.
    table("12*", byColumns({
                     {num(f.overGcal), num(f.misregGcal), num(f.etaGcal), num(f.savingGcal)},
                     {num(f.overPercent), num(f.misregPercent), num(f.etaPercent), num(f.savingPercent)},
                 }));
    // Loads, then their 1.163 multiples, then the characteristics and theirs. The actual and
    // potential multiples take characteristic times span unrounded, while the load and corrected
    // ones take the stored load.
    table("13*", byColumns({
                     {num(actualLoad), num(in.loadMaxLoad), num(potentialLoad), num(f.correctedMaxLoad)},
                     {rounded(ksi * in.actualSpecific * span, 3), rounded(ksi * in.loadMaxLoad, 3),
                      rounded(ksi * in.potentialSpecific * span, 3), rounded(ksi * f.correctedMaxLoad, 3)},
                     {num(in.actualSpecific), num(in.loadSpecific), num(in.potentialSpecific),
                      num(f.correctedSpecific)},
                     {rounded(ksi * in.actualSpecific, 3), rounded(ksi * in.loadSpecific, 3),
                      rounded(ksi * in.potentialSpecific, 3), rounded(ksi * f.correctedSpecific, 3)},
                 }));
    return s;
}

} // namespace ora
