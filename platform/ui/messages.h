#pragma once
// Message boxes and questions go through one sink. The program shows them as
// dialogs; tests install a recording sink that keeps every text and answers
// questions from a script. "\r" in a text is a line break.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QMessageBox;

namespace kv {

// The buttons of a question and the answer the user gave. A question that offers
// Escape shows it as its own button, "Отмена" ("back, nothing chosen"), which Escape
// and the close box press too; without it they give the box's own way out ("Нет" of a
// yes-or-no question), as a plain message box does.
enum class Answer : unsigned { None = 0, Yes = 1, No = 2, Ok = 4, Cancel = 8, Escape = 16 };
using Buttons = unsigned;
constexpr Buttons operator|(Answer a, Answer b) { return unsigned(a) | unsigned(b); }
constexpr Buttons operator|(Buttons a, Answer b) { return a | unsigned(b); }
constexpr bool hasButton(Buttons set, Answer a) { return (set & unsigned(a)) != 0; }

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const QString& text) = 0;          // plain message box, OK
    virtual Answer ask(const QString& text, Buttons buttons) = 0; // question, returns the button pressed
    virtual void error(const QString& text) = 0;                 // error box (a stopped handler)
};

// The sink in use: the dialogs, or the recording sink while a test installed one.
MessageSink& messages();

// "\r", "\r\n" and "\n" as line breaks of one text.
QString messageLines(const QString& text);

// Thrown by the recording sink when a question comes that the test did not
// script an answer for (or scripted one the question does not offer). The handler
// dispatcher never catches it, so the test fails where the question was asked.
class UnexpectedQuestion : public std::logic_error {
public:
    explicit UnexpectedQuestion(const QString& what) : std::logic_error(what.toStdString()) {}
};

enum class MessageKind { Message, Question, Error };

struct ShownMessage {
    MessageKind kind = MessageKind::Message;
    QString text;
    Buttons buttons = 0;
    Answer answer = Answer::None;
};

class RecordingSink : public MessageSink {
public:
    void showMessage(const QString& text) override;
    Answer ask(const QString& text, Buttons buttons) override;
    void error(const QString& text) override;

    // Scripts the answer of the next question (answers are used in order).
    void answer(Answer a) { answers_.push_back(a); }
    int pendingAnswers() const { return int(answers_.size()); }
    // Answers the questions no scripted answer is left for (unset: such a question
    // fails the test): a test that walks doors it does not choose one by one.
    void answerOthersBy(std::function<Answer(const QString& text, Buttons buttons)> answerer)
    {
        answerer_ = std::move(answerer);
    }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    QStringList texts() const; // every text in order, whatever its kind
    QString last() const;      // the last text, "" when none
    bool empty() const { return shown_.empty(); }
    void clear();

private:
    std::vector<ShownMessage> shown_;
    std::deque<Answer> answers_;
    std::function<Answer(const QString&, Buttons)> answerer_;
};

// Installs a fresh recording sink (replacing a previous one) and returns it.
RecordingSink& installTestSink();
void removeTestSink();
RecordingSink* testSink(); // nullptr when the dialogs are in use

// Installs a recording sink for its lifetime and restores what was there before.
class TestSinkGuard {
public:
    TestSinkGuard();
    ~TestSinkGuard();
    TestSinkGuard(const TestSinkGuard&) = delete;
    TestSinkGuard& operator=(const TestSinkGuard&) = delete;
    RecordingSink& sink() { return *sink_; }
    RecordingSink* operator->() { return sink_; }

private:
    RecordingSink* sink_;
    RecordingSink* previous_;
};

// The answers a question shows, in the order it shows them, with their captions:
// "Да", "Нет", "OK", then the way back, "Отмена" (Answer::Cancel, or Answer::Escape
// where no Cancel is offered). The question box and the program's own question
// windows lay out their buttons from this one list, so that the same question has
// one form wherever it is asked.
struct QuestionAnswer {
    Answer answer;
    QString caption;
};
std::vector<QuestionAnswer> questionAnswers(Buttons buttons);
// The answer Escape and the close box give: Escape, else Cancel, else "Нет", else OK.
Answer wayBack(Buttons buttons);

// The box of a question as the dialogs show it, not yet shown, and the answer its
// closing gave (the button clicked; Escape and the close box as told by Answer).
std::unique_ptr<QMessageBox> questionBox(const QString& text, Buttons buttons);
Answer answerOf(QMessageBox& box, Buttons buttons);

// Title of the program's message boxes (the product title).
void setMessageTitle(const QString& title);
// Widens a message box so that its frame shows the whole title.
void fitMessageBoxTitle(QMessageBox& box);

} // namespace kv
