#pragma once
// Walks an auditor takes again and again in the tests, written once.
#include "tests/support/harness.h"

namespace kvtest {

// The sample object's "Расчет здания (отопление + мероприятия)" from the main window,
// then "Далее" through the building steps up to the measures list (TForm12). Fails the
// test, naming the window, when a step's window is not shown.
void walkToMeasuresList(TestProgram& p);

} // namespace kvtest
