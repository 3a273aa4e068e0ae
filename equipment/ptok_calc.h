#pragma once
// The calibration bench of the plate-exchanger model: two older rating models kept
// for comparison, and the sweep of the film coefficient A of a catalog row until the
// plate count of a reference selection is met. Numbers in, numbers out.
#include "equipment/pto_calc.h"

#include <functional>
#include <optional>

namespace ptok {

// The catalog constants the older models use.
struct OlderRow {
    double a = 0, kf = 0;
    double k = 0, s = 0; // channel section (K − 0.5)·S / 10⁶ m²; below 10 mm² the
                         // ratings throw ProgramError: the row has no channel geometry
    double fpl = 0;      // area of one plate, m²
};

struct OlderRating {
    double f1 = 0, f2 = 0; // flows shown, V·1000/ρ
    double w1 = 0, w2 = 0;
    double k = 0;
    double prWall = 0;
    double qCalc = 0;
    int channels1 = 0;
};

// Film coefficient from velocity and mean temperature, k corrected by (tw/150)^m.
OlderRating olderModelRating(const OlderRow& row, const pto::Duty& duty, int n, double m,
                             const std::vector<pto::WaterRow>& water);
// Fixed-exponent Nusselt correlation on a 0.4 mm characteristic length.
OlderRating nusseltRating(const OlderRow& row, const pto::Duty& duty, int n, const std::vector<pto::WaterRow>& water);

// The smallest n from 11 up with Q_calc strictly above Q; nullopt past kPlateSearchBound.
std::optional<std::pair<int, OlderRating>> searchPlates(const std::function<OlderRating(int n)>& rate,
                                                        double q);

// The sweep of A: x := start, then x += 0.0001 and A := x to 4 decimals, rated each
// time, while the plate count stays at or above nRef. Returns the last A with
// n ≥ nRef (x − 0.0001) and the coefficient and plate count of the last exact match
// (0 before any). A rating that finds no plate count counts as too many plates.
// More than stepBound steps: nullopt.
struct Sweep {
    double a = 0;
    double k = 0;
    double n = 0;
};
constexpr int kSweepStepBound = 50000;
std::optional<Sweep> sweepCoefficientA(double start, int nRef,
                                       const std::function<std::optional<pto::PlateSearch>(double a)>& rate,
                                       int stepBound = kSweepStepBound);

} // namespace ptok
