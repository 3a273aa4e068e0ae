#pragma once
// The stand-alone consumption-dynamics tool and standby heating: values typed by
// the user, not an object's. Rows run January, February, March, April, May,
// September, October, November, December (index 0 … 8). Heat in Gcal,
// temperatures in °C, volume in m³, characteristics in kcal/(h·m³·°C).
// Every function checks its divisors and throws ProgramError with a Russian message
// before returning anything.
#include <array>

namespace dpz {

using Rows = std::array<double, 9>;

struct Inputs {
    double designOutdoorTemp = 0; // tn
    double indoorTemp = 0;        // tv
    double volume = 0;            // V
    Rows days{};
    Rows temps{};
    Rows metered{};
};

// The passes of the redistribution.
constexpr int kPassLimit = 12;

// "Расчет Q".
struct ByHeat {
    Rows days{};        // z_r, 0 for a row without metered heat
    Rows temps{};       // t_r, 0 for a row without metered heat
    Rows normative{};   // Qn_r of the last pass, each rounded to 0.1
    double Z = 0;
    double Q = 0;
    double tm = 0;          // 0.1
    double N = 0;           // 0.1
    double qa = 0;          // 0.001
    double qn = 0;          // 0.001
    double over = 0;        // 0.1
    double under = 0;       // 0.1
    Rows indoor{};          // T_r, 0.1; 0 for a row without days
    double meanIndoor = 0;  // 0.1
    double misregulation = 0; // K·100, 0.01
    double potential = 0;     // 0.01
    double designLoad = 0;    // 0.001
    int passes = 0;
};
ByHeat byHeat(const Inputs& in);

// "Расчет T": the season's total spread over the months by their degree-days at
// their own indoor temperatures.
struct ByTemp {
    Rows metered{};      // Q_r, 0.1
    double total = 0;    // Σ Q_r, 0.1
    double meanIndoor = 0; // 0.1
    double q = 0;        // 0.001
};
// `in.metered` is not read; `indoor` holds Ti_r.
ByTemp byTemp(const Inputs& in, const Rows& indoor, double seasonTotal);

} // namespace dpz

namespace dej {

struct Inputs {
    double metered = 0;     // Q
    double normative = 0;   // N
    double qn = 0;          // normative characteristic
    double indoorTemp = 0;  // tv
    double volume = 0;      // V
    double standbyTemp = 0; // ts
    double hours = 0;       // h
};
struct Standby {
    double consumption = 0;     // Qd, 0.1
    double savingNorm = 0;      // N − Qd, 0.1
    double savingMetered = 0;   // Q − Qd, 0.1
    double savingNormPercent = 0;    // of Q, 0.1
    double savingMeteredPercent = 0; // 0.1
};
Standby standby(const Inputs& in);

} // namespace dej
