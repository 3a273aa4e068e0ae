// No door leaves the user stuck and none drops what was typed: whatever state a window
// of the object is in (nothing typed, typed, typed after "Расчет", a "Расчет" refused,
// its results emptied), every door that leaves the object and the window's own "Выход"
// ask about what was typed, naming the object "Да" stores for; Escape keeps everything,
// "Нет" drops, "Да" stores. What was typed in a step of the building calculation stays
// across its "Назад", "Далее", the navigator and "Расчет здания".
#include "app/saf.h"
#include "envelope/eer.h"
#include "envelope/forz.h"
#include "envelope/pot.h"
#include "envelope/rdp.h"
#include "envelope/rok.h"
#include "envelope/rost.h"
#include "envelope/rud.h"
#include "envelope/sto.h"
#include "heating/ora.h"
#include "hotwater/gvs.h"
#include "measures/mer.h"
#include "measures/teo.h"
#include "tests/app/object_doors.h"
#include "tests/heating/heating_support.h"

#include <gtest/gtest.h>
#include <functional>

using namespace kvtest;

namespace {

const QString kSample = QStringLiteral("Школа № 1 (образец)");
const QString kNotANumber = QStringLiteral("не является правильным числом");

QString joined(TestProgram& p) { return p.messages().texts().join(" | "); }

// "Расчет здания" on the object, then "Далее" up to step `last` (5 the monthly step,
// 6 insulation, 7 the measures list): that step's window.
kv::Form& walkTo(TestProgram& p, const QString& object, int last)
{
    Program& prog = p.program();
    choose(*p.form1().ListBox1, object);
    click(*p.form1().N10);
    const std::vector<std::pair<kv::Form*, kv::Button*>> chain{
        {&prog.form2(), prog.form2().Button4},  {&prog.form4(), prog.form4().Button4},
        {&prog.form6(), prog.form6().Button1},  {&prog.form5(), prog.form5().Button3},
        {&prog.form7(), prog.form7().Button3},  {&prog.form9(), prog.form9().Button6},
        {&prog.form11(), prog.form11().Button1}, {&prog.form12(), prog.form12().Button8}};
    for (int i = 0; i < last; ++i) {
        EXPECT_TRUE(chain[size_t(i)].first->visible()) << chain[size_t(i)].first->name().toStdString() << ": "
                                                       << joined(p).toStdString();
        click(*chain[size_t(i)].second);
    }
    kv::Form& w = *chain[size_t(last)].first;
    EXPECT_TRUE(w.visible()) << w.name().toStdString() << ": " << joined(p).toStdString();
    return w;
}

kv::Form& walkSampleTo(TestProgram& p, int last) { return walkTo(p, kSample, last); }

int sampleNom()
{
    kv::Query q(DM->database());
    q.addSql(QStringLiteral("select Nom from \"%1\" where Nam = :n").arg(DM->main->name()));
    q.bind(QStringLiteral("n"), kSample);
    q.open();
    return q.eof() ? -1 : q.value(0).toInt();
}

// The ways out of the object's windows: the doors that move the selection, the
// window's own "Выход", and ending the program.
enum class Way { Click, Create, Copy, Restore, Exit, MainExit };

const char* wayName(Way w)
{
    switch (w) {
    case Way::Click: return "a click on another object";
    case Way::Create: return "a new object";
    case Way::Copy: return "a copy";
    case Way::Restore: return "a restore from the menu";
    case Way::Exit: return "the window's Выход";
    case Way::MainExit: return "the main window's Выход";
    }
    return "";
}

const char* answerName(kv::Answer a)
{
    return a == kv::Answer::Yes ? "Да" : a == kv::Answer::No ? "Нет" : "Escape";
}

// The save dispatcher a step's "Выход" opens, answered as the user answers it.
void answerDispatcher(TestProgram& p, kv::Answer a)
{
    TForm63& d = p.program().form63();
    ASSERT_TRUE(d.visible()) << joined(p).toStdString();
    click(a == kv::Answer::Yes ? *d.Button2 : a == kv::Answer::No ? *d.Button1 : *d.Button12);
}

// Leaves by the way with the answer given to the question it asks. A step's "Выход"
// asks through the save dispatcher while its inputs can be stored, otherwise as the
// doors do.
void leave(TestProgram& p, Way way, kv::Button* exit, kv::Answer a)
{
    p.messages().answer(a);
    switch (way) {
    case Way::Click: goThrough(p, Door::Click); break;
    case Way::Create: goThrough(p, Door::Create); break;
    case Way::Copy: goThrough(p, Door::Copy); break;
    case Way::Restore: goThrough(p, Door::Restore); break;
    case Way::MainExit: click(*p.form1().N7); break;
    case Way::Exit:
        click(*exit);
        if (p.program().form63().visible()) {
            answerDispatcher(p, a);
            // The question came as the dispatcher: the scripted answer is not used.
            p.messages().clear();
        }
        break;
    }
}

} // namespace

// The monthly step with one input typed (the indoor temperature 17) and no "Расчет",
// of the sample and of a house created in the session (no audited year entered yet):
// every way out asks the question about the step, naming the object, never refuses
// with a number taken from an emptied result; Escape keeps the window and the typed
// value, "Нет" stores nothing, "Да" stores 17 for the object.
TEST(LeavingDoors, TheMonthlyStepTypedWithoutCalculationIsLeftByEveryWayWithItsQuestion)
{
    for (const QString& object : {kSample, QStringLiteral("Дом 1")}) {
        for (Way way : {Way::Click, Way::Create, Way::Copy, Way::Restore, Way::Exit, Way::MainExit}) {
            for (kv::Answer a : {kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes}) {
                SCOPED_TRACE(object.toStdString() + ", " + wayName(way) + ", " + answerName(a));
                Houses h;
                TestProgram& p = h.p;
                TForm9& f = p.program().form9();
                ASSERT_EQ(&walkTo(p, object, 5), &f);
                const int nom = object == kSample ? sampleNom() : h.one;
                const QVariantMap before = storedRow("fo9", nom);
                ASSERT_NE(before.value("Rtv").toDouble(), 17);
                type(*f.Edit20, "17");
                EXPECT_TRUE(f.Edit24->text().isEmpty()); // the results emptied
                p.messages().clear();

                const bool viaDispatcher = way == Way::Exit;
                leave(p, way, f.Button5, a);
                for (const QString& t : p.messages().texts())
                    EXPECT_FALSE(t.contains(kNotANumber)) << t.toStdString();
                if (!viaDispatcher) {
                    EXPECT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
                    ASSERT_FALSE(p.messages().texts().isEmpty());
                    EXPECT_TRUE(p.messages().texts().first().contains("Подтвердите сохранение"));
                    EXPECT_TRUE(p.messages().texts().first().endsWith("объекта «" + object + "»"))
                        << joined(p).toStdString();
                }
                if (a == kv::Answer::Escape) {
                    EXPECT_TRUE(f.visible());
                    EXPECT_EQ(f.Edit20->text(), "17");
                    EXPECT_EQ(DM->mainNom->asInteger(), nom);
                    EXPECT_EQ(chosenLine(p), object);
                    EXPECT_TRUE(p.form1().visible());
                    EXPECT_EQ(storedRow("fo9", nom), before);
                    continue;
                }
                EXPECT_FALSE(f.visible());
                EXPECT_EQ(p.form1().visible(), way != Way::MainExit);
                if (way == Way::Restore)
                    continue; // the archive's rows stand now
                if (a == kv::Answer::Yes)
                    EXPECT_DOUBLE_EQ(storedRow("fo9", nom).value("Rtv").toDouble(), 17);
                else
                    EXPECT_EQ(storedRow("fo9", nom), before);
            }
        }
    }
}

// Windows of an object that ask before they are left, each in every state it can be
// in, left by a click on another object and by its own "Выход": a question only where
// something typed would be lost; Escape keeps it, "Нет" drops it, "Да" stores it for
// the window's object (or, where it cannot be stored as it stands, says why and
// stays); no message reads an emptied field as a number; "Выход" always leaves.
TEST(LeavingDoors, EveryWindowThatAsksIsLeftInEveryState)
{
    enum class State { Nothing, Typed, TypedAfterCalculation, RefusedCalculation };
    struct Window {
        const char* what;
        std::function<kv::Form&(Houses&)> open;
        std::function<void(TestProgram&)> typeIt;
        kv::Button* (*calculate)(TestProgram&);
        std::function<void(TestProgram&)> breakIt; // typed so that "Расчет" refuses
        kv::Button* (*exit)(TestProgram&);
        std::function<int(Houses&)> object;
        std::function<QVariant(int nom)> stored; // what "Да" stores
        QVariant typed;
    };
    const std::vector<Window> windows{
        {"the monthly step", [](Houses& h) -> kv::Form& { return walkSampleTo(h.p, 5); },
         [](TestProgram& p) { type(*p.program().form9().Edit20, "17"); },
         [](TestProgram& p) { return p.program().form9().Button4; },
         [](TestProgram& p) { type(*p.program().form9().Edit20, ""); },
         [](TestProgram& p) { return p.program().form9().Button5; }, [](Houses&) { return sampleNom(); },
         [](int nom) { return storedRow("fo9", nom).value("Rtv"); }, 17.0},
        {"the measures list", [](Houses& h) -> kv::Form& { return walkSampleTo(h.p, 7); },
         [](TestProgram& p) { type(*p.program().form12().Edit2, "660"); },
         [](TestProgram& p) { return p.program().form12().Button2; },
         [](TestProgram& p) { type(*p.program().form12().Edit3, ""); },
         [](TestProgram& p) { return p.program().form12().Button6; }, [](Houses&) { return sampleNom(); },
         [](int nom) { return storedRow("fo12", nom).value("Klu"); }, 660.0},
        {"the hot-water window",
         [](Houses& h) -> kv::Form& {
             openInputFor(h.p, "Дом 1", false, true);
             click(*form55().Button3);
             return h.p.program().form59();
         },
         [](TestProgram& p) { type(*p.program().form59().Edit4, "30"); },
         [](TestProgram& p) { return p.program().form59().Button2; },
         [](TestProgram& p) { type(*p.program().form59().Edit17, ""); },
         [](TestProgram& p) { return p.program().form59().Button1; }, [](Houses& h) { return h.one; },
         [](int nom) { return storedRow("gvsd", nom).value("Ked"); }, 30.0},
    };
    for (const Window& w : windows) {
        for (State state : {State::Nothing, State::Typed, State::TypedAfterCalculation, State::RefusedCalculation}) {
            const std::vector<kv::Answer> answers = state == State::Nothing
                                                        ? std::vector<kv::Answer>{kv::Answer::Yes}
                                                        : std::vector<kv::Answer>{kv::Answer::Escape, kv::Answer::No,
                                                                                  kv::Answer::Yes};
            for (Way way : {Way::Click, Way::Exit}) {
                for (kv::Answer a : answers) {
                    SCOPED_TRACE(std::string(w.what) + ", state " + std::to_string(int(state)) + ", " + wayName(way)
                                 + ", " + answerName(a));
                    Houses h;
                    TestProgram& p = h.p;
                    kv::Form& window = w.open(h);
                    ASSERT_TRUE(window.visible()) << joined(p).toStdString();
                    const int nom = w.object(h);
                    const QVariant before = w.stored(nom);
                    if (state != State::Nothing)
                        w.typeIt(p);
                    if (state == State::TypedAfterCalculation)
                        click(*w.calculate(p));
                    if (state == State::RefusedCalculation) {
                        w.breakIt(p);
                        p.messages().clear();
                        click(*w.calculate(p));
                        ASSERT_FALSE(p.messages().empty()) << "the calculation was not refused";
                    }
                    p.messages().clear();

                    if (state == State::Nothing) {
                        if (way == Way::Click)
                            goThrough(p, Door::Click);
                        else
                            click(*w.exit(p));
                        for (const QString& t : p.messages().texts())
                            EXPECT_FALSE(t.contains("Подтвердите сохранение")) << t.toStdString();
                        EXPECT_FALSE(p.program().form63().visible());
                        EXPECT_FALSE(window.visible());
                        EXPECT_EQ(w.stored(nom), before);
                        continue;
                    }
                    const bool dispatcher = way == Way::Exit && &window != &p.program().form59()
                                            && state != State::RefusedCalculation;
                    leave(p, way, w.exit(p), a);
                    for (const QString& t : p.messages().texts())
                        EXPECT_FALSE(t.contains(kNotANumber)) << t.toStdString();
                    if (!dispatcher) {
                        EXPECT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
                        ASSERT_FALSE(p.messages().texts().isEmpty());
                        EXPECT_TRUE(p.messages().texts().first().contains("Подтвердите сохранение"))
                            << joined(p).toStdString();
                    }
                    const bool cannotBeStored = state == State::RefusedCalculation && a == kv::Answer::Yes;
                    if (a == kv::Answer::Escape || cannotBeStored) {
                        EXPECT_TRUE(window.visible()) << joined(p).toStdString();
                        EXPECT_EQ(DM->mainNom->asInteger(), nom);
                        if (cannotBeStored) {
                            // Said why, naming the field; nothing is stored.
                            ASSERT_GE(p.messages().texts().size(), 2);
                            EXPECT_TRUE(p.messages().texts()[1].contains("«")) << joined(p).toStdString();
                        } else {
                            EXPECT_EQ(w.stored(nom), before);
                        }
                        // Its "Выход" still leaves it.
                        p.messages().clear();
                        leave(p, Way::Exit, w.exit(p), kv::Answer::No);
                        EXPECT_FALSE(window.visible()) << joined(p).toStdString();
                        continue;
                    }
                    EXPECT_FALSE(window.visible()) << joined(p).toStdString();
                    if (a == kv::Answer::Yes)
                        EXPECT_DOUBLE_EQ(w.stored(nom).toDouble(), w.typed.toDouble()) << joined(p).toStdString();
                    else
                        EXPECT_EQ(w.stored(nom), before);
                }
            }
        }
    }
}

// What was typed in a step stays across "Назад" and "Далее", the navigator's
// "Перейти к форме" and "Расчет здания", until it is stored: the insulation step's
// glazing resistance 0,7 and the measures list's people, hours and ticked measures.
TEST(LeavingDoors, WhatWasTypedInAStepStaysWhereverTheChainIsWalked)
{
    TestProgram p;
    Program& prog = p.program();
    TForm11& insulation = prog.form11();
    walkSampleTo(p, 6);
    const QString stored = insulation.Edit2->text();
    ASSERT_NE(stored, "0,7");
    type(*insulation.Edit2, "0,7");

    click(*insulation.Button6); // "Назад"
    ASSERT_TRUE(prog.form9().visible());
    click(*prog.form9().Button6); // "Далее"
    ASSERT_TRUE(insulation.visible()) << joined(p).toStdString();
    EXPECT_EQ(insulation.Edit2->text(), "0,7");

    click(*p.form1().N26); // "Перейти к форме"
    ASSERT_TRUE(prog.form51().visible());
    choose(*prog.form51().ListBox1, prog.form51().ListBox1->item(6));
    ASSERT_TRUE(insulation.visible()) << joined(p).toStdString();
    EXPECT_EQ(insulation.Edit2->text(), "0,7");

    click(*p.form1().N10); // "Расчет здания", then "Далее" ×6
    const std::vector<std::pair<kv::Form*, kv::Button*>> chain{
        {&prog.form2(), prog.form2().Button4}, {&prog.form4(), prog.form4().Button4},
        {&prog.form6(), prog.form6().Button1}, {&prog.form5(), prog.form5().Button3},
        {&prog.form7(), prog.form7().Button3}, {&prog.form9(), prog.form9().Button6}};
    for (const auto& [window, next] : chain) {
        ASSERT_TRUE(window->visible()) << window->name().toStdString() << ": " << joined(p).toStdString();
        click(*next);
    }
    ASSERT_TRUE(insulation.visible());
    EXPECT_EQ(insulation.Edit2->text(), "0,7");

    // On to the measures list: people, hours and measures 1 and 2, calculated.
    click(*insulation.Button5); // "Расчет" with 0,7
    click(*insulation.Button1);
    TForm12& list = prog.form12();
    ASSERT_TRUE(list.visible()) << joined(p).toStdString();
    type(*list.Edit2, "660");
    type(*list.Edit3, "1500");
    if (!list.CheckBox1->checked()) {
        EXPECT_TRUE(list.CheckBox1->userClick());
    }
    if (!list.CheckBox8->checked()) {
        EXPECT_TRUE(list.CheckBox8->userClick());
    }
    click(*list.Button2);
    click(*list.Button5); // "Назад"
    ASSERT_TRUE(insulation.visible());
    EXPECT_EQ(insulation.Edit2->text(), "0,7");
    p.messages().clear();
    click(*insulation.Button1); // "Далее"
    ASSERT_TRUE(list.visible()) << joined(p).toStdString();
    EXPECT_EQ(list.Edit2->text(), "660");
    EXPECT_EQ(list.Edit3->text(), "1500");
    EXPECT_TRUE(list.CheckBox1->checked());
    EXPECT_TRUE(list.CheckBox8->checked());

    // "Выход" stores all of it for the object.
    const int nom = sampleNom();
    click(*list.Button6);
    answerDispatcher(p, kv::Answer::Yes);
    EXPECT_DOUBLE_EQ(storedRow("fo12", nom).value("Klu").toDouble(), 660);
    EXPECT_DOUBLE_EQ(storedRow("fo12", nom).value("Rac").toDouble(), 1500);
    EXPECT_EQ(storedRow("fo12", nom).value("Ch1").toInt(), 1);
    EXPECT_EQ(storedRow("fo12", nom).value("Ch8").toInt(), 1);
    EXPECT_DOUBLE_EQ(storedRow("fo11", nom).value("Sno").toDouble(), 0.7);
}

// A question answered "НЕТ" drops what was typed: the next walk shows the stored rows.
TEST(LeavingDoors, WhatWasTypedIsDroppedOnlyByTheAnswerThatDropsIt)
{
    TestProgram p;
    Program& prog = p.program();
    TForm11& insulation = prog.form11();
    walkSampleTo(p, 6);
    const QString stored = insulation.Edit2->text();
    type(*insulation.Edit2, "0,7");
    click(*insulation.Button2); // "Выход"
    answerDispatcher(p, kv::Answer::No);
    EXPECT_FALSE(insulation.visible());
    walkSampleTo(p, 6);
    EXPECT_EQ(insulation.Edit2->text(), stored);
}

// Ending the program is a door: the main window's "Выход" and its close icon ask
// about a load typed in the input window; Escape keeps the program running, "Нет"
// ends it without storing, "Да" stores it for the object and ends it.
TEST(LeavingDoors, EndingTheProgramAsksAboutWhatWasTyped)
{
    const std::vector<std::pair<const char*, std::function<void(TestProgram&)>>> ends{
        {"Выход", [](TestProgram& p) { click(*p.form1().N7); }},
        {"the close icon", [](TestProgram& p) { EXPECT_TRUE(p.form1().userClose()); }},
    };
    for (const auto& [how, end] : ends) {
        for (kv::Answer a : {kv::Answer::Escape, kv::Answer::No, kv::Answer::Yes}) {
            SCOPED_TRACE(std::string(how) + ", " + answerName(a));
            Houses h;
            TestProgram& p = h.p;
            openInputFor(p, "Дом 1", false, true);
            const QVariantMap before = storedRow("fo0g", h.one);
            type(*form55().Edit63, "0,2");
            p.messages().clear();
            p.messages().answer(a);
            end(p);
            EXPECT_EQ(p.messages().pendingAnswers(), 0) << "no question was asked";
            ASSERT_FALSE(p.messages().texts().isEmpty());
            EXPECT_TRUE(p.messages().texts().first().endsWith("объекта «Дом 1»")) << joined(p).toStdString();
            EXPECT_EQ(p.form1().visible(), a == kv::Answer::Escape);
            if (a == kv::Answer::Escape) {
                EXPECT_TRUE(form55().visible());
                EXPECT_EQ(form55().Edit63->text(), "0,2");
            }
            if (a == kv::Answer::Yes)
                EXPECT_DOUBLE_EQ(storedRow("fo0g", h.one).value("Rm").toDouble(), 0.2);
            else
                EXPECT_EQ(storedRow("fo0g", h.one), before);
        }
    }
}

// The heating analysis sets the months outside the period to 0 itself: that is not
// typed, and no door asks about it.
TEST(LeavingDoors, MonthsTheAnalysisSetsToZeroAreNotAskedAbout)
{
    Houses h;
    TestProgram& p = h.p;
    openInput(p);
    TForm55& f = form55();
    const QStringList consumption{"31", "26", "22", "12", "0", "0", "13", "21", "28"};
    const auto fields = f.consumptionFields();
    for (int i = 0; i < 9; ++i)
        type(*fields[size_t(i)], consumption[i]);
    click(*f.Button4); // what was typed is saved: "Сохранить", "ДА"
    ASSERT_TRUE(form60().visible());
    click(*form60().Button1);
    ASSERT_FALSE(f.unsaved(TForm55::Group::Heating)) << joined(p).toStdString();
    click(*f.Button7);
    ASSERT_TRUE(form57().visible());
    const QStringList temperatures = texts(f.temperatureFields());
    click(*form57().Button1); // "Расчет": the months without consumption get 0 °C
    ASSERT_NE(texts(f.temperatureFields()), temperatures) << "the analysis set no month to 0";
    p.messages().clear();
    goThrough(p, Door::Click);
    for (const QString& t : p.messages().texts())
        EXPECT_FALSE(t.contains("Подтвердите сохранение")) << t.toStdString();
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(form57().visible());
}

