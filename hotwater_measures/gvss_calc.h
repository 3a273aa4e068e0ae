#pragma once
// The heat saving of infrared sensor mixers: the saving in per cent is 60 times the
// hot-water share of the mixed water, (mixing − cold) / (hot − cold); in Gcal it is
// taken of the heat at the design maximum load over the days of use, or of the
// metered consumption. Numbers in, numbers out; the window rounds nothing further.
#include <array>

namespace gvss {

struct MixerSavingInputs {
    bool wholeYear = false;     // "годовое потребление" (else the heating period)
    bool metered = false;       // "фактическому потреблению" (else the maximum load)
    double hotWaterTemp = 0;    // of the scheme, °C (65 open, 55 closed)
    double load = 0;            // Gcal/h at the maximum load, Gcal metered
    double mixingTemp = 0;      // °C
    double coldWinter = 0;      // cold water in the heating period, °C
    double daysHeating = 0;     // days of use in the heating period
    double coldSummer = 0;      // year: cold water in summer, °C
    double daysSummer = 0;      // year: days of use in summer
    double summerUse = 0;       // year: use coefficient of the summer
    double kcn = 0;             // hourly non-uniformity coefficient (maximum-load modes)
};

enum class MixerSavingFault {
    None,
    BadInput,      // a zero divisor: hot water not above the cold, no days, a zero share
    NoCoefficient, // the non-uniformity coefficient not above 0 in a maximum-load mode
};

struct MixerSaving {
    MixerSavingFault fault = MixerSavingFault::None;
    int mode = 0;        // 1 … 4 (period × basis), 0 with a fault
    double percent = 0;  // P, one decimal
    double gcal = 0;     // S, one decimal
    double base = 0;     // slot 11: the heat the share is taken of (one decimal) or the metered consumption
    double coldMean = 0; // the cold-water temperature the share used, °C
};

int mixerSavingMode(bool wholeYear, bool metered);

MixerSaving mixerSaving(const MixerSavingInputs& in);

// The twelve slots of the saving record for a calculation without fault.
std::array<double, 12> mixerSavingSlots(const MixerSavingInputs& in, const MixerSaving& s);

} // namespace gvss
