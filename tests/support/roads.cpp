#include "tests/support/roads.h"

#include "app/saf.h"
#include "envelope/eer.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "envelope/forz.h"
#include "envelope/wizard.h"
#include "platform/ui/calculated.h"

#include <gtest/gtest.h>

namespace kvtest {

void walkToMeasuresList(TestProgram& p)
{
    Program& prog = p.program();
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    click(*p.form1().N10);
    const auto next = [&](kv::Form& window, kv::Button& button) {
        EXPECT_TRUE(window.visible()) << window.name().toStdString() << ": "
                                      << p.messages().texts().join("|").toStdString();
        click(button);
    };
    next(prog.form2(), *prog.form2().Button4);
    next(prog.form4(), *prog.form4().Button4);
    next(prog.form6(), *prog.form6().Button1);
    next(prog.form5(), *prog.form5().Button3);
    next(prog.form7(), *prog.form7().Button3);
    next(prog.form9(), *prog.form9().Button6);
    next(prog.form11(), *prog.form11().Button1);
}

void buildingCalculationStands()
{
    // In the order of the steps: each records the record of the step before as read.
    for (int n = 0; n <= 5; ++n)
        if (const wizard::Step* s = wizard::step(n); s && s->record)
            s->record->record();
}

} // namespace kvtest
