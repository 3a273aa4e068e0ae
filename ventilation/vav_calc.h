#pragma once
// The VAV measure's own figures: how many VAV regulators a unit's air needs and
// which regulator of the catalog serves the flow of one, the saving of the reduced
// air and the measure's cost and simple payback. Units: flows m³/h, heat Gcal,
// money roubles unless a name says thousands.
#include "ventilation/vent_calc.h"

#include <climits>
#include <optional>
#include <vector>

namespace vent {

// The flow one regulator may carry before another is needed: 13263 m³/h for the
// low and high pressure classes (1, 3), 5350 m³/h for the medium class (2).
double regulatorFlowLimit(int pressureClass);
// The largest flow the equipment sheet looks a regulator up for when the user
// types the count: 14589 m³/h (classes 1, 3), 5881 m³/h (class 2).
double regulatorFlowCap(int pressureClass);

// The most regulators a count field can hold (a whole number).
constexpr int kMaxRegulatorCount = INT_MAX;

struct RegulatorCount {
    int count = 1;
    double flow = 0; // per regulator: air capacity / count
};
// The smallest count n ≥ 1 for which air capacity / n does not exceed the class's
// limit, at most kMaxRegulatorCount (then the flow per regulator may stay above the
// limit). Throws ProgramError for a capacity that is not a finite number.
RegulatorCount regulatorCount(double airCapacity, int pressureClass);

// The flow per regulator for a count the user typed, capped for the class; nullopt
// for a count below 1, which leaves the flow undefined.
std::optional<double> typedRegulatorFlow(double airCapacity, int count, int pressureClass);

// One regulator of the catalog: its pressure class, largest flow and price.
struct VavRegulator {
    int pressureClass = 0;
    double maxFlow = 0;
    double price = 0;
};
// The regulator of the class with the smallest largest flow at or above `flow`
// (rows in any order); nullopt when the class has none large enough.
std::optional<VavRegulator> pickRegulator(const std::vector<VavRegulator>& rows, int pressureClass, double flow);

// Heat of the unit over the year before and after the reduction of its air by r %
// and the saving, each to one decimal. Throws ProgramError as autoControlSaving.
AutoControlSaving vavSaving(double heatCapacity, double days, double hours, double reduction, double indoorTemp,
                            double meanTemp, double outdoorTemp);

// The cost of the measure from the equipment total E and the drives' installation
// totals D (roubles), and its simple payback for a saving s (Gcal) and tariff T.
struct VavCost {
    double equipmentOwnThousand = 0;  // E / 1000, the sheet's total, thousand roubles, 1 decimal
    double installationThousand = 0;  // the installation markup (80 % of E): equipmentThousand − equipmentOwnThousand
    double equipmentThousand = 0; // E × 0,0018 (with the markup), thousand roubles, 1 decimal
    double totalThousand = 0;     // E × 0,0018 + D / 1000, 1 decimal
    double simplePayback = 0;     // (E × 1,8 + D) / s / T, years, 2 decimals (vent::simplePayback)
};
// Throws ProgramError when s or T is 0.
VavCost vavCost(double equipment, double drives, double saving, double tariff);

} // namespace vent
