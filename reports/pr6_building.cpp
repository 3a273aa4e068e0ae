// The classification and calculation reports (templates otch1.rtf and otch2.rtf,
// sections "K" and "R"), made from the report-documents window and from the
// measures list's hidden "Отчет 1" and "Отчет 2", and what the reports of the
// window share.
#include "app/program.h"
#include "data/dm.h"
#include "data/globals.h"
#include "envelope/rok.h"
#include "measures/gr7.h"
#include "measures/mer.h"
#include "platform/db/db.h"
#include "platform/files/files.h"
#include "platform/text/program_error.h"
#include "reports/pr6.h"
#include "reports/pr6_calc.h"
#include "reports/pr6_shared.h"

namespace pr6 {

// ---- shared ----------------------------------------------------------------------------------

Climate objectClimate()
{
    const QString settlement = pv().objectTexts[1];
    auto lookup = [&](const QString& where, const QString& value) {
        kv::Query q(DM->database());
        q.addSql(QStringLiteral("select rkf, zon"));
        q.addSql(QStringLiteral("FROM \":ZBQ:kl.db\""));
        q.addSql(where);
        q.bind(QStringLiteral("nas"), value);
        q.open();
        q.first();
        std::optional<Climate> c;
        if (!q.eof())
            c = Climate{q.asString(QStringLiteral("rkf")), q.asString(QStringLiteral("zon"))};
        return c;
    };
    std::optional<Climate> c;
    if (!settlement.isEmpty()) {
        c = lookup(QStringLiteral("where nas = :nas"), settlement);
        if (!c)
            c = lookup(QStringLiteral("where substr(nas, 1, length(:nas)) = :nas"), settlement);
    }
    if (!c)
        throw ProgramError(kCannotReport
                           + QStringLiteral("Населенный пункт «%1» не найден в климатическом справочнике").arg(settlement));
    return *c;
}

double objectFo4IndoorTemp()
{
    TDM& dm = *DM;
    if (!dm.main->isEmpty()) {
        kv::Query q(dm.database());
        q.addSql(QStringLiteral("select Tvn"));
        q.addSql(QStringLiteral("FROM \":ZBQ:fo4.db\""));
        q.addSql(QStringLiteral("where Soot = :nom"));
        q.bind(QStringLiteral("nom"), dm.mainNom->asInteger());
        q.open();
        q.first();
        if (!q.eof())
            return q.asFloat(QStringLiteral("Tvn"));
    }
    throw ProgramError(kCannotReport
                       + QStringLiteral("Для объекта не сохранены нормируемые сопротивления теплопередаче "
                                        "(температура внутреннего воздуха)"));
}

LayerTables countLayers()
{
    TForm5& f = program().form5();
    auto texts = [](std::initializer_list<kv::Edit*> edits) {
        QStringList t;
        for (kv::Edit* e : edits)
            t << e->text();
        return t;
    };
    LayerTables c;
    c.wall = layerCount(texts({f.Edit4, f.Edit6, f.Edit8, f.Edit10}));
    c.roof = layerCount(texts({f.Edit14, f.Edit16, f.Edit18, f.Edit20}));
    c.floor = layerCount(texts({f.Edit24, f.Edit26, f.Edit28, f.Edit30}));
    return c;
}

void storeLayerCounts(const LayerTables& counts)
{
    ProgramValues& v = pv();
    v.wallLayerCount = counts.wall;
    v.roofLayerCount = counts.roof;
    v.floorLayerCount = counts.floor;
}

ReportStep layerTable(const QString& marker, int count, int textBase, int slotBase, ReportOps after)
{
    const ProgramValues& v = pv();
    std::vector<std::vector<ReportValue>> rows;
    for (int k = 0; k < count; ++k) {
        const int slot = slotBase + 3 * k;
        rows.push_back({v.objectTexts[textBase + k], num(v.objectState[slot]), num(v.objectState[slot + 1]),
                        num(v.objectState[slot + 2])});
    }
    return ReportStep::table(marker, rows, std::move(after));
}

void saveMeasureCashFlowChart(int r, const QString& secondTitle)
{
    // The chart window stays hidden; its title keeps the last measure's, as ddp does.
    TForm43& chart = program().form43();
    chart.DBChart1->chart().setTitleLines({QStringLiteral("Кумулятивный поток денежных средств, тыс. руб."), secondTitle});
    chart.saveChartPicture(QStringLiteral("\\Doc\\kp%1.bmp").arg(r));
}

// ---- classification --------------------------------------------------------------------------

QString classificationReport(bool fromReportWindow, kv::ListBox* openDocuments)
{
    if (fromReportWindow && !ReportMayStart(*openDocuments, QStringLiteral("Классификация.rtf")))
        return {};
    LayerTables layers;
    QString classAfter;
    const ReportDescription r = classificationDescription(fromReportWindow, &layers, &classAfter);
    storeLayerCounts(layers);
    // The class after measures is the building's class from here on.
    pv().energyClass = classAfter;
    return ProduceReport(r);
}

ReportDescription classificationDescription(bool fromReportWindow, LayerTables* counts, QString* classAfter)
{
    ReportDescription r;
    r.templateFile = QStringLiteral("otch1.rtf");
    r.sectionCode = QStringLiteral("K");
    r.title = QStringLiteral("Классификация");
    r.workFolderCopy = fromReportWindow;
    if (fromReportWindow)
        r.checkName = QStringLiteral("Классификация.rtf");
    const ProgramValues& v = pv();
    const QString normative = QStringLiteral("Нормируемая удельная отопительная характеристика");
    const QString before = energyClassOf(v.specificConsumption, v.objectState[164], normative);
    const QString after = energyClassOf(v.specificConsumptionAfterMeasures,
                                        fromReportWindow ? v.objectState[164] : v.specificHeatCharNormative, normative);
    const Climate climate = objectClimate();
    const LayerTables layers = countLayers();

    ReportScript& s = r.script;
    s = {
        ReportStep::marker("1*", v.operatingConditions),
        ReportStep::marker("2*", climate.zon),
        ReportStep::marker("3*", before),
        ReportStep::marker("4*", after),
        ReportStep::marker("5*", num(v.objectState[13])),
        ReportStep::marker("5а*", num(v.objectState[14])),
        ReportStep::marker("5б*", num(v.objectState[15])),
    };
    for (int k = 0; k < 7; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(6 + k), num(v.objectState[16 + k])));
    s.push_back(ReportStep::marker("13*", num(v.objectState[95])));
    s.push_back(ReportStep::marker("14*", num(v.objectState[96])));
    s.push_back(ReportStep::marker("15*", num(v.objectState[123])));
    s.push_back(ReportStep::marker("16*", num(v.objectState[97])));
    s.push_back(ReportStep::marker("17*", climate.rkf));
    s.push_back(ReportStep::marker("18*", num(v.objectState[99])));
    s.push_back(ReportStep::marker("19*", num(v.objectState[7])));
    // January … May, then September … December.
    for (int k = 0; k < 5; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(20 + k), num(v.objectState[81 + k])));
    for (int k = 0; k < 4; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(25 + k), num(v.objectState[77 + k])));
    s.push_back(layerTable("29*", layers.wall, 2, 26, {}));
    s.push_back(layerTable("30*", layers.roof, 7, 43, {}));
    s.push_back(layerTable("31*", layers.floor, 12, 60, {ReportOp::home()}));
    s.push_back(ReportStep::marker("32*", num(v.objectState[41])));
    s.push_back(ReportStep::marker("33*", num(v.objectState[58])));
    s.push_back(ReportStep::marker("34*", num(v.objectState[75])));
    s.push_back(ReportStep::marker("35*", num(v.objectState[125])));
    s.push_back(ReportStep::marker("36*", num(v.objectState[41] * 0.6)));
    s.push_back(ReportStep::marker("37*", num(v.objectState[148])));
    // Walls, windows, roof, floor: the normative column (roof and floor share the
    // norm of attic floors and floors over basements), then the actual one.
    ReportCells walk;
    walk.put(num(normativeResistanceKcal(v.objectState[8]))).down();
    walk.put(num(normativeResistanceKcal(v.objectState[11]))).down();
    walk.put(num(normativeResistanceKcal(v.objectState[10]))).down();
    walk.put(num(normativeResistanceKcal(v.objectState[10]))).right().up(3);
    walk.put(num(v.objectState[41])).down();
    walk.put(num(v.objectState[125])).down();
    walk.put(num(v.objectState[58])).down();
    walk.put(num(v.objectState[75])).end();
    s.push_back(ReportStep::cells("38*", walk));
    const ReportOps end = {ReportOp::end()};
    s.push_back(ReportStep::marker("39*", num(v.objectState[149]), end));
    s.push_back(ReportStep::marker("40*", num(v.objectState[150]), end));
    s.push_back(ReportStep::marker("41*", num(v.objectState[151]), end));
    s.push_back(ReportStep::marker("42*", num(v.objectState[163]), end));
    s.push_back(ReportStep::marker("43*", num(v.objectState[164]), end));

    if (counts)
        *counts = layers;
    if (classAfter)
        *classAfter = after;
    return r;
}

// ---- calculation -----------------------------------------------------------------------------

QString calculationReport(bool fromReportWindow, kv::ListBox* openDocuments)
{
    if (fromReportWindow && !ReportMayStart(*openDocuments, QStringLiteral("Расчет.rtf")))
        return {};
    return ProduceReport(calculationDescription(fromReportWindow));
}

ReportDescription calculationDescription(bool fromReportWindow)
{
    ReportDescription r;
    r.templateFile = QStringLiteral("otch2.rtf");
    r.sectionCode = QStringLiteral("R");
    r.title = QStringLiteral("Расчет");
    r.workFolderCopy = fromReportWindow;
    if (fromReportWindow)
        r.checkName = QStringLiteral("Расчет.rtf");
    const ProgramValues& v = pv();
    const double indoor = fromReportWindow ? objectFo4IndoorTemp() : v.objectState[96];
    const Climate climate = objectClimate();
    std::array<double, 9> temps{};
    std::array<double, 9> days{};
    for (int i = 0; i < 9; ++i) {
        temps[static_cast<std::size_t>(i)] = v.objectState[77 + i];
        days[static_cast<std::size_t>(i)] = v.monthDaysInPeriod[i + 1];
    }
    const double mean = periodMeanTemp(temps, days);
    const QString actual = QStringLiteral("Фактическое потребление тепловой энергии за отопительный период");
    const double p103 = percentOf(v.objectState[103], v.objectState[100], actual);
    auto load = [&v](int slot) {
        return designHeatLoad(v.objectState[slot], v.objectState[13], v.objectState[96], v.objectState[95]);
    };

    ReportScript& s = r.script;
    s = {
        ReportStep::marker("5*", num(v.objectState[13])),
        ReportStep::marker("5а*", num(v.objectState[14])),
        ReportStep::marker("5б*", num(v.objectState[15])),
        ReportStep::marker("13*", num(v.objectState[95])),
        ReportStep::marker("14*", num(indoor)),
        // The measures list's entry leaves the three values of the object's own
        // state out; their labelled lines are taken out with them.
        fromReportWindow ? ReportStep::marker("14a*", num(v.objectState[96])) : ReportStep::lineRemoved("14a*"),
        ReportStep::marker("15*", num(v.objectState[123])),
        ReportStep::marker("16*", num(v.objectState[97])),
        ReportStep::marker("17*", climate.rkf),
        ReportStep::marker("18*", num(v.objectState[152])),
        ReportStep::marker("18a*", num(v.objectState[151])),
        fromReportWindow ? ReportStep::marker("18b*", num(v.objectState[99])) : ReportStep::lineRemoved("18b*"),
        ReportStep::marker("19*", num(v.objectState[7])),
    };
    for (int k = 0; k < 5; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(20 + k), num(v.objectState[81 + k])));
    for (int k = 0; k < 4; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(25 + k), num(v.objectState[77 + k])));
    s.push_back(ReportStep::marker("29*", dec(load(152), 3)));
    s.push_back(ReportStep::marker("30*", dec(load(151), 3)));
    s.push_back(fromReportWindow ? ReportStep::marker("30a*", dec(load(99), 3)) : ReportStep::lineRemoved("30a*"));
    for (int k = 0; k < 5; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(31 + k), num(v.objectState[118 + k])));
    for (int k = 0; k < 4; ++k)
        s.push_back(ReportStep::marker(QStringLiteral("%1*").arg(36 + k), num(v.objectState[114 + k])));
    // Ten columns of three rows (outdoor temperature, normative, actual heat):
    // January … May, September … December, then the heating period.
    ReportCells walk;
    const int calendar[9] = {4, 5, 6, 7, 8, 0, 1, 2, 3};
    for (int i : calendar)
        walk.put(num(v.objectState[77 + i])).down().put(num(v.objectState[114 + i])).down()
            .put(num(v.objectState[86 + i])).right().up(2);
    walk.put(num(mean)).down().put(num(v.objectState[101])).down().put(num(v.objectState[100])).end();
    s.push_back(ReportStep::cells("40*", walk));
    s.push_back(ReportStep::picture("41*", QStringLiteral("b"), {ReportOp::home()}));
    // The calculated-normative specific characteristic (kcal/(m³·h·°C)) is no share of
    // the period's heat (Gcal): it is written alone, without a percentage of it.
    s.push_back(ReportStep::marker("42*", num(v.objectState[102])));
    s.push_back(ReportStep::marker("44*", num(v.objectState[103])));
    s.push_back(ReportStep::marker("45*", num(p103)));
    return r;
}

} // namespace pr6

// ---- the measures list's hidden entries --------------------------------------------------------

void TForm12::Button4Click()
{
    pr6::classificationReport(false, nullptr);
}

void TForm12::Button10Click()
{
    pr6::calculationReport(false, nullptr);
}
