#pragma once
// The mixing pump of an automated heat unit: its flow on the bypass and on the supply
// (or return) line and its head, from the heating load, the network temperatures and
// the pressure loss of the heating system.
#include <QString>

namespace nas {

// Empty when the temperatures can be used; otherwise the message. The water entering
// the heating system is mixed down to 95 °C, so the supply must be at least 95 °C and
// above the return, and the return below 95 °C.
QString temperatureRefusal(double t1, double t2);

struct MixingPump {
    double networkFlow = 0; // G = Q·1000/(t1 − t2), t/h
    double u = 0;           // mixing coefficient
    double bypassFlow = 0;  // 1.1·G·u to 0.1 t/h
    double supplyFlow = 0;  // 1.1·G·(u + 1) to 0.1 t/h
    double designHead = 0;  // ΔH + 2.5 m
    double headLow = 0;     // ΔH + 2
    double headHigh = 0;    // ΔH + 3
};
// Q in Gcal/h, t1 and t2 in °C, ΔH in m; the temperatures must pass temperatureRefusal.
MixingPump mixingPump(double q, double t1, double t2, double headLoss);

} // namespace nas
