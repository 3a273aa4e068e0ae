#pragma once
// Plate heat exchangers: water properties on the saturation line, the rating of one
// catalog exchanger (model, channel type, plate count) for a duty, the plate-count
// search and the acceptance of a catalog row in the selection. Numbers in, numbers
// out; the windows read their fields and the catalog, call these and round.
//
// Units: temperatures °C, power Gcal/h, flows t/h (volume m³/h), velocities m/s,
// film and heat-transfer coefficients kcal/(m²·h·°C).
#include <QString>
#include <optional>
#include <vector>

namespace pto {

// One row of the water-property table (plo).
struct WaterRow {
    double t = 0;      // °C
    double rho = 0;    // kg/m³
    double cp = 0;     // kcal/(kg·°C)
    double lambda = 0; // kcal/(m·h·°C)
    double nu = 0;     // m²/s
    double pr = 0;
};

struct WaterProperties {
    double rho = 0, cp = 0, lambda = 0, nu = 0, pr = 0;
};

// Linear interpolation between the rows around t (rows in ascending t). A temperature
// equal to a row's gives that row. Outside the table: ProgramError.
WaterProperties waterPropertiesAt(const std::vector<WaterRow>& table, double t);

// The duty: heating medium in/out, heated medium in/out, power (Gcal/h), efficiency %.
struct Duty {
    double t1in = 0, t1out = 0, t2in = 0, t2out = 0;
    double q = 0;
    double efficiency = 100;
};

// The power as typed, converted to Gcal/h: megawatts × 0.86 to 3 decimals.
double powerInGcal(double typed, bool megawatts);

// The captions of the duty's fields as the window shows them, for the refusal.
struct DutyCaptions {
    QString t1in = QStringLiteral("Греющая среда: температура на входе, °C");
    QString t1out = QStringLiteral("Греющая среда: температура на выходе, °C");
    QString t2in = QStringLiteral("Нагреваемая среда: температура на входе, °C");
    QString t2out = QStringLiteral("Нагреваемая среда: температура на выходе, °C");
    QString power = QStringLiteral("Мощность");
    QString efficiency = QStringLiteral("Эффективность теплообменника");
};

// Empty when the duty can be rated; otherwise the message that refuses it:
// kBadInputMessage, then the field at fault and its limit — a power not above
// zero, a side that does not cool or warm, temperatures that cross at either end
// of the exchanger, an efficiency outside 0 … 100 %.
QString dutyRefusal(const Duty& duty, const DutyCaptions& captions = {});
extern const QString kBadInputMessage; // "Ввод исходных параметров задан не корректно!"

// Logarithmic mean temperature difference to 2 decimals; equal end differences give
// the difference itself.
double meanTemperatureDifference(const Duty& duty);

// The catalog row's constants with the model's correction factor and plate thickness.
struct PlateModel {
    double fpl = 0;   // area of one plate, m²
    double a = 0, p = 0, s = 0, k = 0; // film-coefficient correlation
    double kf = 0;    // correction of the heat-transfer coefficient
    double de = 0;    // equivalent channel diameter, m
    double fe = 0;    // cross-section of one channel, m²
    double conductivity = 0; // plate material, W/(m·°C)
    double c = 0.85;  // correction factor of the model
    double delta = 0.0004; // plate thickness, m
};

// Correction factor and plate thickness by the model's position in the model list
// (rating, plate-count search) and by the row number Nom (selection); row 13 is the
// one channel type with the factor 0.1.
double correctionByModelIndex(int modelIndex, int rowPosition);
double thicknessByModelIndex(int modelIndex);
double correctionByNom(int nom);
double thicknessByNom(int nom);

struct Rating {
    double qCalc = 0;  // Gcal/h
    double reserve = 0; // %
    double g1 = 0, g2 = 0; // t/h
    double w1 = 0, w2 = 0; // m/s
    double k = 0;
    double prWall = 0;
    double alpha1 = 0, alpha2 = 0;
    double dtm = 0;
};

// One model, channel and plate count (n ≥ 3). With withEfficiency false the
// efficiency of the duty is not applied (the calibration bench). A result that is not
// a finite number (a catalog row with a zero diameter or section): ProgramError.
// The duty must have passed dutyRefusal.
Rating plateExchangerRating(const PlateModel& model, const Duty& duty, int n,
                            const std::vector<WaterRow>& water, bool withEfficiency = true);

// The smallest plate count from 11 up whose power reaches the duty's. More plates
// than this bound are not searched: nullopt.
constexpr int kPlateSearchBound = 1000;
struct PlateSearch {
    int n = 0;
    Rating rating;
};
std::optional<PlateSearch> plateCountSearch(const PlateModel& model, const Duty& duty,
                                            const std::vector<WaterRow>& water,
                                            bool withEfficiency = true);

// The limits of a catalog row used by the selection.
struct RowLimits {
    double gl = 0, gm = 0; // lowest and highest flow of either medium, t/h
    double mpl = 0;        // largest plate count
};
// Selection of one catalog row: the smallest n ≥ 11 with Q_calc ≥ powerFactor × Q;
// accepted when that n is within the row's plate count, both velocities are at most
// 6 m/s and both flows within [gl, gm]. The reserve is that of the duty's power.
std::optional<PlateSearch> selectCatalogRow(const PlateModel& model, const RowLimits& limits,
                                            const Duty& duty, const std::vector<WaterRow>& water,
                                            double powerFactor = 1.0);

} // namespace pto
