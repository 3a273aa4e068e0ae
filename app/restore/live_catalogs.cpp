// The catalogs of a live file a restore keeps: each read whole as the program's, and
// those the objects look up only where they serve every object of the archive.
#include "app/restore/check_parts.h"
#include "app/restore/checks.h"
#include "app/restore/engine_words.h"
#include "app/restore/schema.h"
#include "platform/text/program_error.h"

#include <algorithm>
#include <iterator>

namespace backup::restore {

namespace {

// The program's declaration of the table `name`.
const kv::TableDef& programTable(const char* name)
{
    for (const kv::TableDef& def : programTables())
        if (def.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return def;
    throw ProgramError(QStringLiteral("Таблица %1 не описана").arg(QLatin1String(name)));
}

// The catalogs the objects name or choose from (climate, building kinds, work
// categories, building types, light openings, window units) and the normative
// resistances the building types name: kept from a live file only together.
const char* const kObjectsLookUp[] = {"kl", "nto", "ntp", "ud", "pstb", "psto", "okn"};

// Whether the catalogs of `liveSchema` the objects name or choose from (each read as the
// program's, `live` what they hold) serve every object of the archive as its own
// catalogs do: a live catalog kept by a restore must, or a window of an object would say
// its settlement or its type is not found, or show another item at a position the
// object chose.
bool liveCatalogsServeObjects(sqlite3* h, const QString& liveSchema, const Gathered& live, const ObjectChoices& objects,
                              const CatalogLists& archive)
{
    try {
        if (!lookupMisfit(h, objects, live).isEmpty())
            return false;
        CatalogLists lists;
        readTypeLists(h, liveSchema, lists);
        if (misplacedType(objects.types, lists, nullptr, &archive))
            return false;
        bool same = samePlaces(objects.kinds, lists.kinds, archive.kinds) && samePlaces(objects.categories, lists.categories, archive.categories)
            && samePlaces(objects.ventilated, lists.ventilated, archive.ventilated);
        for (int c = 0; c < kTypeClasses; ++c)
            same = same && samePlaces(objects.classTypes[c], lists.classTypes[c], archive.classTypes[c], true);
        return same;
    } catch (const ProgramError&) {
        // A refusal names an object through a table this connection does not hold.
        return false;
    }
}

// The positions the objects (and, with `templates`, the template rows taken from the
// archive) chose in the list of catalog `table`.
std::vector<const Choices*> chosenIn(const ObjectChoices& objects, const QString& table, bool templates)
{
    const auto is = [&](const char* name) { return table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("psto"))
        return {&drawnFrom(objects, "psto.zsp")};
    if (is("okn"))
        return {&drawnFrom(objects, "okn.nam")};
    if (is("gvs"))
        return templates ? std::vector<const Choices*>{&objects.consumers[0], &objects.consumers[1]}
                         : std::vector<const Choices*>{&objects.consumers[0]};
    if (is("gvsp"))
        return templates ? std::vector<const Choices*>{&objects.appliances[0], &objects.appliances[1]}
                         : std::vector<const Choices*>{&objects.appliances[0]};
    return {};
}

} // namespace


std::set<QString> readableLiveTables(sqlite3* h, const QString& schema, bool templates, const QString& sourceFile)
{
    std::set<QString> readable;
    // What the catalogs the objects look up hold, gathered on their one read.
    Gathered live;
    for (const kv::TableDef& def : programTables()) {
        if (!isCatalog(def) && !(templates && isTemplateTable(def)))
            continue;
        const bool lookedUp = std::any_of(std::begin(kObjectsLookUp), std::end(kObjectsLookUp),
                                          [&](const char* t) { return def.name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; });
        try {
            if (tableMisfit(h, schema, def, lookedUp ? &live : nullptr).isEmpty())
                readable.insert(def.name);
        } catch (const ProgramError&) {
            // Damaged beyond reading: the catalog comes from the archive.
        }
    }
    const bool lookupsRead = std::all_of(std::begin(kObjectsLookUp), std::end(kObjectsLookUp),
                                         [&](const char* t) { return readable.count(programTable(t).name) > 0; });
    // The archive's objects chose their items from the archive's lists: a live list that
    // shows another item at one of their positions would change what they chose.
    const std::shared_ptr<const CheckedArchive> checked = checkedArchive(sourceFile);
    const ObjectChoices* objects = &checked->objects;
    const QString kArchive = QStringLiteral("kv_restore");
    if (!lookupsRead || !liveCatalogsServeObjects(h, schema, live, *objects, checked->lists))
        for (const char* t : kObjectsLookUp)
            readable.erase(programTable(t).name);
    for (const char* t : kChosenByPosition) {
        const QString table = programTable(t).name;
        if (!readable.count(table))
            continue;
        try {
            const QStringList liveList = listOf(h, schema, table), own = listOf(h, kArchive, table);
            for (const Choices* chosen : chosenIn(*objects, table, !templates))
                if (!samePlaces(*chosen, liveList, own))
                    readable.erase(table);
        } catch (const ProgramError&) {
            readable.erase(table);
        }
    }
    return readable;
}

} // namespace backup::restore
