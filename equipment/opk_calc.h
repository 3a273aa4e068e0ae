#pragma once
// Number of sections of a heating device that carry three quarters of a heating load.
#include <QStringList>

namespace opk {

const QStringList& sectionKinds();   // "чугунные" … "конвектор без кожуха"
const QStringList& sectionSchemes(); // "сверху-вниз", "снизу-вниз", "снизу-вверх"
// Correction k by kind and scheme (positions in the two lists).
double sectionCoefficient(int kind, int scheme);

// Sections for a load in Gcal/h and a section's nominal flow in W. Throws
// ProgramError for a mean temperature not above the air, a nominal flow not above
// zero, or a kind or scheme outside the lists.
long long sectionCount(double t1, double t2, double tin, double loadGcal, double nominalW, int kind, int scheme);

} // namespace opk
