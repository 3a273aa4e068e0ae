#pragma once
// The water-jet elevator of a heat unit: nozzle, design throat, restricting orifice,
// the standard elevator to install, and the heating network's temperature schedule.
// G in t/h, pressures in kgf/cm², diameters in mm, temperatures in °C.
#include <QString>
#include <optional>
#include <vector>

namespace elevator {

// A network schedule "T1/T2" (supply / return at the design outdoor temperature).
struct Schedule {
    double t1 = 0;
    double t2 = 0;
};
// Throws ProgramError when the text is not two numbers around a "/", when the
// return is not below 95 °C or the supply not above the return.
Schedule parseSchedule(const QString& text);

// All three are rounded to 0.1; dp = P1 − P2 must be positive.
double nozzleDiameter(double g, double dp);
double designThroat(double g, double dp, double u);
double orificeDiameter(double g, double dp);

// Throat diameters of the standard elevators 1 … 7.
double standardThroat(int number);
// The smallest standard elevator whose next elevator's throat, less 0.7 mm, exceeds dg.
int standardElevatorNumber(double dg);

// One row of the network schedule, row i = 1, 2 … for the outdoor temperature 9 − i.
struct ScheduleRow {
    int nom = 0;
    double tv = 0;  // outdoor temperature
    double tn = 0;  // supply of the 150/70 schedule
    double tj = 0;  // after an elevator of mixing coefficient 2.2
    double to = 0;  // return
    double tp = 0;
    double var = 0; // supply of the chosen schedule
};
ScheduleRow scheduleRow(int i, int designTemp, double scheduleSpan);
// Rows 1 … 9 − designTemp (none when the design temperature is 9 or warmer).
std::vector<ScheduleRow> scheduleRows(int designTemp, double scheduleSpan);

} // namespace elevator
