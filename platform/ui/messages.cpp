#include "platform/ui/messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <memory>

namespace kv {

namespace {

QString& title()
{
    static QString t;
    return t;
}

QString boxTitle()
{
    if (!title().isEmpty())
        return title();
    return QCoreApplication::applicationName();
}

// Without a display nobody could press a button: a box would hang the run.
bool headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen")
        || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr;
}

class DialogSink : public MessageSink {
public:
    void showMessage(const QString& text) override { box(QMessageBox::NoIcon, text); }
    void error(const QString& text) override { box(QMessageBox::Critical, text); }

    Answer ask(const QString& text, Buttons buttons) override
    {
        if (headless())
            throw UnexpectedQuestion("question without a display: " + text);
        QMessageBox mb(QMessageBox::Question, boxTitle(), messageLines(text));
        struct B { Answer a; QMessageBox::StandardButton sb; const char* caption; };
        const B all[] = {{Answer::Yes, QMessageBox::Yes, "Да"},
                         {Answer::No, QMessageBox::No, "Нет"},
                         {Answer::Ok, QMessageBox::Ok, "OK"},
                         {Answer::Cancel, QMessageBox::Cancel, "Отмена"}};
        for (const B& b : all)
            if (hasButton(buttons, b.a))
                mb.addButton(b.sb)->setText(QString::fromUtf8(b.caption));
        const int r = mb.exec();
        for (const B& b : all)
            if (r == b.sb)
                return b.a;
        return hasButton(buttons, Answer::Cancel) ? Answer::Cancel
             : hasButton(buttons, Answer::No)     ? Answer::No
                                                  : Answer::Ok;
    }

private:
    static void box(QMessageBox::Icon icon, const QString& text)
    {
        if (headless()) {
            std::fprintf(stderr, "%s\n", messageLines(text).toLocal8Bit().constData());
            return;
        }
        QMessageBox mb(icon, boxTitle(), messageLines(text), QMessageBox::Ok);
        mb.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        mb.exec();
    }
};

DialogSink& dialogSink()
{
    static DialogSink s;
    return s;
}

RecordingSink*& current()
{
    static RecordingSink* s = nullptr;
    return s;
}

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
    case Answer::None: break;
    }
    return "None";
}

} // namespace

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
    shown_.push_back({MessageKind::Message, text, unsigned(Answer::Ok), Answer::Ok});
}

void RecordingSink::error(const QString& text)
{
    shown_.push_back({MessageKind::Error, text, unsigned(Answer::Ok), Answer::Ok});
}

Answer RecordingSink::ask(const QString& text, Buttons buttons)
{
    if (answers_.empty())
        throw UnexpectedQuestion("unexpected question: " + text);
    const Answer a = answers_.front();
    answers_.pop_front();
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

void RecordingSink::clear()
{
    shown_.clear();
    answers_.clear();
}

RecordingSink& installTestSink()
{
    installed() = std::make_unique<RecordingSink>();
    current() = installed().get();
    return *installed();
}

void removeTestSink()
{
    current() = nullptr;
    installed().reset();
}

RecordingSink* testSink() { return current(); }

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
