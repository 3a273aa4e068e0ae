#pragma once
// Walks an auditor takes again and again in the tests, written once.
#include "tests/support/harness.h"

namespace kvtest {

// The sample object's "Расчет здания (отопление + мероприятия)" from the main window,
// then "Далее" through the building steps up to the measures list (TForm12). Fails the
// test, naming the window, when a step's window is not shown.
void walkToMeasuresList(TestProgram& p);

// "Расчет здания" on the selected object, then "Далее" up to step `last` (0 the
// microclimate … 5 the monthly step, 6 insulation, 7 the measures list, 8 the
// technical-economic step); returns that step's window. Fails the test, naming the
// window, when a step's window is not shown on the way.
kv::Form& walkSelectedTo(TestProgram& p, int last);

// The steps of the building calculation up to the monthly one stand as calculated for
// the current object, with whatever their windows hold: a window tested on figures
// published by hand (the measures list, the technical-economic window, the documents)
// takes them as the steps' results, as it would after the walk.
void buildingCalculationStands();

// In the monthly step (shown): the heating period chosen to start in November,
// "Расчет", then "Выход" and «ДА» to the question on leaving, which saves the step.
// Fails the test, with the messages shown, when the step or the question is not shown.
void saveNovemberInTheMonthlyStep(TestProgram& p);

// How many questions the program asked since its messages were last cleared.
int questionsAsked(TestProgram& p);

} // namespace kvtest
