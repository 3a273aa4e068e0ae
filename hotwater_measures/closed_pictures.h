#pragma once
// Drawings of the closed hot-water scheme measure: the four ways of connecting the
// hot-water heaters to the heating network, and the recirculation example of the
// circulation-pump window.
#include <QImage>

namespace hwm {

// Scheme 1 … 4: pre-connected, parallel, two-stage sequential, two-stage mixed.
QImage connectionSchemePicture(int scheme, int width, int height);
// A riser system with its circulation line, the worst line and the pump.
QImage recirculationPicture(int width, int height);

} // namespace hwm
