// A value of each declared field just beyond its domain, in an archive of its own, on
// every road a restore takes: generated from the declaration of what each field may
// hold (data/field_rules), so a field declared tomorrow is tried too.
#include "app/backup.h"
#include "data/field_rules.h"
#include "platform/db/db.h"
#include "platform/text/numtext.h"
#include "platform/text/program_error.h"
#include "tests/support/restore_support.h"

#include <QDate>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace kvtest;

namespace {

// A declared field of a table as a doctored archive changes it.
struct DomainCase {
    QString table;
    const kv::rules::FieldRule* rule;
    QVariant value;
    QString why; // the declaration's refusal
};

// Just beyond the field's declared domain, as its stored type still holds it (a small
// integer field holds no more than 16 bits), or an empty text where a text must be
// filled in. None where the declaration leaves nothing of the type to refuse.
std::optional<QVariant> justOutside(const kv::rules::FieldRule& r, const kv::FieldDef& f)
{
    if (!r.numeric())
        return r.required ? std::optional<QVariant>(QString()) : std::nullopt;
    const double step = domainStep(r);
    for (const double v : {r.max + step, r.aboveMin ? r.min : r.min - step}) {
        if (!std::isfinite(v) || (f.type == kv::FieldType::SmallInt && (v < -32768 || v > 32767)))
            continue;
        if (!kv::rules::valueRefusal(r, v).isEmpty())
            return QVariant(v);
    }
    return std::nullopt;
}

// Every declared field with a value of its type the declaration refuses, one archive
// each. An object's number and the row's object are said as the objects' own faults
// (tests/app/store_test.cpp), not as a field's.
std::vector<DomainCase> fieldsJustOutside()
{
    std::vector<DomainCase> out;
    for (const kv::rules::TableRules& t : kv::rules::declared()) {
        const kv::TableDef& def = programTable(QString::fromUtf8(t.table));
        for (const kv::rules::FieldRule& r : t.fields) {
            const kv::FieldDef* f = programField(def, r.field);
            if (!f || r.unread || (!t.catalog && (QLatin1String(r.field) == QLatin1String("Soot")
                                                  || (QLatin1String(t.table) == QLatin1String("main") && QLatin1String(r.field) == QLatin1String("Nom")))))
                continue;
            if (const std::optional<QVariant> v = justOutside(r, *f))
                out.push_back({def.name, &r, *v, kv::rules::valueRefusal(r, *v)});
        }
    }
    return out;
}

// The archive's row the case changes: the table's first; a table without rows (one the
// sample object has no row in, the user's own materials) gets one, of the sample object
// where it is object data, every field inside its domain.
QStringList doctoring(const DomainCase& c)
{
    const kv::rules::TableRules& t = *kv::rules::tableRules(c.table);
    QStringList sql;
    {
        QStringList names, values;
        for (const kv::rules::FieldRule& r : t.fields) {
            const QString field = QString::fromUtf8(r.field);
            names << QStringLiteral("\"%1\"").arg(field);
            if (field == QLatin1String("Soot") || (c.table == QLatin1String("gvsd") && field == QLatin1String("Nom")))
                values << QStringLiteral("1");
            else if (!r.numeric())
                values << (r.required ? QStringLiteral("'x'") : QStringLiteral("null"));
            else if (r.lastItem > -2 || r.pointsInto)
                values << QStringLiteral("0");
            else
                values << kv::floatToStr(r.aboveMin && std::clamp(0.0, r.min, r.max) == r.min ? r.min + domainStep(r)
                                                                                                 : std::clamp(0.0, r.min, r.max))
                              .replace(',', '.');
        }
        sql << QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM \"%1\")")
                   .arg(c.table, names.join(','), values.join(','));
    }
    const QString value = c.value.typeId() == QMetaType::QString ? QStringLiteral("''")
                                                                  : QString::number(c.value.toDouble(), 'g', 17);
    sql << QStringLiteral("UPDATE \"%1\" SET \"%2\" = %3 WHERE rowid = (SELECT min(rowid) FROM \"%1\")")
               .arg(c.table, QString::fromUtf8(c.rule->field), value);
    return sql;
}

// The refusal of the case's archive, naming the catalog or the object data, the row,
// the field, the value and the limit: the row by its name in the catalog (by its place
// where it has none), or by its object. The name is read from the live file, whose
// first row the archive's is.
QString refusedRow(const QString& live, const DomainCase& c);

QString refusalOf(const QString& live, const DomainCase& c)
{
    return QStringLiteral("База данных архива не подходит программе: %1.\rВыберите другой архив").arg(refusedRow(live, c));
}

// The row, the field, the value and the limit, as every refusal of the case says them.
QString refusedRow(const QString& live, const DomainCase& c)
{
    const kv::rules::TableRules& t = *kv::rules::tableRules(c.table);
    QString row;
    if (t.catalog) {
        QString label = t.rowLabel && QLatin1String(t.rowLabel) != QLatin1String(c.rule->field)
            ? scalarOf(live, QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE rowid = (SELECT min(rowid) FROM \"%2\")")
                                 .arg(QString::fromUtf8(t.rowLabel), c.table))
                  .trimmed()
            : QString();
        if (label == QLatin1String("<null>"))
            label.clear();
        // A long name is shown by its beginning.
        if (label.size() > 40)
            label = label.left(40) + QChar(0x2026);
        row = QStringLiteral("%1, строка %2:").arg(kv::rules::tableWords(c.table), label.isEmpty() ? QStringLiteral("1") : "«" + label + "»");
    } else if (c.table == QLatin1String("main")) {
        row = kv::rules::tableWords(c.table, true) + QStringLiteral(" у объекта № 1");
    } else {
        // The object of the first row, or the sample object a row was made for.
        QString object = scalarOf(live, QStringLiteral("SELECT Soot FROM \"%1\" WHERE rowid = (SELECT min(rowid) FROM \"%1\")").arg(c.table));
        if (object.isEmpty())
            object = QStringLiteral("1");
        const QString name = scalarOf(live, QStringLiteral("SELECT Nam FROM main WHERE Nom = %1").arg(object));
        row = kv::rules::tableWords(c.table, true)
            + (name.isEmpty() ? QStringLiteral(" у объекта № %1").arg(object) : QStringLiteral(" у объекта «%1»").arg(name));
    }
    return row + QLatin1Char(' ') + c.why;
}

} // namespace

// Every declared field, just beyond its domain in an archive of its own, on the three
// roads a restore takes (the settings menu, a start on a damaged file that still
// opens, a start on a file that does not open): each archive refused naming the
// catalog or the object data, the row, the field, the value and the limit, with the
// live objects and the damaged file as they were.
TEST(Restore, AValueJustBeyondItsFieldsDomainIsRefusedOnEveryRoad)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    const std::vector<DomainCase> cases = fieldsJustOutside();
    ASSERT_GT(cases.size(), 300u);
    QStringList archives, reasons;
    int second = 0;
    for (const DomainCase& c : cases) {
        archives << archiveChangedBy(p, doctoring(c), QDateTime(QDate(2024, 8, 1), nthSecond(second)));
        reasons << refusalOf(db, c);
    }
    const auto expectRefused = [&](const QStringList& said, const char* road) {
        for (qsizetype i = 0; i < archives.size(); ++i) {
            const QString head = "Архив " + archives.at(i) + " не может быть восстановлен\r";
            const auto it = std::find_if(said.begin(), said.end(), [&](const QString& m) { return m.startsWith(head); });
            const std::string what = std::string(road) + ": " + cases[std::size_t(i)].table.toStdString() + "."
                + cases[std::size_t(i)].rule->field + " = " + cases[std::size_t(i)].value.toString().toStdString();
            if (it == said.end())
                ADD_FAILURE() << what << " restored or not tried";
            else
                EXPECT_EQ(*it, head + reasons.at(i)) << what;
        }
    };

    // The settings menu: the list window stays up after a refusal, and the user
    // chooses the next archive in it.
    const QString objects = scalarOf(db, "select group_concat(Nom || Nam) from main");
    p.messages().clear();
    chooseEachArchiveInTheMenu(p, archives);
    expectRefused(p.messages().texts(), "menu");
    EXPECT_EQ(scalarOf(db, "select group_concat(Nom || Nam) from main"), objects);
    p.stop();

    // A start on a damaged file that opens (a catalog page spoilt), then on one that
    // does not (its first page spoilt too): every archive chosen in turn, each refused,
    // then the restore given up.
    for (const int page : {scalarOf(db, "select rootpage from sqlite_master where name = 'trub'").toInt(), 1}) {
        const char* road = page == 1 ? "start on a file that does not open" : "start on a file that opens";
        ASSERT_TRUE(spoilPage(db, page));
        const QByteArray spoilt = fileBytes(db);
        p.messages().clear();
        p.messages().answer(kv::Answer::Yes);
        p.messages().answer(kv::Answer::No);
        {
            RestoreWindowsAnswer windows(archives, true);
            EXPECT_THROW(p.start(), ProgramError) << road;
        }
        expectRefused(p.messages().texts(), road);
        EXPECT_EQ(fileBytes(db), spoilt) << road;
    }
}

// Every declared field just beyond its domain, now in the file the program starts on (a
// file the program did not write last): each start says so naming the catalog or the
// object data, the row, the field, the value and the limit, as the restore names them,
// offers the restore of the working folder's archive, and, both declined, does not start;
// the file stays as it was.
TEST(StartFile, AValueJustBeyondItsFieldsDomainIsSaidAtTheStart)
{
    TestProgram p(ProgramOptions{.settingsFile = true});
    const QString db = databaseOf(p);
    archiveChangedBy(p, {}, QDateTime(QDate(2024, 8, 1), QTime(0, 0, 0)));
    p.stop();
    const QByteArray pristine = fileBytes(db);
    const std::vector<DomainCase> cases = fieldsJustOutside();
    ASSERT_GT(cases.size(), 300u);
    for (const DomainCase& c : cases) {
        const std::string what = c.table.toStdString() + "." + c.rule->field + " = " + c.value.toString().toStdString();
        writeFileBytes(db, pristine);
        const QString reason = refusedRow(db, c);
        {
            kv::Database live(db);
            for (const QString& sql : doctoring(c))
                live.exec(sql);
        }
        const QByteArray doctored = fileBytes(db);
        p.messages().clear();
        p.messages().answer(kv::Answer::No);
        p.messages().answer(kv::Answer::No);
        EXPECT_THROW(p.start(), ProgramError) << what;
        const QString lead = "База данных " + QDir::toNativeSeparators(db) + " не подходит программе: " + reason + ".";
        EXPECT_EQ(p.messages().texts(),
                  (QStringList{lead + "\rВосстановить базу данных из архива рабочей папки?",
                               lead + "\rРаботать с этой базой данных, не восстанавливая ее? Значения, которые не подходят программе, "
                                      "останутся в ней: окна объектов откажут в них, а при следующем запуске программа скажет о них снова"}))
            << what;
        EXPECT_EQ(fileBytes(db), doctored) << what;
    }
}
