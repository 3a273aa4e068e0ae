/*
 * Routes the program's messages, errors and questions to whichever sink messages() returns. By
 * default that is a dialog sink. It shows QMessageBox windows, or prints to stderr when no widget
 * display exists. Tests swap in a RecordingSink through installTestSink() or TestSinkGuard; it
 * records each text and answers questions from a queue or a callback. Question boxes get one
 * button per entry of questionAnswers(), each tagged with its Answer. answerOf() reads that tag
 * back after exec(), so a box built by questionBox() must be closed before its answer is read.
 */
#include "platform/ui/messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <memory>

namespace kv {

namespace {

// Function-local static, built on first use; it stays empty until setMessageTitle() is called.
QString& title()
{
    static QString t;
    return t;
}

// An empty title, whether never set or set to "", falls back to the application name.
QString boxTitle()
{
    if (!title().isEmpty())
        return title();
    return QCoreApplication::applicationName();
}

// Without a display nobody could press a button: a box would hang the run.
bool headless()
{
    // The cast fails when the application object is a QCoreApplication or QGuiApplication rather
    // than a QApplication, so no widget could be shown.
    return QGuiApplication::platformName() == QLatin1String("offscreen")
        || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr;
}

class DialogSink : public MessageSink {
public:
    void showMessage(const QString& text) override { box(QMessageBox::NoIcon, text); }
    void error(const QString& text) override { box(QMessageBox::Critical, text); }

    // Without a display a question throws instead of inventing an answer, so the caller never
    // continues on a choice nobody made.
    Answer ask(const QString& text, Buttons buttons) override
    {
        if (headless())
            throw UnexpectedQuestion("question without a display: " + text);
        // The box is owned here and freed once its answer has been read.
        const std::unique_ptr<QMessageBox> mb = questionBox(text, buttons);
        mb->exec();
        return answerOf(*mb, buttons);
    }

private:
    // Plain messages and errors never block in headless runs: their text, with line breaks
    // normalised, goes to stderr in the local 8-bit encoding.
    static void box(QMessageBox::Icon icon, const QString& text)
    {
        if (headless()) {
            std::fprintf(stderr, "%s\n", messageLines(text).toLocal8Bit().constData());
            return;
        }
        QMessageBox mb(icon, boxTitle(), messageLines(text), QMessageBox::Ok);
        mb.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        fitMessageBoxTitle(mb);
        mb.exec();
    }
};

DialogSink& dialogSink()
{
    static DialogSink s;
    return s;
}

// Non-owning pointer to the active recording sink, null while the dialogs are in use. It points
// either into installed() or at a guard's sink.
RecordingSink*& current()
{
    static RecordingSink* s = nullptr;
    return s;
}

// Owns only the sink made by installTestSink(); guards keep their own, so current() can point
// elsewhere.
std::unique_ptr<RecordingSink>& installed()
{
    static std::unique_ptr<RecordingSink> s;
    return s;
}

QString answerName(Answer a)
{
    switch (a) {
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Ok: return "Ok";
    case Answer::Cancel: return "Cancel";
    case Answer::Escape: return "Escape";
    case Answer::None: break;
    }
    return "None";
}

} // namespace

void fitMessageBoxTitle(QMessageBox& box)
{
    // A short message would make the box narrower than its title, which the frame then
    // cuts: the box is made as wide as the title plus the frame's buttons.
    const int need = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle()) + 160;
    // The spacer fills a new bottom row spanning every column; a box whose layout is not a grid is
    // left unchanged.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

namespace {

const char* const kAnswerProperty = "kvAnswer";

} // namespace

// The order is fixed whatever the flags' order; the way back appears at most once. For example
// Yes|No|Escape gives Да, Нет, Отмена(Escape), and Cancel|Escape gives only Отмена(Cancel).
std::vector<QuestionAnswer> questionAnswers(Buttons buttons)
{
    std::vector<QuestionAnswer> out;
    if (hasButton(buttons, Answer::Yes))
        out.push_back({Answer::Yes, QStringLiteral("Да")});
    if (hasButton(buttons, Answer::No))
        out.push_back({Answer::No, QStringLiteral("Нет")});
    if (hasButton(buttons, Answer::Ok))
        out.push_back({Answer::Ok, QStringLiteral("OK")});
    if (hasButton(buttons, Answer::Cancel))
        out.push_back({Answer::Cancel, QStringLiteral("Отмена")});
    else if (hasButton(buttons, Answer::Escape))
        out.push_back({Answer::Escape, QStringLiteral("Отмена")});
    return out;
}

// Examples: Yes|No gives No; Ok alone gives Ok; an empty set also gives Ok.
Answer wayBack(Buttons buttons)
{
    return hasButton(buttons, Answer::Escape) ? Answer::Escape
         : hasButton(buttons, Answer::Cancel) ? Answer::Cancel
         : hasButton(buttons, Answer::No)     ? Answer::No
                                              : Answer::Ok;
}

std::unique_ptr<QMessageBox> questionBox(const QString& text, Buttons buttons)
{
    auto mb = std::make_unique<QMessageBox>(QMessageBox::Question, boxTitle(), messageLines(text));
    // One role for every answer: the box keeps them in the order given, whatever order
    // the desktop's style gives to "yes", "no" and "cancel" buttons.
    const Answer back = wayBack(buttons);
    for (const QuestionAnswer& a : questionAnswers(buttons)) {
        // The property holds the numeric Answer, which answerOf() converts back.
        QPushButton* b = mb->addButton(a.caption, QMessageBox::ActionRole);
        b->setProperty(kAnswerProperty, unsigned(a.answer));
        // The first button added becomes the default, e.g. "Да" for Yes|No.
        if (mb->buttons().size() == 1)
            mb->setDefaultButton(b);
        // Escape and the close box press the way back.
        if (a.answer == back)
            mb->setEscapeButton(b);
    }
    fitMessageBoxTitle(*mb);
    return mb;
}

// A clicked button carrying the property gives its own answer; no clicked button, or one without
// the tag, gives the same answer as the escape button.
Answer answerOf(QMessageBox& box, Buttons buttons)
{
    if (QAbstractButton* clicked = box.clickedButton()) {
        const QVariant a = clicked->property(kAnswerProperty);
        if (a.isValid())
            return Answer(a.toUInt());
    }
    return wayBack(buttons);
}

// "\r\n" is replaced first so it becomes one break: "a\r\nb" gives "a\nb", while replacing "\r"
// first would give "a\n\nb".
QString messageLines(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

MessageSink& messages()
{
    if (RecordingSink* s = current())
        return *s;
    return dialogSink();
}

void setMessageTitle(const QString& t) { title() = t; }

void RecordingSink::showMessage(const QString& text)
{
    // Messages and errors are recorded as if OK was both the only button and the answer.
    shown_.push_back({MessageKind::Message, text, unsigned(Answer::Ok), Answer::Ok});
}

void RecordingSink::error(const QString& text)
{
    shown_.push_back({MessageKind::Error, text, unsigned(Answer::Ok), Answer::Ok});
}

// Scripted answers are used first; the answerer is consulted only once the queue is empty. A
// scripted answer is consumed even when the offered-button check then throws, and a question is
// recorded only after passing that check.
Answer RecordingSink::ask(const QString& text, Buttons buttons)
{
    if (answers_.empty() && !answerer_)
        throw UnexpectedQuestion("unexpected question: " + text);
    Answer a;
    if (answers_.empty()) {
        a = answerer_(text, buttons);
    } else {
        a = answers_.front();
        answers_.pop_front();
    }
    if (!hasButton(buttons, a))
        throw UnexpectedQuestion("scripted answer " + answerName(a) + " is not offered by: " + text);
    shown_.push_back({MessageKind::Question, text, buttons, a});
    return a;
}

QStringList RecordingSink::texts() const
{
    QStringList out;
    for (const ShownMessage& m : shown_)
        out << m.text;
    return out;
}

QString RecordingSink::last() const
{
    return shown_.empty() ? QString() : shown_.back().text;
}

// The answerer set by answerOthersBy() is kept.
void RecordingSink::clear()
{
    shown_.clear();
    answers_.clear();
}

RecordingSink& installTestSink()
{
    // Assigning destroys any previously installed sink before current() is repointed on the next
    // line.
    installed() = std::make_unique<RecordingSink>();
    current() = installed().get();
    return *installed();
}

void removeTestSink()
{
    // current() is cleared before the sink it may point to is destroyed.
    current() = nullptr;
    installed().reset();
}

RecordingSink* testSink() { return current(); }

// previous_ may be null or another guard's sink; nested guards restore correctly when destroyed in
// reverse order of creation.
TestSinkGuard::TestSinkGuard()
    : sink_(new RecordingSink), previous_(current())
{
    current() = sink_;
}

TestSinkGuard::~TestSinkGuard()
{
    current() = previous_;
    delete sink_;
}

} // namespace kv
