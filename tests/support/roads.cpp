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
#include "envelope/gr1.h"
#include "envelope/wizard.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "platform/ui/calculated.h"

#include <gtest/gtest.h>
#include <vector>

namespace kvtest {

void walkToMeasuresList(TestProgram& p)
{
    choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
    walkSelectedTo(p, 7);
}

kv::Form& walkSelectedTo(TestProgram& p, int last)
{
    Program& prog = p.program();
    click(*p.form1().N10);
    const std::vector<std::pair<kv::Form*, kv::Button*>> chain{
        {&prog.form2(), prog.form2().Button4},  {&prog.form4(), prog.form4().Button4},
        {&prog.form6(), prog.form6().Button1},  {&prog.form5(), prog.form5().Button3},
        {&prog.form7(), prog.form7().Button3},  {&prog.form9(), prog.form9().Button6},
        {&prog.form11(), prog.form11().Button1}, {&prog.form12(), prog.form12().Button8},
        {&prog.form15(), prog.form15().Button2}};
    for (int i = 0; i < last; ++i) {
        const auto& [window, next] = chain[std::size_t(i)];
        EXPECT_TRUE(window->visible()) << window->name().toStdString() << ": "
                                       << p.messages().texts().join("|").toStdString();
        click(*next);
    }
    kv::Form& reached = *chain[std::size_t(last)].first;
    EXPECT_TRUE(reached.visible()) << reached.name().toStdString() << ": "
                                   << p.messages().texts().join("|").toStdString();
    return reached;
}

void saveNovemberInTheMonthlyStep(TestProgram& p)
{
    TForm9& m = p.program().form9();
    ASSERT_TRUE(m.visible());
    choose(*m.ComboBox2, QStringLiteral("ноябрь"));
    click(*m.Button4); // "Расчет"
    p.program().form10().close();
    click(*m.Button5); // "Выход"
    TForm63& question = p.program().form63();
    ASSERT_TRUE(question.visible()) << p.messages().texts().join("|").toStdString();
    click(*question.Button2); // "ДА"
    ASSERT_FALSE(question.visible());
}

int questionsAsked(TestProgram& p)
{
    int n = 0;
    for (const kv::ShownMessage& m : p.messages().shown())
        n += m.kind == kv::MessageKind::Question;
    return n;
}

void buildingCalculationStands()
{
    // In the order of the steps: each records the record of the step before as read.
    for (int n = 0; n <= 5; ++n)
        if (const wizard::Step* s = wizard::step(n); s && s->record)
            s->record->record();
}

} // namespace kvtest
