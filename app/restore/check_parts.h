#pragma once
// The parts of the check of an archive (app/restore/checks.h), each in a file of its own
// by what it checks: the file and its object rows (file_checks.cpp), every value of
// every row against its field's declaration, gathering on that one read what the lookups
// need (values.cpp), the lookups between the tables (lookups.cpp), the lists the objects
// keep positions in (lists.cpp), the check of an archive as a whole (checks.cpp) and the
// catalogs of a live file a restore keeps (live_catalogs.cpp).
#include "app/restore/checks.h"
#include "app/restore/progress.h"
#include "data/field_rules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <sqlite3.h>

namespace backup::restore {

// --- The file and its object rows (file_checks.cpp) ---

// SQLite's quick check of the open file `path`, its damage refused in Russian.
void refuseDamage(sqlite3* h, const QString& path, const Tell& tell = {});
// Every object table in the file `path`, refused in Russian naming the first that is
// missing or lacks a field.
void refuseMissingObjectTables(sqlite3* h, const QString& path);
// Every object number of the list a whole number in range, once, and every object row
// of an object of the list (or a template row); a refusal said in `words` (%1: what).
void checkObjectRows(sqlite3* h, const QString& words);
// A stored value as the message shows it: numbers with the decimal comma, a long text
// cut short.
QString shownValue(const QString& type, double v, const QString& text);
// The name of object `number` of the archive, or whether the list of objects has none of
// that number (`found` false: the hot-water templates, object 0).
QString objectName(sqlite3* h, long long number, bool* found = nullptr);
// Object `number` of the archive as a refusal names it: "объекта «Школа»" by its name,
// "объекта № 0" where no object of the list has the number.
QString objectSaid(sqlite3* h, long long number);

// A catalog or the object data as a refusal names it, in the words of the declaration
// beside the schema (data/field_rules).
inline QString catalogSaid(const QString& table, bool inside = false) { return kv::rules::tableWords(table, inside); }

// --- What the objects choose and the catalogs hold (lookups.cpp) ---

// An object that made a choice, and how many made it.
struct Chooser {
    long long object = 0;
    long long objects = 0;
};
// Each position chosen in one list of a window, with who chose it.
using Choices = std::map<long long, Chooser>;

// One more object chose `position`.
void chose(Choices& choices, long long position, long long object);

// An object's premises choices (fo2 Lst, Co1, Co2), which name its building type, with
// who made them.
using PremisesChoice = std::array<long long, 3>;
using PremisesChoices = std::map<PremisesChoice, Chooser>;
void chose(PremisesChoices& choices, const PremisesChoice& choice, long long object);

// The type lists of the microclimate window (TForm2.ComboBox2) by premises and building
// kind: industrial premises, and the kinds' own lists (nursery, residential, public).
enum TypeClass { kIndustrialTypes, kNurseryTypes, kResidentialTypes, kPublicTypes, kTypeClasses };

// The type list an object of premises kind `lst` and building kind `kind` chooses from
// (-1: none), and whether the window shows it: the nursery kind and the first residential
// kind show none and stand for the first type of their list.
int typeClass(long long lst, long long kind, bool* shown = nullptr);

// What the objects of an archive name or choose by a position in a list a window fills
// from a catalog, gathered on the one read of each table.
struct ObjectChoices {
    std::map<QString, long long> settlements; // fo2.Klz -> the first object naming it
    Choices kinds;                            // fo2.Co1 of residential and public premises: distinct nto.zdn
    Choices categories;                       // fo2.Co1 of industrial premises: distinct ntp.kat
    Choices classTypes[kTypeClasses];         // fo2.Co2 in the type list of its class
    PremisesChoices types;                    // the premises choices that name the building type
    Choices ventilated;                       // fo0v.Tip: distinct ud.Tip with a ventilation characteristic
    // The lists the declaration draws from a catalog ("psto.zsp#" of data/field_rules),
    // by the catalog field they list: fo6.Co1 in distinct psto.zsp (fo6.Co2: the frame
    // kinds of its row), fo11.Ind in distinct okn.nam.
    std::map<QString, Choices> drawn;
    // gvss.C1 (distinct gvs.Tip; C2: the consumer kinds of the type) and gvss.C3 (distinct
    // gvsp.Nam after "не определен"): [0] the objects' rows, [1] the template rows.
    Choices consumers[2];
    Choices appliances[2];
};

// What the check of an archive gathers on its one read of each table for the lookups
// between them: what the objects name and choose, and what the catalogs hold.
struct Gathered {
    ObjectChoices objects;
    std::vector<QString> climateNames;  // kl.nas
    std::set<QString> buildingKinds;    // distinct nto.zdn
    std::set<QString> workCategories;   // distinct ntp.kat
    // The declared lists drawn from a catalog ("psto.zsp#"): the distinct values of the
    // catalog's field, by "psto.zsp".
    std::map<QString, std::set<QString>> listValues;
    // Numbers that name a catalog's rows ("pstb.Nos"): the values the catalog holds,
    // and each value named with the first row naming it.
    struct Named {
        const kv::rules::FieldRule* rule = nullptr;
        QString table;
        std::map<double, QString> values; // value -> the naming row's label
    };
    std::map<QString, std::set<double>> numbersHeld;
    std::map<QString, Named> named;
};

// The largest position chosen and its object; -1 when none.
std::pair<long long, long long> largest(const Choices& c);

// The lookups of the declaration between the tables: "table.field#" for a list drawn
// from a catalog (fo2.Co1 has its own, by the premises kind), "table.field" of a number.
struct Lookup {
    const kv::rules::TableRules* from;
    const kv::rules::FieldRule* rule;
    QString target, table, field; // "psto.zsp", "psto", "zsp"
    bool list;
};

// The declaration's lookups between the tables.
const std::vector<Lookup>& declaredLookups();

// The lookups between the tables of an archive: every settlement an object names is in
// the climate catalog, every building kind, work category or building type an object
// chose an item of its list, every position chosen in a list drawn from a catalog an
// item of it, and every number naming a catalog's rows held by one of them.
QString lookupMisfit(sqlite3* h, const ObjectChoices& objects, const Gathered& catalogs);

// The positions object `object` chose in `table` (of the file open on `h`) in the lists
// drawn from a catalog, each an item of its list as the catalog stands: the first that
// is not, said as the check of an archive says it; empty when every one is.
QString objectLookupMisfit(sqlite3* h, const QString& table, long long object);

// --- Every value of every row (values.cpp) ---

// tableMisfit (checks.h), gathering for the lookups between the tables of an archive
// when `gathered` is given.
QString tableMisfit(sqlite3* h, const QString& schema, const kv::TableDef& def, Gathered* gathered);

// The rows of object `object` in the table `def` of the file open on `h`, each value of
// its field's type and inside its declared domain: the first that is not, said as the
// check of an archive says it; empty when every one is.
QString objectRowsMisfit(sqlite3* h, const kv::TableDef& def, long long object);

// --- The lists the objects keep positions in (lists.cpp) ---

// The lists the windows fill from the type catalogs and keep an object's choice in by
// its position, read from one file (attached as `schema`) in the windows' order:
// distinct names, ordered as the program orders texts.
struct CatalogLists {
    QStringList kinds;                    // distinct nto.zdn
    QStringList categories;               // distinct ntp.kat
    QStringList types;                    // distinct ud.Tip
    QStringList classTypes[kTypeClasses]; // the type list of each class of the microclimate window
    QStringList ventilated;               // distinct ud.Tip where vn<>0
};

// The lists of the catalogs the objects' lookups read (climate aside): building kinds,
// work categories and building types.
void readTypeLists(sqlite3* h, const QString& schema, CatalogLists& lists);
// The list of one more catalog whose rows the objects choose by position (psto, okn,
// gvs, gvsp): an item that decides more than its name carries that too.
QStringList listOf(sqlite3* h, const QString& schema, const QString& table);
// The catalogs besides the type catalogs whose lists the objects choose from by position.
extern const char* const kChosenByPosition[4];
// The positions the objects chose in the declared list drawn from `target` ("psto.zsp").
const Choices& drawnFrom(const ObjectChoices& objects, const char* target);
// Whether every position the objects chose shows the same in both lists.
bool samePlaces(const Choices& chosen, const QStringList& a, const QStringList& b, bool firstForNone = false);
// Lists an archive's lists may be held to besides the shipped ones, the windows finding
// every list's item by its name: the open file's, attached
// as `liveSchema` (the user's own backup of the file the program works on), or, for the
// file the program starts on, the lists the program recorded in that file as accepted
// when it last stamped it (kv_accepted_lists: a digest of each list bound to `token`, the
// number of the stamp beside the file).
struct OtherLists {
    QString liveSchema;
    std::map<QString, QByteArray> recorded; // list key -> digest
    long long token = 0;
    bool any() const { return !liveSchema.isEmpty() || !recorded.empty(); }
};

// The first premises choices for which the windows would show in `lists` another building
// type than in the shipped lists (each found by its name, as pot::typeOfChoice finds it)
// and, given `other`, than in those lists too; nullptr when every object keeps its type.
// `reference` in place of the shipped lists, where given.
const PremisesChoice* misplacedType(const PremisesChoices& types, const CatalogLists& lists, const CatalogLists* other = nullptr,
                                    const CatalogLists* reference = nullptr);
// The refusal of type lists that would give objects other types, naming `first`'s object.
QString misplacedTypesSaid(sqlite3* h, const PremisesChoices& types, const CatalogLists& lists, const PremisesChoice& first,
                           const CatalogLists* other = nullptr);
// The stored lists of the type catalog (`typeLists`) or of the other catalogs, each as the
// archive open on `h` holds it, against the shipped list at every position an object
// chose: the first object that would take another item, said; empty when none would.
// The windows finding every list's item by its name, a list counts as kept also where `other`
// shows the archive's item at the position (the open file's list, or the archive's own
// list where it is the one the program recorded as accepted).
QString movedItems(sqlite3* h, const ObjectChoices& objects, bool typeLists, const OtherLists& other = {});
// The type lists of `other` as movedItems holds them (the open file's, or the archive's
// own `lists` where every one of them is as the program recorded it); nullopt where there
// are none.
std::optional<CatalogLists> otherTypeLists(sqlite3* h, const OtherLists& other, const CatalogLists& lists);
// The windows take an object's type list by the name of its building kind: where the
// archive's kind list (`kinds`) names another kind at an object's position than the
// shipped list does, the positions chosen in the type lists of the classes are gathered
// anew by the kind's name.
void classTypesByKindName(ObjectChoices& objects, const QStringList& kinds);
// The record of accepted lists for the file open on `h` (attached as `schema`): each list
// the windows find by name (every stored list), with its digest bound to `token`.
std::vector<std::pair<QString, QByteArray>> acceptedListDigests(sqlite3* h, const QString& schema, long long token);

// --- The check of an archive (checks.cpp) ---

// What the check of an archive keeps for the restore that follows it: what the objects
// choose from the catalogs, and the archive's own lists they chose from.
struct CheckedArchive {
    ObjectChoices objects;
    CatalogLists lists;
    QString liveFile; // the live file its lists were compared with besides the shipped ones
};

// The checks of checkArchive on any database file of the program, said in `words`:
// what its objects choose and the lists they chose from. Given `liveFile`, the lists
// whose item the windows find by its name are compared with its lists too (movedItems).
// Given `stampToken` (the number of the stamp beside the file the program starts on), the
// lists the program recorded in the file as accepted count as such while the file still
// carries that number and each list is as recorded.
std::shared_ptr<CheckedArchive> checkDatabase(const QString& path, const Tell& tell, const CheckWords& words,
                                              const QString& liveFile = {}, long long stampToken = 0);

// The table of the record of accepted lists in a database file of the program.
extern const char* const kAcceptedListsTable; // "kv_accepted_lists"

// What the objects of the archive `sourceFile` choose and the lists they chose from,
// from its check (made again when the file changed since).
std::shared_ptr<const CheckedArchive> checkedArchive(const QString& sourceFile);

} // namespace backup::restore
