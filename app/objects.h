#pragma once
// The object store: numbers and names of the audited objects, and the operations
// that add or remove an object together with its rows in the per-object tables.
// Every operation that touches several tables runs in one transaction: it writes
// all its rows or none, and after a failure main and the one-row-per-object tables
// stand on the object that was current before.
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace kv {
class Table;
}

namespace objects {

// The nine tables of the building-calculation wizard, in the order creation writes
// them: fo2, fo4, fo6, fo5, fo7, fo9, fo11, fo12, fo15.
std::vector<kv::Table*> wizardTables();
// The seven tables of the systems analysis and hot-water calculation that hold an
// object's rows: fo0t, fo0v, fo0vm, fo0g, gvsd, gvss, gvso.
std::vector<kv::Table*> analysisTables();

// The largest object number: object numbers are stored as small integers.
constexpr int kMaxObjectNumber = kv::kSmallIntMax;

// The largest Nom stored in main plus 1 (1 when there is none), read from the
// database file inside the creating transaction, never from the rows main holds in
// memory; should a number be taken meanwhile, the unique index on Nom refuses it.
int nextObjectNumber();

// The name as main stores it: its first 50 characters.
QString storedName(const QString& name);
// A typed or composed name as it is checked and stored: spaces before and after it
// dropped (also those a cut to 50 characters leaves at its end), so a name of
// spaces only is empty and "Дом " cannot pass for a second "Дом".
QString objectName(const QString& typed);
// Why a name typed or pasted for an object cannot be stored as it is: a line break
// (the list shows one line an object) or more characters than main keeps, which would
// be cut without a word. Empty when the name can be stored.
QString objectNameProblem(const QString& typed);
// True when a stored name begins with the stored form of the name (case-sensitive),
// the rule by which creation, copy and rename refuse a name. The current records
// do not move.
bool nameTaken(const QString& name);

// The building type chosen for a new object: its position in the type list and the
// fields of its ud row that creation reads.
struct BuildingType {
    int itemIndex = -1; // position in the list of types, counted from 0
    double tv = 0;      // indoor design temperature of the type
    QVariant nos;       // group number (null when empty)
    QVariant noc;       // list class number (null when empty)
    // The type's name (ud.Tip): given, the new object's building kind (or work category)
    // and its type within its class are found by name in the lists the microclimate
    // window shows from the catalogs as they stand, not by fixed positions.
    QString name;
};

// The building kinds (distinct nto.zdn) and work categories (distinct ntp.kat) of the
// shipped catalogs, in the order of their lists: what a type's class number (ud.Noc)
// names.
const QStringList& shippedKindList();
const QStringList& shippedCategoryList();

// A list the microclimate window fills from a catalog (`select`, `from` and an optional
// `where`/`order by` tail), as the live catalog gives it.
QStringList liveList(const char* select, const char* from, const QString& tail);

// Position of the type within the type list of its class, by the type's position in
// the whole type list (the map of the shipped catalog); -1 for a type no class list
// shows; nullopt for positions the map has no entry for.
std::optional<int> classListPosition(int itemIndex);

// The building types of the shipped catalog in the order of the type list (distinct
// ud.Tip): what the positions of classListPosition stand for. Creation finds the new
// object's choices by the type's name where it is given (BuildingType::name), and the
// windows find an object's type from its choices by name (pot::storedBuildingType).
const QStringList& shippedTypeList();

// Field values of a table's default row, Soot excluded, in stored field order. An
// invalid QVariant is an empty field. Without a type (and volume) the fields that
// depend on them are empty.
using FieldValues = std::vector<std::pair<QString, QVariant>>;
FieldValues defaultRow(const kv::Table& table, const BuildingType* type, const QVariant& volume);

// The monthly mean outdoor temperatures September … May (fo9 St1 … St9) a new object
// is created with: those of the default settlement, Moscow, whose October … April
// normals they are.
inline constexpr std::array<double, 9> kCreatedMonthTemps{8.0, 4.3, -1.9, -7.3, -10.2, -9.2, -4.3, 4.4, 8.0};
// The metered heat September … May (fo9 Qf1 … Qf9, Gcal) a new object is created with:
// 1 Gcal for each month of the default period, standing until the audited year's
// months are entered and saved in the systems analysis.
inline constexpr std::array<double, 9> kCreatedMeteredHeat{0, 1, 1, 1, 1, 1, 1, 1, 0};

// Adds main's row for a new object and a default row in each of the nine wizard
// tables; returns the new number. The current records stand on the new rows.
int createObject(const QString& name, const BuildingType& type, double volume);

// Adds a new object named `name` whose nine wizard rows copy every field of the rows
// of object `sourceNom` (an empty number becomes 0 where its domain holds 0, an empty
// text stays empty; a table in which the source has no row gets none either). The rows
// of the systems analysis are not copied. Refused (ProgramError) before anything is
// written when a value of the source's rows is not of its field's type or lies outside
// its domain, named as a restore names it. Returns the new number; the current records
// stand on the new rows.
int copyObject(int sourceNom, const QString& name);

// Removes main's row of object `nom` and its rows in all seventeen per-object
// tables. The template rows of gvss and gvso (Soot = 0) are never removed.
// Afterwards main and the tables that held the object's rows stand on neighbouring
// rows, never on a deleted one.
void deleteObject(int nom);

// The current object as the calculation records read it (kv::CalculationRecord):
// its number and how many times a deletion freed that number in this run, so that a
// new object given a deleted one's number is never taken for it. Empty without objects.
QString subject();
// The stored name of the object `subject` (as subject() gave it) names; nullopt once
// that object is gone: deleted, or replaced by a restore.
std::optional<QString> subjectName(const QString& subject);
// Every object was replaced at once (a database restored from an archive): numbers now
// name the archive's objects, so nothing calculated before is taken for any of them.
// Ends every calculation record.
void objectsReplaced();

} // namespace objects
