// What the objects of an archive name or choose, looked up between its tables.
#include "app/restore/check_parts.h"
#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "envelope/pot_calc.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <algorithm>

namespace backup::restore {

void chose(Choices& choices, long long position, long long object)
{
    Chooser& who = choices[position];
    if (who.objects++ == 0)
        who.object = object;
}

void chose(PremisesChoices& choices, const PremisesChoice& choice, long long object)
{
    Chooser& who = choices[choice];
    if (who.objects++ == 0)
        who.object = object;
}

// The type list an object of premises kind `lst` and building kind `kind` chooses from
// (-1: none), and whether the window shows it: the nursery kind and the first residential
// kind show none and stand for the first type of their list.
int typeClass(long long lst, long long kind, bool* shown)
{
    if (shown)
        *shown = lst == 1 || kind == 2 || kind == 3;
    if (lst == 1)
        return kIndustrialTypes;
    switch (kind) {
    case 0: return kNurseryTypes;
    case 1:
    case 2: return kResidentialTypes;
    case 3: return kPublicTypes;
    default: return -1;
    }
}

// The largest position chosen and its object; -1 when none.
std::pair<long long, long long> largest(const Choices& c)
{
    return c.empty() ? std::pair<long long, long long>{-1, 0} : std::pair{c.rbegin()->first, c.rbegin()->second.object};
}

const std::vector<Lookup>& declaredLookups()
{
    static const std::vector<Lookup> lookups = [] {
        std::vector<Lookup> out;
        for (const kv::rules::TableRules& t : kv::rules::declared())
            for (const kv::rules::FieldRule& r : t.fields) {
                if (!r.pointsInto)
                    continue;
                QString target = QString::fromUtf8(r.pointsInto);
                const bool list = target.endsWith(QLatin1Char('#'));
                if (list)
                    target.chop(1);
                const bool special = (list && QLatin1String(t.table) == QLatin1String("fo2")) || !r.numeric();
                if (special)
                    continue; // the building kinds and the settlements: by name, below
                const qsizetype dot = target.indexOf(QLatin1Char('.'));
                out.push_back({&t, &r, target, target.left(dot), target.mid(dot + 1), list});
            }
        return out;
    }();
    return lookups;
}
// The lookups between the tables of an archive: every settlement an object names is in
// the climate catalog (as the window finds it: the whole name, or a name it begins),
// every building kind or work category an object chose is an item of its list, every
// position chosen in a list drawn from a catalog is an item of it, and every number
// naming a catalog's rows is held by one of them. (The building type is found by its name
// from the type list of the object's class: checkArchive holds it to the shipped one.)
QString lookupMisfit(sqlite3* h, const ObjectChoices& objects, const Gathered& catalogs)
{
    for (const auto& [name, object] : objects.settlements) {
        const bool found = std::any_of(catalogs.climateNames.begin(), catalogs.climateNames.end(),
                                       [&](const QString& n) { return n.startsWith(name, Qt::CaseInsensitive); });
        if (!found)
            return QStringLiteral("населенного пункта «%1» %2 нет %3")
                .arg(name, objectSaid(h, object), catalogSaid(QStringLiteral("kl"), true));
    }
    const auto item = [&](const Choices& chosen, std::size_t count, const char* list, const char* table) {
        const auto [position, object] = largest(chosen);
        if (position < qint64(count))
            return QString();
        return QStringLiteral("у %1 выбран %2-й пункт списка %3, а %4 их %5")
            .arg(objectSaid(h, object))
            .arg(position + 1)
            .arg(QString::fromUtf8(list), catalogSaid(QString::fromUtf8(table), true))
            .arg(count);
    };
    QString said = item(objects.kinds, catalogs.buildingKinds.size(), "видов зданий", "nto");
    if (said.isEmpty())
        said = item(objects.categories, catalogs.workCategories.size(), "категорий работ", "ntp");
    if (!said.isEmpty())
        return said;
    for (const Lookup& l : declaredLookups()) {
        if (l.list) {
            const auto c = objects.drawn.find(l.target);
            if (c == objects.drawn.end())
                continue;
            const auto v = catalogs.listValues.find(l.target);
            const std::size_t count = v == catalogs.listValues.end() ? 0 : v->second.size();
            const auto [position, object] = largest(c->second);
            if (position >= qint64(count))
                return QStringLiteral("у %1 в поле «%2» выбран %3-й пункт списка, а %4 их %5")
                    .arg(objectSaid(h, object), QString::fromUtf8(l.rule->words))
                    .arg(position + 1)
                    .arg(catalogSaid(l.table, true))
                    .arg(count);
            continue;
        }
        const auto n = catalogs.named.find(l.target);
        if (n == catalogs.named.end())
            continue;
        const auto held = catalogs.numbersHeld.find(l.target);
        for (const auto& [value, label] : n->second.values)
            if (held == catalogs.numbersHeld.end() || !held->second.count(value))
                return QStringLiteral("%1, строка «%2»: поле «%3» — %4, а %5 нет строки, где поле «%6» — %4")
                    .arg(catalogSaid(n->second.table), label, QString::fromUtf8(l.rule->words), kv::rules::shownNumber(value),
                         catalogSaid(l.table, true), kv::rules::fieldWords(l.table, l.field));
    }
    return QString();
}

QString objectLookupMisfit(sqlite3* h, const QString& table, long long object)
{
    const auto count = [&](const QString& catalog, const QString& field) {
        kv::dbi::Stmt st(h, QStringLiteral("SELECT count(DISTINCT %1) FROM \"main\".%2").arg(quoted(field), quoted(catalog)));
        return st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
    };
    const auto chosen = [&](const QString& field, const QString& extra = QString()) -> std::pair<bool, long long> {
        kv::dbi::Stmt st(h, QStringLiteral("SELECT %1%2 FROM \"main\".%3 WHERE \"Soot\" = ?1").arg(quoted(field), extra, quoted(table)));
        sqlite3_bind_int64(st.get(), 1, object);
        if (!st.step() || sqlite3_column_type(st.get(), 0) != SQLITE_INTEGER)
            return {false, 0};
        return {true, sqlite3_column_int64(st.get(), 0)};
    };
    const auto said = [&](const QString& words, long long position, const QString& catalog, long long n) {
        return QStringLiteral("у %1 в поле «%2» выбран %3-й пункт списка, а %4 их %5")
            .arg(objectSaid(h, object), words)
            .arg(position + 1)
            .arg(catalogSaid(catalog, true))
            .arg(n);
    };
    // The building kind or work category, by the premises kind.
    if (table.compare(QLatin1String("fo2"), Qt::CaseInsensitive) == 0) {
        const auto [has, position] = chosen(QStringLiteral("Co1"));
        const auto [hasLst, lst] = chosen(QStringLiteral("Lst"));
        if (has && hasLst && (lst == 0 || lst == 1)) {
            const QString catalog = lst == 1 ? QStringLiteral("ntp") : QStringLiteral("nto");
            const long long n = count(catalog, lst == 1 ? QStringLiteral("kat") : QStringLiteral("zdn"));
            if (position >= n)
                return said(lst == 1 ? QStringLiteral("категория работ") : QStringLiteral("вид здания"), position, catalog, n);
            // The type within its class: a position in the type list of the chosen kind
            // (or of the production premises), where the window shows that list. The
            // window takes that list by the kind's name, wherever the file's kind list
            // places it.
            const auto [hasType, type] = chosen(QStringLiteral("Co2"));
            long long kind = position;
            if (lst == 0 && position < 0) {
                kind = -1;
            } else if (lst == 0) {
                kv::dbi::Stmt st(h, QStringLiteral("SELECT DISTINCT \"zdn\" FROM \"main\".\"nto\" ORDER BY 1 COLLATE KV LIMIT 1 OFFSET ?1"));
                sqlite3_bind_int64(st.get(), 1, position);
                kind = st.step() ? pot::kindOfName(textAt(st.get(), 0)).value_or(-1) : -1;
            }
            bool shown = false;
            const int cls = typeClass(lst, kind, &shown);
            if (hasType && shown && cls >= 0) {
                const QString where = cls == kIndustrialTypes ? pot::industrialTypeListWhere()
                                                              : pot::typeListWhere(cls == kNurseryTypes ? 0 : cls == kResidentialTypes ? 1 : 3);
                kv::dbi::Stmt st(h, QStringLiteral("SELECT count(DISTINCT \"Tip\") FROM \"main\".\"ud\" %1").arg(where));
                const long long types = st.step() ? sqlite3_column_int64(st.get(), 0) : 0;
                if (type >= types)
                    return QStringLiteral("у %1 в поле «тип здания» выбран %2-й пункт списка типов зданий его класса, а в этом "
                                          "списке из справочника «%3» их %4")
                        .arg(objectSaid(h, object))
                        .arg(type + 1)
                        .arg(QString::fromUtf8(kv::rules::tableRules(QStringLiteral("ud"))->words))
                        .arg(types);
            }
        }
    }
    for (const Lookup& l : declaredLookups()) {
        if (!l.list || table.compare(QString::fromUtf8(l.from->table), Qt::CaseInsensitive) != 0)
            continue;
        const auto [has, position] = chosen(QString::fromUtf8(l.rule->field));
        if (!has)
            continue;
        const long long n = count(l.table, l.field);
        if (position >= n)
            return said(QString::fromUtf8(l.rule->words), position, l.table, n);
    }
    return QString();
}

} // namespace backup::restore
