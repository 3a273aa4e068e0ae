#pragma once
// Walks an auditor takes again and again in the tests, written once.
#include "tests/support/harness.h"

namespace kvtest {

// The sample object's "Расчет здания (отопление + мероприятия)" from the main window,
// then "Далее" through the building steps up to the measures list (TForm12). Fails the
// test, naming the window, when a step's window is not shown.
void walkToMeasuresList(TestProgram& p);

// The steps of the building calculation up to the monthly one stand as calculated for
// the current object, with whatever their windows hold: a window tested on figures
// published by hand (the measures list, the technical-economic window, the documents)
// takes them as the steps' results, as it would after the walk.
void buildingCalculationStands();

} // namespace kvtest
