#pragma once
// Dew point of room air by the Magnus–Tetens approximation of the saturation
// pressure of water vapour: numbers in, numbers out.

namespace tro {

constexpr double kMagnusA = 17.27;
constexpr double kMagnusB = 237.7; // °C

// γ = ln(φ / 100) + a·t / (b + t) for air temperature t (°C) and relative humidity φ (%).
double magnusGamma(double airTemp, double humidity);

// Td = b·γ / (a − γ), °C, unrounded. Not finite when φ ≤ 0, t = −b or γ = a.
double dewPoint(double airTemp, double humidity);

// The humidity of the k-th point of the dew-point curve (k = 1 … 17): 20, 25, … 100 %.
constexpr double curveHumidity(int k) { return 5.0 * k + 15.0; }
constexpr int kCurvePoints = 17;

} // namespace tro
