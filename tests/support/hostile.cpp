/*
 * Puts a window through hostile input and returns a list of fault texts. runHostile pastes each
 * hostile value into each field, runs each action on it (the window's buttons first, then its
 * extra actions) after reopening the window, and inspects the recorded messages, the shown fields
 * and labels, and snapshots of the given tables. isRefusal and isLimitRefusal recognise refusals
 * by fixed wording, and tableRows turns a table into one text line per row so snapshots compare.
 */
#include "tests/support/hostile.h"

#include "platform/text/program_error.h"
#include "tests/support/harness.h"

#include <QRegularExpression>

namespace kvtest {

bool isRefusal(const QString& message)
{
    // Any one phrase anywhere in the message makes it a refusal.
    static const QStringList words{QStringLiteral("не корректно"), QStringLiteral("не является правильным"),
                                   QStringLiteral("не является конечным числом"), QStringLiteral("Не заполнено поле"),
                                   QStringLiteral(", а оно ")};
    for (const QString& w : words)
        if (message.contains(w))
            return true;
    return false;
}

bool isLimitRefusal(const QString& message, const QString& caption, const QString& typed)
{
    // Both forms begin with the caption and the typed text: caption Площадь and typed 1e999 give
    // "Поле «Площадь» — 1e999, а оно "; the rest is not checked.
    return message.startsWith(QStringLiteral("Поле «%1» — %2, а оно ").arg(caption, typed))
        || message.startsWith(QStringLiteral("Поле «%1» — %2: число меньше 1E-307 по модулю, а оно ").arg(caption, typed));
}

QStringList tableRows(kv::Table& table)
{
    QStringList rows;
    kv::Query q(table.database());
    q.addSql(QStringLiteral("select * from ") + table.name());
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.columns().size(); ++c)
            cells << q.value(c).toString();
        // Cells are joined with '|' after conversion to text, so two snapshots compare as lists of
        // strings.
        rows << cells.join(QLatin1Char('|'));
    }
    q.close();
    return rows;
}

namespace {

// "INF", "-INF" or "NAN" as number text would show them; a pasted "inf" or "nan"
// is the user's own text.
bool showsNonFinite(const QString& text)
{
    // Word boundaries keep INFO or NANO from matching while -INF still does; the match is
    // case-sensitive, so lower-case inf is left alone.
    static const QRegularExpression re(QStringLiteral("\\b(INF|NAN)\\b"));
    return re.match(text).hasMatch();
}

// A message naming a field by a control's name ("«Edit8»"), which the user never sees.
bool namesControl(const QString& text)
{
    // Latin letters then digits inside the quotes: «Edit8» matches, a Cyrillic caption does not.
    static const QRegularExpression re(QStringLiteral("«[A-Za-z]+[0-9]+»"));
    return re.match(text).hasMatch();
}

QString shortened(const QString& value)
{
    // A 25-character value shows as <25 characters>; one of 20 or fewer is quoted whole.
    return value.size() > 20 ? QStringLiteral("<%1 characters>").arg(value.size()) : QStringLiteral("'%1'").arg(value);
}

} // namespace

QStringList runHostile(const HostileWindow& w, kv::RecordingSink& messages)
{
    QStringList faults;
    auto reopen = [&](const QString& after) {
        try {
            w.open();
        } catch (const ProgramError& e) {
            faults << QStringLiteral("%1: the window does not open: %2").arg(after, e.message());
        }
        if (!w.form->visible())
            faults << QStringLiteral("%1: the window is not shown").arg(after);
    };
    std::vector<std::pair<QString, std::function<void()>>> actions;
    for (kv::Button* b : w.buttons)
        actions.emplace_back(b->name(), [b] { click(*b); });
    actions.insert(actions.end(), w.actions.begin(), w.actions.end());
    auto otherFields = [&](const kv::Edit* pasted) {
        QStringList texts;
        for (kv::Component* c : w.form->components())
            if (auto* e = dynamic_cast<kv::Edit*>(c); e && e != pasted)
                texts << e->name() + QLatin1Char('=') + e->text();
        return texts;
    };
    for (kv::Edit* field : w.fields) {
        for (const QString& value : hostileValues()) {
            for (std::size_t a = 0; a < actions.size(); ++a) {
                const QString what = QStringLiteral("%1 = %2, %3").arg(field->name(), shortened(value), actions[a].first);
                reopen(QStringLiteral("before ") + what);
                // Buttons were added to actions first, so an index below their count is that
                // button; extra actions have no button and are always tried.
                kv::Button* button = a < w.buttons.size() ? w.buttons[a] : nullptr;
                // Hidden or read-only fields and hidden or disabled buttons are skipped, as a user
                // could not use them; the window was reopened anyway.
                if (!field->visible() || field->readOnly() || (button && (!button->visible() || !button->enabled())))
                    continue;
                std::vector<QStringList> before;
                for (kv::Table* t : w.tables)
                    before.push_back(tableRows(*t));
                messages.clear();
                paste(*field, value);
                // Taken after the paste, so only the action's changes count and the pasted field
                // is left out.
                const QStringList fieldsBefore = otherFields(field);
                actions[a].second();
                bool refusal = false;
                for (const QString& m : messages.texts()) {
                    refusal = refusal || isRefusal(m);
                    if (showsNonFinite(m))
                        faults << what + QStringLiteral(": the message quotes a non-finite number: ") + m;
                    if (namesControl(m))
                        faults << what + QStringLiteral(": the message names a control: ") + m;
                    if (m.size() > 300)
                        faults << what + QStringLiteral(": a message of %1 characters").arg(m.size());
                }
                for (kv::Component* c : w.form->components()) {
                    QString shown;
                    // The pasted field is skipped because it holds the user's own text.
                    if (auto* e = dynamic_cast<kv::Edit*>(c); e && e != field)
                        shown = e->text();
                    else if (auto* l = dynamic_cast<kv::Label*>(c))
                        shown = l->caption();
                    if (showsNonFinite(shown))
                        faults << what + QStringLiteral(": %1 shows '%2'").arg(c->name(), shown);
                }
                // Tables are compared only when a message refused the value; a refusal must leave
                // every table as it was.
                if (refusal) {
                    for (std::size_t i = 0; i < w.tables.size(); ++i)
                        if (tableRows(*w.tables[i]) != before[i])
                            faults << what + QStringLiteral(": refused (%1), yet table %2 changed")
                                                 .arg(messages.texts().join(QStringLiteral(" / ")).left(200),
                                                      w.tables[i]->name());
                }
                // Any error that stopped the action counts here, not only a refused value.
                if (w.fieldsKept && (refusal || refused(messages)) && otherFields(field) != fieldsBefore)
                    faults << what + QStringLiteral(": stopped (%1), yet fields changed")
                                         .arg(messages.texts().join(QStringLiteral(" / ")).left(200));
            }
        }
    }
    // A last reopen checks that the window still opens after every case.
    reopen(QStringLiteral("after every case"));
    return faults;
}

} // namespace kvtest
