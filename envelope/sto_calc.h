#pragma once
// Normative heat-transfer resistance of the envelope: the degree-days of the
// heating period and the linear rule R = a·D + b of one building group.
#include <optional>
#include <vector>

namespace sto {

// Degree-days of the heating period, (t_in − t_m) · z rounded to 0.1.
double degreeDays(double indoorTemp, double outdoorMeanTemp, double days);

// The coefficients of one building group valid from a degree-day bound on: the
// first of each pair multiplies the degree-days, the second is added.
struct NormRow {
    double gsop = 0; // degree-day bound of the row
    double rs1 = 0, rs2 = 0; // walls
    double rp1 = 0, rp2 = 0; // coverings and floors over passages
    double rc1 = 0, rc2 = 0; // attic floors, floors over cold undergrounds and basements
    double rw1 = 0, rw2 = 0; // windows and balcony doors
    double rf1 = 0, rf2 = 0; // skylights
};

// Normative resistances in m²·°C/W, each rounded to 0.01.
struct NormResistances {
    double walls = 0;
    double coverings = 0;
    double atticFloors = 0;
    double windows = 0;
    double skylights = 0;
};

NormResistances normResistances(double degreeDays, const NormRow& row);

// The row of one group's rows that holds for D: the one whose degree-day bound is
// the greatest not above D (a row whose bound equals D is that row). nullopt when
// every bound lies above D or there are no rows.
std::optional<std::size_t> chooseNormRow(const std::vector<NormRow>& groupRows, double degreeDays);

// A resistance in m²·°C/W as the later steps use it, m²·h·°C/kcal: divided by 0.86
// and rounded to 0.01.
double toKcalResistance(double wattResistance);

} // namespace sto
