#pragma once
// Pictures of the floor-on-ground windows: the four building outlines with their
// lengths marked, the check mark over a chosen outline, and the section through a
// basement that explains h, a, b, s and the zones.
#include <QImage>

namespace grunt {

// Outline of scheme 1 … 4 (rectangle, L, U, T) with the letters of its lengths.
QImage schemePicture(int scheme, int width, int height);
QImage checkMarkPicture(int width, int height);
QImage zonesSketch(int width, int height);

} // namespace grunt
