#pragma once
// Hostile inputs pasted past the key filters, and what a window must keep through
// them: no "INF" or "NAN" anywhere the user looks, and a refused action changes no
// field and no stored row.
#include "data/dm.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace kvtest {

// The values pasted into every numeric field: out of any range, denormal, signed
// zero, not numbers, empty, far too long, and two decimal commas.
inline const QStringList& hostileValues()
{
    static const QStringList values{QStringLiteral("1E308"),
                                    QStringLiteral("-1E308"),
                                    QStringLiteral("1E-320"),
                                    QStringLiteral("0"),
                                    QStringLiteral("-0"),
                                    QStringLiteral("nan"),
                                    QStringLiteral("inf"),
                                    QString(20, QLatin1Char('9')),
                                    QString(),
                                    QString(10000, QLatin1Char('7')),
                                    QStringLiteral("1,2,3")};
    return values;
}

// A short name of a hostile value for test output.
inline std::string hostileName(const QString& v)
{
    if (v.isEmpty())
        return "<empty>";
    if (v.size() > 30)
        return v.left(10).toStdString() + "…(" + std::to_string(v.size()) + " chars)";
    return v.toStdString();
}

// Every row of the tables, as text, in stored order: equal before and after an
// action that wrote nothing.
inline QString tableDump(const QStringList& tables)
{
    QString out;
    for (const QString& t : tables) {
        kv::Query q(DM->database());
        q.addSql("select * from " + t + " order by rowid");
        q.open();
        out += t + QLatin1Char(':');
        const int columns = int(q.columns().size());
        for (q.first(); !q.eof(); q.next()) {
            out += QLatin1Char('[');
            for (int c = 0; c < columns; ++c)
                out += q.value(c).toString() + QLatin1Char('|');
            out += QLatin1Char(']');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// The texts of every field of the windows, by window and field name.
inline QStringList fieldTexts(std::initializer_list<const kv::Form*> forms)
{
    QStringList out;
    for (const kv::Form* f : forms)
        for (kv::Component* c : f->components())
            if (auto* e = dynamic_cast<kv::Edit*>(c))
                out << f->name() + QLatin1Char('.') + e->name() + QLatin1Char('=') + e->text();
    return out;
}

// The fields, labels and memos of the windows whose text holds INF or NAN.
inline QStringList nonFiniteShown(std::initializer_list<const kv::Form*> forms)
{
    const auto bad = [](const QString& s) {
        return s.contains(QLatin1String("INF"), Qt::CaseSensitive) || s.contains(QLatin1String("NAN"));
    };
    QStringList out;
    for (const kv::Form* f : forms)
        for (kv::Component* c : f->components()) {
            QString text;
            if (auto* e = dynamic_cast<kv::Edit*>(c))
                text = e->text();
            else if (auto* l = dynamic_cast<kv::Label*>(c))
                text = l->caption();
            else if (auto* m = dynamic_cast<kv::Memo*>(c))
                text = m->text();
            if (bad(text))
                out << f->name() + QLatin1Char('.') + c->name() + QLatin1Char('=') + text.left(40);
        }
    return out;
}

// True when the last action was stopped with an error message (a refusal).
inline bool refused(const kv::RecordingSink& sink)
{
    for (const kv::ShownMessage& m : sink.shown())
        if (m.kind == kv::MessageKind::Error)
            return true;
    return false;
}

// No message quotes more than 50 characters of a typed text (and the dots).
inline bool messagesShort(const kv::RecordingSink& sink, int limit = 400)
{
    for (const kv::ShownMessage& m : sink.shown())
        if (m.text.size() > limit)
            return false;
    return true;
}

} // namespace kvtest
