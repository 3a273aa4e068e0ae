// The check of an archive's database as a whole: its encoding and orderings, SQLite's
// quick check, then the parts (check_parts.h) in order; a file that passed is
// remembered with what its objects choose.
#include "app/restore/check_parts.h"
#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "platform/db/sqlite_util.h"
#include "platform/text/program_error.h"

#include <QFileInfo>

#include <map>
#include <memory>
#include <optional>

namespace backup::restore {

namespace {

// The archive databases checked whole, by path, size and time of the last change, with
// what their objects choose from the catalogs: the restore that follows the check reads
// them once; a file changed since is read again.
std::map<QString, std::shared_ptr<const CheckedArchive>>& checkedFiles()
{
    static std::map<QString, std::shared_ptr<const CheckedArchive>> files;
    return files;
}

QString fileStamp(const QString& path)
{
    const QFileInfo fi(path);
    return QStringLiteral("%1|%2|%3").arg(fi.absoluteFilePath()).arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
}

// Orderings SQLite and the program know; an index by any other cannot be read.
bool knownCollation(const QString& name)
{
    for (const char* known : {"BINARY", "NOCASE", "RTRIM", "KV"})
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool checkedBefore(const QString& sourceFile, const QString& liveFile)
{
    const auto c = checkedFiles().find(fileStamp(sourceFile));
    // Passed against the shipped lists alone, it passes against any live file's too.
    return c != checkedFiles().end() && (c->second->liveFile.isEmpty() || c->second->liveFile == liveFile);
}

void checkOnce(const QString& sourceFile, const Tell& tell, const QString& liveFile)
{
    if (!checkedBefore(sourceFile, liveFile))
        checkArchive(sourceFile, tell, liveFile);
}

const CheckWords& archiveWords()
{
    static const CheckWords words{QStringLiteral("База данных архива не подходит программе: %1.\rВыберите другой архив"),
                                  QStringLiteral("Объекты в архиве записаны с ошибкой: %1.\rВыберите другой архив"),
                                  QStringLiteral("База данных архива повреждена\r%1.\rВыберите другой архив"),
                                  QStringLiteral("База данных архива не читается программой")};
    return words;
}

void checkArchive(const QString& path, const Tell& progress, const QString& liveFile)
{
    checkedFiles()[fileStamp(path)] = checkDatabase(path, progress, archiveWords(), liveFile);
}

const char* const kAcceptedListsTable = "kv_accepted_lists";

namespace {

// The lists the program recorded in the file open on `h` as accepted, where the file still
// carries the number of the stamp beside it (`token`): nothing otherwise, or where the
// record does not read.
void readAcceptedLists(sqlite3* h, long long token, OtherLists& other)
{
    try {
        kv::dbi::Stmt version(h, QStringLiteral("PRAGMA main.user_version"));
        if (!version.step() || sqlite3_column_int64(version.get(), 0) != token)
            return;
        kv::dbi::Stmt exists(h, QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = ?1"));
        sqlite3_bind_text(exists.get(), 1, kAcceptedListsTable, -1, SQLITE_STATIC);
        if (!exists.step() || sqlite3_column_int64(exists.get(), 0) == 0)
            return;
        kv::dbi::Stmt rows(h, QStringLiteral("SELECT list, digest FROM main.%1").arg(QLatin1String(kAcceptedListsTable)));
        std::map<QString, QByteArray> recorded;
        while (rows.step())
            recorded[textAt(rows.get(), 0)] = textAt(rows.get(), 1).toLatin1();
        other.recorded = std::move(recorded);
        other.token = token;
    } catch (const ProgramError&) {
        // A record that does not read vouches for nothing: the shipped lists alone.
    }
}

} // namespace

std::shared_ptr<CheckedArchive> checkDatabase(const QString& path, const Tell& progress, const CheckWords& words,
                                              const QString& liveFile, long long stampToken)
{
    const std::unique_ptr<kv::Database> db = openDatabaseFile(path);
    sqlite3* h = db->handle();
    const Ticking ticking(h, progress);
    const auto refuse = [&words](const QString& why) { throw ProgramError(words.unfit.arg(why)); };
    inRussian(
        [&] {
            {
                kv::dbi::Stmt encoding(h, QStringLiteral("PRAGMA encoding"));
                const QString name = encoding.step() ? textAt(encoding.get(), 0) : QString();
                if (name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                    refuse(QStringLiteral("она записана в кодировке %1, а программа читает только базы данных в кодировке UTF-8").arg(name));
            }
            {
                kv::dbi::Stmt orders(h, QStringLiteral("SELECT m.tbl_name, x.coll FROM sqlite_master AS m, pragma_index_xinfo(m.name) AS x "
                                                   "WHERE m.type = 'index' AND x.coll IS NOT NULL"));
                while (orders.step())
                    if (!knownCollation(textAt(orders.get(), 1)))
                        refuse(QStringLiteral("индекс таблицы %1 упорядочен по правилу сравнения «%2», которого программа не знает")
                                   .arg(textAt(orders.get(), 0), textAt(orders.get(), 1)));
            }
        },
        words.unreadable);
    try {
        const QString verdict = quickCheckVerdict(h, progress);
        if (verdict != QLatin1String("ok"))
            throw ProgramError(damageFound(verdict));
    } catch (const ProgramError& e) {
        throw ProgramError(words.damaged.arg(e.message()));
    }
    told(progress);
    auto gathered = std::make_shared<Gathered>();
    auto checked = std::make_shared<CheckedArchive>();
    inRussian(
        [&] {
            // The object tables first: their structure, then their rows as objects, then
            // every table's values.
            for (const QString& table : objectTables()) {
                switch (structureOf(h, QStringLiteral("main"), objectTableDef(table))) {
                case Structure::NoTable:
                    refuse(QStringLiteral("в ней нет таблицы %1").arg(table));
                    break;
                case Structure::FieldMissing:
                    refuse(QStringLiteral("%1 нет всех полей, которые читает программа").arg(kv::rules::tableWords(table, true)));
                    break;
                case Structure::Fits:
                    break;
                }
            }
            checkObjectRows(h, words.objects);
            for (const kv::TableDef& def : programTables()) {
                const QString misfit = tableMisfit(h, QStringLiteral("main"), def, gathered.get());
                if (!misfit.isEmpty())
                    refuse(misfit);
                told(progress);
            }
            // Every object keeps the item it chose by its position in a list: a list of
            // another edition of its catalog would give it another item, unless the live
            // file it would replace shows that item there too (a backup of that file), or
            // the list is one the program recorded in this file as accepted.
            // Attached only now: SQLite's quick check above reads every attached file.
            OtherLists other;
            const bool live = !liveFile.isEmpty() && QFileInfo(liveFile).isFile()
                && QFileInfo(liveFile).canonicalFilePath() != QFileInfo(path).canonicalFilePath() && [&] {
                       try {
                           db->exec(QStringLiteral("ATTACH DATABASE ?1 AS kv_live"), {liveFile});
                           return true;
                       } catch (const ProgramError&) {
                           return false; // compared with the shipped lists alone
                       }
                   }();
            if (live)
                other.liveSchema = QStringLiteral("kv_live");
            else if (stampToken != 0)
                readAcceptedLists(h, stampToken, other);
            struct Detach {
                kv::Database& db;
                bool live;
                ~Detach()
                {
                    if (!live)
                        return;
                    try {
                        db.exec(QStringLiteral("DETACH DATABASE kv_live"));
                    } catch (const ProgramError&) {
                    }
                }
            } detach{*db, live};
            const QString moved = movedItems(h, gathered->objects, false, other);
            if (!moved.isEmpty())
                refuse(moved);
            const QString lookup = lookupMisfit(h, gathered->objects, *gathered);
            if (!lookup.isEmpty())
                refuse(lookup);
            // The windows take an object's type list by its building kind's name.
            readTypeLists(h, QStringLiteral("main"), checked->lists);
            const CatalogLists& lists = checked->lists;
            classTypesByKindName(gathered->objects, lists.kinds);
            // The type lists of the classes and of the ventilation characteristics: an
            // object keeps the type at the place it chose in its class's list.
            if (const QString moved = movedItems(h, gathered->objects, true, other); !moved.isEmpty())
                refuse(moved);
            // The microclimate window shows an object's type from the type list of its
            // class: a catalog whose classes leave that list short shows no type, and
            // every window that reads the type says none is chosen.
            for (int c = 0; c < kTypeClasses; ++c) {
                const auto [position, object] = largest(gathered->objects.classTypes[c]);
                if (position >= lists.classTypes[c].size())
                    refuse(QStringLiteral("у %1 выбран %2-й пункт списка типов зданий его класса, а в этом списке из справочника «%3» их %4")
                               .arg(objectSaid(h, object))
                               .arg(position + 1)
                               .arg(QString::fromUtf8(kv::rules::tableRules(QStringLiteral("ud"))->words))
                               .arg(lists.classTypes[c].size()));
            }
            // Every object's building type as the systems analysis finds it by name from
            // its premises choices, the type list's first where they name none: a type
            // catalog that puts another type first moves those objects (unless the other
            // lists show them the same type).
            const std::optional<CatalogLists> otherTypes = other.any() ? otherTypeLists(h, other, lists) : std::nullopt;
            const CatalogLists* kept = otherTypes ? &*otherTypes : nullptr;
            if (const PremisesChoice* first = misplacedType(gathered->objects.types, lists, kept))
                refuse(misplacedTypesSaid(h, gathered->objects.types, lists, *first, kept));
        },
        words.unreadable);
    // Only what the objects choose is kept; the catalogs' names go with the check.
    checked->objects = std::move(gathered->objects);
    checked->liveFile = liveFile;
    return checked;
}

std::shared_ptr<const CheckedArchive> checkedArchive(const QString& sourceFile)
{
    // What the objects choose, whatever lists the check compared theirs with.
    if (checkedFiles().count(fileStamp(sourceFile)) == 0)
        checkArchive(sourceFile, {});
    return checkedFiles().at(fileStamp(sourceFile));
}

} // namespace backup::restore
