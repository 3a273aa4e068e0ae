// The numbers of the thermostatic-valve measure and of the electronic-pump catalog:
// the saving of each mode, the refused inputs, the duty point, the report figures,
// the mark rule and the zoom geometry.
#include "hotwater_measures/gvsk_calc.h"
#include "hotwater_measures/nga_calc.h"
#include "platform/text/numtext.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

QString shown(double v) { return kv::floatToStr(v); }

TEST(ValveSaving, ModesGiveTheSharesAndTheBase)
{
    struct Case {
        const char* what;
        gvsk::ValveInputs in;
        const char* percent;
        const char* gcal;
        const char* slotPercent;
        const char* slotGcal;
        const char* slotBase;
    } cases[] = {
        {"mode 1, defaults, load 0,1, KCN 2,4", {1, 5, 15, 214, 360, 0.1, 0, 0.8, 0.8, 60, 50, 2.4}, "24,4", "52,2",
         "16", "34,2", "214"},
        {"mode 3, 360 / 214 days, tc 5, ts 15, load 0,5", {3, 5, 15, 214, 360, 0.5, 0, 0.8, 0.8, 60, 50, 2.4}, "25,8",
         "396,8", "17,4", "267,7", "1537,2"},
        // Equal winter and summer water: B = q·(d_heat + (d_year − d_heat)·β).
        {"mode 3, equal cold water", {3, 10, 10, 200, 300, 0.1, 0, 1, 0.5, 60, 50, 2.4}, "30,6", "76,6", "22,2",
         "55,6", "250"},
        // Mode 4 takes the plain mean of the two cold-water temperatures; KCN is not used.
        {"mode 4, metered 100", {4, 5, 15, 0, 0, 0, 100, 0.8, 0, 60, 50, 0}, "26,2", "26,2", "17,8", "17,8", "100"},
        // Equal temperatures: only the further 8,4 %.
        {"mode 2, no lowering", {2, 5, 15, 0, 0, 0, 200, 0.8, 0, 55, 55, 0}, "8,4", "16,8", "0", "0", "200"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(gvsk::valveInputRefusal(c.in)) << c.what;
        const gvsk::ValveSaving s = gvsk::valveSaving(c.in);
        EXPECT_EQ(shown(s.percent), c.percent) << c.what;
        EXPECT_EQ(shown(s.gcal), c.gcal) << c.what;
        EXPECT_EQ(shown(s.slotPercent), c.slotPercent) << c.what;
        EXPECT_EQ(shown(s.slotGcal), c.slotGcal) << c.what;
        EXPECT_EQ(shown(s.slotBase), c.slotBase) << c.what;
    }
}

TEST(ValveSaving, InputsThatDivideByZeroAreRefused)
{
    struct Case {
        const char* what;
        gvsk::ValveInputs in;
        const QString* message;
    } cases[] = {
        {"mode 1, cold water 55", {1, 55, 15, 214, 360, 0.1, 0, 0.8, 0.8, 60, 50, 2.4}, &gvsk::kBadInput},
        {"mode 2, cold water 60", {2, 60, 15, 214, 360, 0, 10, 0.8, 0.8, 60, 50, 0}, &gvsk::kBadInput},
        {"mode 3, no days in the year", {3, 5, 15, 214, 0, 0.1, 0, 0.8, 0.8, 60, 50, 2.4}, &gvsk::kBadInput},
        {"mode 3, winter water 55", {3, 55, 5, 214, 360, 0.1, 0, 0.8, 0.8, 60, 50, 2.4}, &gvsk::kBadInput},
        {"mode 4, mean 55", {4, 50, 60, 0, 0, 0, 10, 0.8, 0, 60, 50, 0}, &gvsk::kBadInput},
        {"mode 1, KCN 0", {1, 5, 15, 214, 360, 0.1, 0, 0.8, 0.8, 60, 50, 0}, &gvsk::kBadKcn},
        {"mode 3, KCN negative", {3, 5, 15, 214, 360, 0.1, 0, 0.8, 0.8, 60, 50, -1}, &gvsk::kBadKcn},
    };
    for (const Case& c : cases) {
        const auto refusal = gvsk::valveInputRefusal(c.in);
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(*refusal, *c.message) << c.what;
    }
}

TEST(ValveSaving, DutyPointAndReportFigures)
{
    const gvsk::DutyPoint d = gvsk::pumpDutyPoint(0.3, 150);
    EXPECT_EQ(shown(d.flow), "7");
    EXPECT_EQ(shown(d.head), "4,5");
    EXPECT_EQ(shown(gvsk::pumpDutyPoint(0.25, 150).flow), "5,83");

    // The total is rounded once, as the window's "Расчетная экономия" (0,244 × 388,4 =
    // 94,77 → 94,8, not 62,1 + 32,6 = 94,7), its parts to 0,01 so that they add up to
    // it, and the money and the payback are of that figure (94,8 × 1450 = 137460); the
    // payback to the hundredth of a year, as the payback with the tariffs' growth.
    struct Case {
        double share, base, tariff, cost;
        const char *part, *further, *saving, *money, *costK, *moneyK, *payback;
    } cases[] = {
        {0.16, 388.4, 1450, 120000, "62,14", "32,63", "94,8", "137460", "120", "137,5", "0,87"},
        {0.05, 200, 1000, 150000, "10", "16,8", "26,8", "26800", "150", "26,8", "5,6"},
    };
    for (const Case& c : cases) {
        const gvsk::ValveReportFigures f = gvsk::valveReportFigures(c.share, c.base, c.tariff, c.cost);
        EXPECT_EQ(shown(f.shareSaving), c.part);
        EXPECT_EQ(shown(f.further), c.further);
        EXPECT_EQ(shown(f.saving), c.saving);
        EXPECT_EQ(shown(f.savingMoney), c.money);
        EXPECT_EQ(shown(f.costThousand), c.costK);
        EXPECT_EQ(shown(f.savingThousand), c.moneyK);
        EXPECT_EQ(shown(f.simplePayback), c.payback);
    }
}

TEST(ElectronicPumps, MarkRule)
{
    struct Case {
        const char* what;
        nga::HeadLine pump;
        double flow, head;
        int n1, n2;
    } cases[] = {
        {"fits, little excess head", {-0.4, 8, 9, 2, 20}, 7, 4.5, 1, 1},
        {"range above four times the flow", {-0.2, 9, 10, 1, 30}, 7, 4.5, 0, 0},
        {"excess head above 2,5 m", {-0.3, 10, 12, 1, 25}, 7, 4.5, 1, 0},
        {"head just out of reach", {-0.5, 7, 10, 1, 12}, 5.83, 4.5, 0, 0},
        {"head within 0,2 m of the line", {-0.5, 7.5, 10, 1, 12}, 5.83, 4.5, 1, 1},
        {"ratio 4,1", {-0.5, 7.5, 10, 1, 24}, 5.83, 4.5, 0, 0},
        {"head above H1", {-0.1, 12, 4, 1, 10}, 7, 4.5, 0, 0},
        {"head below H2", {-0.1, 12, 10, 5, 10}, 7, 4.5, 0, 0},
        {"no flow", {-0.1, 12, 10, 1, 10}, 0, 4.5, 0, 0},
        {"negative flow", {-0.1, 12, 10, 1, 10}, -2, 4.5, 0, 0},
    };
    for (const Case& c : cases) {
        const nga::Marks m = nga::dutyPointMarks(c.pump, c.flow, c.head);
        EXPECT_EQ(m.n1, c.n1) << c.what;
        EXPECT_EQ(m.n2, c.n2) << c.what;
    }
}

// What a selection that lists nothing could widen, in the order it is said: the
// type, the material, the excess head, the range against the flow, nothing at all.
TEST(ElectronicPumps, WhatAnEmptySelectionCouldWiden)
{
    // Fits 2,8 m³/h at 4,5 m with 1,54 m to spare.
    const nga::HeadLine fits{-0.7, 8, 8, 1, 8};
    // Gives 4,5 m at 2,8 m³/h with 6,5 m to spare.
    const nga::HeadLine excess{-0.2, 11.56, 12, 1, 8};
    // Gives the head, but its range of 14 m³/h is five times 2,8.
    const nga::HeadLine wide{-0.1, 8, 8, 1, 14};
    const nga::HeadLine low{-1, 4, 4, 1, 3};
    struct Case {
        const char* what;
        std::vector<nga::CatalogPump> pumps;
        int material, type;
        nga::Widening expected;
    } cases[] = {
        {"single cast iron fits", {{fits, 0, 1000, 0}}, 1, 1, nga::Widening::None},
        {"only a twin pump fits", {{fits, 3, 1000, 0}}, 1, 1, nga::Widening::Type},
        {"only in stainless steel", {{fits, 0, 0, 1000}}, 1, 1, nga::Widening::Material},
        {"only in cast iron, steel asked", {{fits, 0, 1000, 0}}, 2, 1, nga::Widening::Material},
        {"too much head", {{excess, 0, 1000, 0}}, 1, 1, nga::Widening::ExcessHead},
        {"range too wide", {{wide, 0, 1000, 0}, {low, 0, 1000, 0}}, 1, 1, nga::Widening::Oversized},
        {"no head", {{low, 0, 1000, 0}}, 1, 3, nga::Widening::Nothing},
        {"empty catalog", {}, 1, 1, nga::Widening::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nga::widening(c.pumps, 2.8, 4.5, c.material, c.type), c.expected) << c.what;
}

// Why a pump does not give a duty: a flow off its drawn curve is said so, never with
// a head read from the line extended beyond the curve; on the curve, the head it gives
// there; a head outside its working heads besides.
TEST(ElectronicPumps, WhyAPumpDoesNotGiveTheDuty)
{
    // H = 4 − G over 1 … 3 m³/h, heads 1 … 4 m.
    const nga::HeadLine small{-1, 4, 4, 1, 3, 1};
    const QString curve = "расход %1 м³/ч лежит вне его характеристики, построенной для расходов от 1 до 3 м³/ч";
    const QString heads = "его рабочий диапазон напоров — от 1 до 4 м";
    struct Case {
        const char* what;
        double flow, head;
        QString why;
    } cases[] = {
        {"left of the curve, above its heads", 0.32, 4.5, curve.arg("0,32") + "; " + heads},
        {"left of the curve, line short", 0.32, 3.95, curve.arg("0,32")},
        {"right of the curve", 3.5, 1.2, curve.arg("3,5")},
        {"on the curve, head short", 2, 2.5, "при расходе 2 м³/ч он дает напор 2 м"},
        {"on the curve, head short and above the heads", 1, 4.5,
         "при расходе 1 м³/ч он дает напор 3 м; " + heads},
        {"on the curve, below its heads", 2, 0.5, heads},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(nga::givesDuty(small, c.flow, c.head)) << c.what;
        EXPECT_EQ(nga::shortfall(small, c.flow, c.head), c.why) << c.what;
    }
    EXPECT_TRUE(nga::onCurve(small, 1));
    EXPECT_TRUE(nga::onCurve(small, 3));
    EXPECT_FALSE(nga::onCurve(small, 0.99));
}

TEST(ElectronicPumps, ZoomGeometry)
{
    struct Case {
        int position, left, top, width, height;
    } cases[] = {
        {50, 120, 90, 400, 300}, {80, 0, 0, 640, 480}, {79, 0, 0, 632, 474},
        {100, 0, 0, 800, 600}, {200, 0, 0, 1600, 1200}, {70, 40, 30, 560, 420},
    };
    for (const Case& c : cases) {
        const nga::ZoomGeometry g = nga::zoomGeometry(640, 480, c.position);
        EXPECT_EQ(g.left, c.left) << c.position;
        EXPECT_EQ(g.top, c.top) << c.position;
        EXPECT_EQ(g.width, c.width) << c.position;
        EXPECT_EQ(g.height, c.height) << c.position;
    }
    EXPECT_EQ(nga::seriesPictureFile(-1), "alpha2N.jpg");
    EXPECT_EQ(nga::seriesPictureFile(4), "magna3_D.jpg");
    EXPECT_EQ(nga::seriesPictureFile(5), "");
}

} // namespace
