// Design flows after SNiP 2.04.01: both α lookups, one group, the system of several
// groups and the published ratios, with the refusals of input that would divide by 0.
#include "hotwater/gvsr_calc.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"

#include <gtest/gtest.h>

using namespace gvsr;

namespace {

QString shown(double v) { return kv::floatToStr(v); }

const std::vector<PnhRow> kPnh = {{0.1, 0.34}, {0.5, 0.68}, {1, 0.97}, {2, 1.44}};

// Two rows of α by appliances: N 4 and 10, the columns rising by 0.1 from 1 and 2.
std::vector<PnaRow> pnaRows()
{
    PnaRow a;
    a.n = 4;
    PnaRow b;
    b.n = 10;
    for (std::size_t c = 0; c < 11; ++c) {
        a.alpha[c] = 1 + 0.1 * double(c);
        b.alpha[c] = 2 + 0.1 * double(c);
    }
    return {a, b};
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// The object group: 30 consumers, 20 appliances of 0,2 l/s and 200 l/h, norms 10 l in
// the hour and 120 l in the day, 214 + 146 days, 55/5/15 °C, β 0,8, closed scheme.
GroupInput objectGroup()
{
    GroupInput in;
    in.consumers = 30;
    in.appliances = 20;
    in.q0 = 0.2;
    in.q0hr = 200;
    in.hourNorm = 10;
    in.dayNorm = 120;
    in.heatingDays = 214;
    in.summerDays = 146;
    in.hotTemp = 55;
    in.coldWinter = 5;
    in.coldSummer = 15;
    in.summerUse = 0.8;
    in.normFactor = 1.0;
    return in;
}

} // namespace

TEST(GvsrPnh, InterpolatesExtrapolatesAndTakesTheFirstRowBelowIt)
{
    std::vector<PnhRow> rows = kPnh;
    rows.push_back({50, 13.7});
    rows.push_back({100, 24});
    struct Case {
        double key;
        const char* alpha;
    } cases[] = {
        {0.0149, "0,2"}, // below 0,015: the norm's 0,2, whatever the table
        {0.015, "0,34"}, // below the first row: no lower neighbour, the first row's α
        {0.05, "0,34"},
        {0.1, "0,34"},   // on the first row
        {0.5, "0,68"},   // on a row
        {0.42, "0,612"}, // between rows
        {1.52, "1,214"},
        {150, "34,3"},   // beyond the last row: extrapolated from the last two
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(pnhAlpha(rows, c.key)), c.alpha) << c.key;
    EXPECT_EQ(errorOf([] { pnhAlpha({}, 1); }), kNoAlphaRows);
}

TEST(GvsrPna, InterpolatesInAppliancesThenInProbability)
{
    const std::vector<PnaRow> rows = pnaRows();
    struct Case {
        double n;
        double p;
        const char* alpha;
    } cases[] = {
        {10, 0.25, "2,4"},   // on a row and on a column
        {7, 0.25, "1,9"},    // half-way between the rows, on a column
        {10, 0.1, "2"},      // P = 0,1 takes the first column pair
        {10, 0.225, "2,35"}, // half-way between the columns 0,2 and 0,25
        {2, 0.25, "1,4"},    // below the first row: the first row
        {10, 0.95, "2,9"},   // above 0,8: taken as 0,8
        {16, 0.25, "3,4"},   // above the last row: extrapolated
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(pnaAlpha(rows, c.n, c.p)), c.alpha) << c.n << " " << c.p;
    EXPECT_EQ(errorOf([&] { pnaAlpha(rows, 10, 0.05); }), kBadInput);
    EXPECT_EQ(errorOf([] { pnaAlpha({}, 10, 0.5); }), kNoAlphaRows);
}

TEST(GvsrAlpha, ChoosesTheTableByProbabilityAndAppliances)
{
    const AlphaTables t{kPnh, pnaRows()};
    EXPECT_EQ(shown(alpha(t, 10, 0.25)), "2,4");   // P > 0,1 and N ≤ 200: by appliances
    EXPECT_EQ(shown(alpha(t, 10, 0.05)), "0,68");  // P ≤ 0,1: by N·P = 0,5
    EXPECT_EQ(shown(alpha(t, 4, 0.1)), "0,595");   // P = 0,1 still by N·P = 0,4
    EXPECT_EQ(shown(alpha(t, 201, 0.5)), kv::floatToStr(pnhAlpha(kPnh, 100.5))); // N > 200
}

TEST(GvsrGroup, TheObjectGroup)
{
    const GroupResult g = groupFlows(objectGroup(), {kPnh, {}});
    EXPECT_EQ(QStringList({shown(g.p), shown(g.np), shown(g.alpha), shown(g.q), shown(g.phr), shown(g.nphr),
                           shown(g.alphaHr)}),
              QStringList({"0,021", "0,42", "0,612", "0,612", "0,076", "1,52", "1,214"}));
    EXPECT_EQ(QStringList({shown(g.maxHourFlow), shown(g.meanHourFlow), shown(g.meanDayFlow), shown(g.meanHeat),
                           shown(g.maxHeat), shown(g.yearWater), shown(g.yearHeat)}),
              QStringList({"1,214", "0,15", "3,6", "0,00889", "0,07197", "1296", "65,6"}));
}

TEST(GvsrGroup, OpenSchemeNormsAndTheProbabilityCap)
{
    GroupInput in = objectGroup();
    in.normFactor = 0.85;
    in.hotTemp = 65;
    const GroupResult open = groupFlows(in, {kPnh, {}});
    EXPECT_EQ(shown(open.meanDayFlow), "3,06");     // 30 × 120 × 0,85 / 1000
    EXPECT_EQ(shown(open.p), "0,018");              // 10 × 0,85 × 30 / 0,2 / 3600 / 20

    in = objectGroup();
    in.hourNorm = 1000; // P = 2,083 → 0,8
    in.appliances = 2;
    const GroupResult capped = groupFlows(in, {kPnh, pnaRows()});
    EXPECT_EQ(shown(capped.p), "0,8");
    EXPECT_EQ(shown(capped.np), "1,6");
    EXPECT_EQ(shown(capped.phr), "0,8");
}

TEST(GvsrGroup, RefusesWhatWouldDivideByZero)
{
    struct Case {
        const char* what;
        std::function<void(GroupInput&)> change;
        QString message;
    } cases[] = {
        {"no consumers", [](GroupInput& in) { in.consumers = 0; }, kBadCount},
        {"no appliances", [](GroupInput& in) { in.appliances = 0; }, kBadCount},
        {"q0 0", [](GroupInput& in) { in.q0 = 0; }, kBadInput},
        {"q0,hr 0", [](GroupInput& in) { in.q0hr = 0; }, kBadInput},
        {"hour norm 0", [](GroupInput& in) { in.hourNorm = 0; }, kBadInput},
        {"day norm 0", [](GroupInput& in) { in.dayNorm = 0; }, kBadInput},
        {"t_h = t_cw", [](GroupInput& in) { in.coldWinter = 55; }, kBadInput},
    };
    for (const Case& c : cases) {
        GroupInput in = objectGroup();
        c.change(in);
        EXPECT_EQ(errorOf([&] { groupFlows(in, {kPnh, {}}); }), c.message) << c.what;
    }
}

TEST(GvsrSystem, CombinesTheStoredGroups)
{
    const CommonData common{214, 146, 55, 5, 15, 0.8};
    // The object group twice: Σ N·P 0,84, Σ N 40, P = 0,021, P_hr = 0,0756.
    const StoredGroup g{30, 20, 0.2, 200, 120, 0.42, 1.52};
    const SystemResult s = systemFlows({g, g}, common, 1.0, {kPnh, {}});
    EXPECT_EQ(shown(s.totals[1]), "0,84");
    EXPECT_EQ(shown(s.totals[2]), "40");
    EXPECT_EQ(shown(s.totals[3]), "0,2");   // N·P-weighted q0
    EXPECT_EQ(shown(s.totals[4]), "0,021"); // Σ N·P / Σ N
    EXPECT_EQ(shown(s.totals[9]), "7,2");   // Σ U·q_u / 1000
    EXPECT_EQ(shown(s.alpha), "0,877");     // by N·P 0,84
    EXPECT_EQ(shown(s.meanHourFlow), "0,3");
    EXPECT_EQ(shown(s.meanHeat), "0,01778");
    EXPECT_EQ(shown(s.yearWater), "2592");

    // Groups of different appliances: q0 weighted by N·P, the open scheme's 0,85 on the volume.
    const StoredGroup h{10, 10, 0.1, 60, 60, 0.6, 3.6};
    const SystemResult m = systemFlows({g, h}, common, 0.85, {kPnh, pnaRows()});
    EXPECT_EQ(shown(m.totals[3]), kv::floatToStr((0.42 * 0.2 + 0.6 * 0.1) / 1.02));
    EXPECT_EQ(shown(m.totals[9]), kv::floatToStr((3.6 + 0.6) * 0.85));

    // More than 200 appliances: α by N·P whatever P is.
    const StoredGroup big{1000, 150, 0.2, 200, 120, 60, 216};
    const SystemResult b = systemFlows({big, big}, common, 1.0, {{{100, 20}, {200, 40}}, pnaRows()});
    EXPECT_EQ(shown(b.alpha), "24"); // N·P 120
}

TEST(GvsrSystem, RefusesSumsThatWouldDivideByZero)
{
    const CommonData common{214, 146, 55, 5, 15, 0.8};
    EXPECT_EQ(errorOf([&] { systemFlows({{30, 20, 0.2, 200, 120, 0, 0}}, common, 1, {kPnh, {}}); }), kBadInput);
    EXPECT_EQ(errorOf([&] { systemFlows({}, common, 1, {kPnh, {}}); }), kBadInput);
    CommonData equal = common;
    equal.coldWinter = 55;
    EXPECT_EQ(errorOf([&] { systemFlows({{30, 20, 0.2, 200, 120, 0.42, 1.52}}, equal, 1, {kPnh, {}}); }),
              kBadInput);
}

TEST(GvsrSystem, PublishesRatiosOnlyOfNonZeroMeans)
{
    std::array<double, 8> out{};
    ASSERT_TRUE(designResults({0.15, 1.214, 0.00889, 0.07197, 1296, 65.6}, out));
    EXPECT_EQ(shown(out[7]), "8,09561304836895");
    EXPECT_EQ(shown(out[6]), kv::floatToStr(1.214 / 0.15));
    out.fill(7);
    EXPECT_FALSE(designResults({0, 1.214, 0.00889, 0.07197, 1296, 65.6}, out));
    EXPECT_FALSE(designResults({0.15, 1.214, 0, 0.07197, 1296, 65.6}, out));
    EXPECT_EQ(out[7], 7); // nothing written
}
