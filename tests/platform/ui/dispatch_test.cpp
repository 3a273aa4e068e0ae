// The handler dispatcher and the message sink.
#include "ui_test.h"

#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "platform/ui/pending.h"
#include "platform/ui/unsaved.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace kv;

namespace {

class Window : public Form {
public:
    Window() : Form("Form4")
    {
        Edit1 = new Edit(this, "Edit1");
        Label1 = new Label(this, "Label1");
        Button1 = new Button(this, "Button1", "Расчет");
        Button2 = new Button(this, "Button2", "Сохр др.");
        Button2->hide(); // an internal command, run by other handlers
    }
    Edit* Edit1;
    Label* Label1;
    Button* Button1;
    Button* Button2;
};

class Dispatch : public kvtest::UiTest {
protected:
    Dispatch() { w.show(); }
    Window w;
};

TEST_F(Dispatch, AnErrorStopsTheHandlerAndIsShownWhatWasDoneStays)
{
    w.Button1->OnClick = [this] {
        w.Label1->setCaption("начато");
        throw ProgramError("Расчет не возможен\rВведены не все данные");
        w.Label1->setCaption("закончено"); // never reached
    };
    EXPECT_TRUE(w.Button1->userClick());
    EXPECT_EQ(w.Label1->caption(), "начато");
    ASSERT_EQ(sink().shown().size(), 1u);
    EXPECT_EQ(sink().shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(sink().last(), "Расчет не возможен\rВведены не все данные");
}

TEST_F(Dispatch, AnErrorInAHandlerCalledByAnotherStopsTheCallerToo)
{
    // The caller sets an edit from code; the edit's change handler stops with an error.
    w.Edit1->OnChange = [] { throw ProgramError("'abc' не является правильным числом"); };
    int afterSet = 0;
    w.Button1->OnClick = [&] {
        w.Edit1->setText("abc");
        ++afterSet;
    };
    w.Button2->OnClick = [&] { w.Edit1->setText("x"); };
    w.Button1->userClick();
    EXPECT_EQ(afterSet, 0);
    EXPECT_EQ(w.Edit1->text(), "abc"); // the text was set before its handler stopped
    EXPECT_EQ(sink().texts(), QStringList{"'abc' не является правильным числом"});

    // A hidden button's handler run from code passes its error up as well.
    EXPECT_THROW(w.Button2->OnClick(), ProgramError);
}

TEST_F(Dispatch, RunUserActionReportsWhetherTheActionCompleted)
{
    EXPECT_TRUE(runUserAction([] {}));
    EXPECT_FALSE(runUserAction([] { throw ProgramError("Ошибка"); }));
    EXPECT_FALSE(runUserAction([] { throw std::runtime_error("disk full"); }));
    EXPECT_EQ(sink().texts(), (QStringList{"Ошибка", "disk full"}));
    int depthInside = -1;
    runUserAction([&] { depthInside = userActionDepth(); });
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(userActionDepth(), 0);
}

TEST_F(Dispatch, AnErrorWhileTypingLeavesTheTypedText)
{
    w.Edit1->OnChange = [this] {
        if (w.Edit1->text() == "12")
            throw ProgramError("Температура введена не корректно");
    };
    w.Edit1->typeText("123");
    EXPECT_EQ(w.Edit1->text(), "123");
    EXPECT_EQ(sink().texts(), QStringList{"Температура введена не корректно"});
}

// A pasted text the change handler refuses is taken out again: the field shows what
// it held before, so only the paste says the refusal, not every later reading.
TEST_F(Dispatch, AnErrorOnAPastePutsThePreviousTextBack)
{
    int runs = 0;
    w.Edit1->OnChange = [&] {
        ++runs;
        if (w.Edit1->text().startsWith('-'))
            throw ProgramError("Значение поля «Нагрузка» задано не корректно");
    };
    w.Edit1->setText("0,25");
    runs = 0;
    EXPECT_TRUE(w.Edit1->userPaste("-62,5"));
    EXPECT_EQ(w.Edit1->text(), "0,25");
    EXPECT_EQ(runs, 1); // the previous text is put back without running the handler again
    EXPECT_EQ(sink().texts(), QStringList{"Значение поля «Нагрузка» задано не корректно"});

    // An accepted paste stays.
    EXPECT_TRUE(w.Edit1->userPaste("0,5"));
    EXPECT_EQ(w.Edit1->text(), "0,5");
    EXPECT_EQ(sink().texts().size(), 1);
}

TEST_F(Dispatch, AChangeHandlerMaySetItsOwnFieldAgain)
{
    // Cutting the text to two characters runs the handler once more, with the cut text.
    QStringList seen;
    w.Edit1->OnChange = [&] {
        seen << w.Edit1->text();
        if (w.Edit1->text().size() > 2)
            w.Edit1->setText(w.Edit1->text().left(2));
    };
    w.Edit1->setText("22,5");
    EXPECT_EQ(seen, (QStringList{"22,5", "22"}));
    EXPECT_EQ(w.Edit1->text(), "22");
}

// ---- The message sink ---------------------------------------------------------------------

class Sink : public kvtest::UiTest {};

TEST_F(Sink, RecordsEveryTextInOrder)
{
    messages().showMessage("объект сохранен");
    messages().error("Ошибка");
    EXPECT_EQ(sink().texts(), (QStringList{"объект сохранен", "Ошибка"}));
    EXPECT_EQ(sink().shown()[0].kind, MessageKind::Message);
    EXPECT_EQ(sink().shown()[1].kind, MessageKind::Error);
    sink().clear();
    EXPECT_TRUE(sink().empty());
    EXPECT_EQ(sink().last(), "");
}

TEST_F(Sink, AnswersQuestionsFromTheScript)
{
    sink().answer(Answer::No);
    sink().answer(Answer::Yes);
    EXPECT_EQ(messages().ask("Удалить объект?", Answer::Yes | Answer::No), Answer::No);
    EXPECT_EQ(messages().ask("Сохранить?", Answer::Yes | Answer::No | Answer::Cancel), Answer::Yes);
    EXPECT_EQ(sink().pendingAnswers(), 0);
    ASSERT_EQ(sink().shown().size(), 2u);
    EXPECT_EQ(sink().shown()[0].kind, MessageKind::Question);
    EXPECT_EQ(sink().shown()[0].answer, Answer::No);
}

TEST_F(Sink, AnUnexpectedQuestionFailsLoudlyEvenInsideAUserAction)
{
    EXPECT_THROW(messages().ask("Удалить?", Answer::Yes | Answer::No), UnexpectedQuestion);
    sink().answer(Answer::Cancel);
    EXPECT_THROW(messages().ask("Удалить?", Answer::Yes | Answer::No), UnexpectedQuestion);

    Form f("Form18");
    auto* b = new Button(&f, "Button2", "ДА");
    b->OnClick = [] { messages().ask("Подтвердить удаление", Answer::Yes | Answer::No); };
    f.show();
    EXPECT_THROW(b->userClick(), UnexpectedQuestion);
}

// The real question box: Escape and the close box give "back" where the question
// offers it, and the box's own way out ("Нет") where it does not; the buttons give
// their answers. A question about losing data shows its three answers, in one order.
TEST_F(Sink, EscapeOnTheQuestionBoxIsTheWayBackWhereOffered)
{
    const auto answerTo = [](Buttons buttons, const std::function<void(QMessageBox&)>& act) {
        const std::unique_ptr<QMessageBox> box = questionBox("Сохранить?", buttons);
        QTimer::singleShot(0, box.get(), [&box, &act] { act(*box); });
        box->exec();
        return answerOf(*box, buttons);
    };
    const auto escape = [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); };
    const auto closeBox = [](QMessageBox& b) { b.close(); };
    const auto press = [](const char* caption) {
        return [caption](QMessageBox& b) {
            for (QAbstractButton* button : b.buttons())
                if (button->text() == QString::fromUtf8(caption))
                    button->click();
        };
    };
    const Buttons withBack = Answer::Yes | Answer::No | Answer::Escape;
    EXPECT_EQ(answerTo(withBack, escape), Answer::Escape);
    EXPECT_EQ(answerTo(withBack, closeBox), Answer::Escape);
    EXPECT_EQ(answerTo(withBack, press("Да")), Answer::Yes);
    EXPECT_EQ(answerTo(withBack, press("Нет")), Answer::No);
    EXPECT_EQ(answerTo(withBack, press("Отмена")), Answer::Escape);
    EXPECT_EQ(answerTo(Answer::Yes | Answer::No, escape), Answer::No);
    EXPECT_EQ(answerTo(Answer::Yes | Answer::No, press("Да")), Answer::Yes);
    EXPECT_EQ(answerTo(Answer::Yes | Answer::No | Answer::Cancel, escape), Answer::Cancel);

    // The way back is a button of its own: "Да", "Нет", "Отмена", left to right.
    const std::unique_ptr<QMessageBox> box = questionBox("Сохранить?", withBack);
    box->show();
    QCoreApplication::processEvents();
    std::vector<QAbstractButton*> shown;
    for (QAbstractButton* b : box->buttons())
        if (b->isVisible())
            shown.push_back(b);
    std::sort(shown.begin(), shown.end(), [box = box.get()](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    QStringList captions;
    for (QAbstractButton* b : shown)
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"Да", "Нет", "Отмена"}));
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), shown.empty() ? nullptr : shown.front());
}

// "Выход" of a window with typed data: "Да" saves, "Нет" leaves, Escape stays; a
// script that answers Escape where it is not offered fails the test.
TEST_F(Sink, LeavingAsksAndEscapeStays)
{
    int saves = 0;
    const auto save = [&saves] {
        ++saves;
        return true;
    };
    EXPECT_TRUE(mayLeave({}, save));
    EXPECT_TRUE(sink().empty());
    sink().answer(Answer::Escape);
    EXPECT_FALSE(mayLeave({"отопление"}, save));
    sink().answer(Answer::No);
    EXPECT_TRUE(mayLeave({"отопление"}, save));
    EXPECT_EQ(saves, 0);
    sink().answer(Answer::Yes);
    EXPECT_TRUE(mayLeave({"отопление"}, save));
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(sink().shown().size(), 3u);
    EXPECT_EQ(sink().shown()[0].text, unsavedDataQuestion({"отопление"}));
    EXPECT_EQ(sink().shown()[0].answer, Answer::Escape);

    sink().answer(Answer::Escape);
    EXPECT_THROW(messages().ask("Удалить?", Answer::Yes | Answer::No), UnexpectedQuestion);
}

TEST_F(Sink, GuardsRestoreTheSinkBefore)
{
    RecordingSink* outer = testSink();
    ASSERT_EQ(outer, &sink());
    {
        TestSinkGuard inner;
        messages().showMessage("внутри");
        EXPECT_EQ(inner->texts(), QStringList{"внутри"});
    }
    EXPECT_EQ(testSink(), outer);
    EXPECT_TRUE(sink().empty());
}

// The held writes: a non-finite result refuses the action before any field shows a
// text, and only apply() changes the fields.
TEST_F(Dispatch, PendingTextsChangeNothingUntilEveryResultIsChecked)
{
    w.Edit1->setText("5");
    w.Label1->setCaption("было");
    double divisor = 0;
    w.Button1->OnClick = [this, &divisor] {
        PendingTexts out;
        out.set(*w.Label1, QStringLiteral("стало"));
        out.set(*w.Edit1, 1.0 / divisor); // infinite for 0: refused here
        out.apply();
    };
    EXPECT_TRUE(w.Button1->userClick());
    EXPECT_EQ(w.Edit1->text(), "5");
    EXPECT_EQ(w.Label1->caption(), "было");
    EXPECT_EQ(sink().texts(), QStringList{notFiniteMessage()});
    divisor = 4;
    sink().clear();
    EXPECT_TRUE(w.Button1->userClick());
    EXPECT_EQ(w.Edit1->text(), "0,25");
    EXPECT_EQ(w.Label1->caption(), "стало");
    EXPECT_TRUE(sink().empty());
}

// A refusal names a field by what the user sees beside it, never by the control's
// name: its own caption, the label made just before it, the label of its row, or the
// window's caption.
TEST(CaptionOf, NamesAFieldByWhatStandsBesideItNeverByItsName)
{
    kvtest::qtApp();
    Form f("Form4");
    f.setCaption(QStringLiteral("Окно расчета"));
    auto* lonely = new Edit(&f, "Edit1");
    auto label = [&f](const char* name, const char* text, int y) {
        auto* l = new Label(&f, name, QString::fromUtf8(text));
        l->setBounds(10, y, 150, 20);
    };
    label("Label1", "Температура", 10);
    label("Label2", "Влажность", 40);
    auto* first = new Edit(&f, "Edit2"); // the label before it names it
    first->setBounds(170, 40, 80, 22);
    auto* second = new Edit(&f, "Edit3"); // no label before it: the label of its row
    second->setBounds(260, 10, 80, 22);
    label("Label4", "Цена, руб.", 100);
    auto* labelled = new Edit(&f, "Edit4");
    labelled->setBounds(170, 100, 80, 22);
    auto* own = new Edit(&f, "Edit5");
    own->setBounds(260, 100, 80, 22);
    own->setInputCaption(QStringLiteral("Кол-во, шт."));
    EXPECT_EQ(captionOf(*lonely), "Окно расчета");
    EXPECT_EQ(captionOf(*first), "Влажность");
    EXPECT_EQ(captionOf(*second), "Температура");
    EXPECT_EQ(captionOf(*labelled), "Цена, руб.");
    EXPECT_EQ(captionOf(*own), "Кол-во, шт.");
}

TEST(MessageLines, CarriageReturnsBreakLines)
{
    EXPECT_EQ(messageLines("Расчет не возможен\rВведены не все данные"), "Расчет не возможен\nВведены не все данные");
    EXPECT_EQ(messageLines("a\r\nb\nc"), "a\nb\nc");
}

} // namespace

namespace {

// The guard the program registers: asked as every user action starts, its undo run
// only when the action ends with an error, before the message is shown, and an
// undo that fails itself hides nothing.
TEST_F(Dispatch, AGuardUndoesWhatARefusedActionBegan)
{
    QStringList log;
    setUserActionGuard([&]() -> std::function<void()> {
        log << "begin";
        return [&] {
            log << QStringLiteral("undo before %1 message(s)").arg(sink().shown().size());
        };
    });
    struct Reset {
        ~Reset() { setUserActionGuard({}); }
    } reset;
    EXPECT_TRUE(runUserAction([] {}));
    EXPECT_FALSE(runUserAction([] { throw ProgramError("Ошибка"); }));
    EXPECT_FALSE(runUserAction([] { throw std::runtime_error("disk full"); }));
    EXPECT_EQ(log, (QStringList{"begin", "begin", "undo before 0 message(s)", "begin", "undo before 1 message(s)"}));

    setUserActionGuard([]() -> std::function<void()> { return [] { throw ProgramError("отмена"); }; });
    EXPECT_FALSE(runUserAction([] { throw ProgramError("Расчет не возможен"); }));
    EXPECT_EQ(sink().last(), "Расчет не возможен");

    setUserActionGuard({});
    log.clear();
    EXPECT_FALSE(runUserAction([] { throw ProgramError("Ошибка"); }));
    EXPECT_TRUE(log.isEmpty());
}

} // namespace
