#pragma once
// What each field of the data module may hold, declared once beside the schema list:
// filled or not, its domain (the range of its quantity, whole or real, the list or
// catalog it points into) and the words the user knows the table and the field by.
// The restore's check of an archive takes a file only where every row keeps these
// rules; the windows that store a field refuse by them, through the same message form,
// and every post of a declared table is checked against them; the windows that read a
// field rely on them.
//
// A domain is the quantity's own, as the windows that store the field accept it and
// the norms bound it (an indoor temperature, a humidity, a whole number of days), never
// the generic range of a typed number; it is never narrower than what the storing
// window accepts. Every field of the object tables and of the catalogs is declared;
// a field no window reads holds any value of its type.

#include "platform/text/numtext.h"

#include <QString>
#include <QVariant>

#include <limits>
#include <vector>

namespace kv::rules {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct FieldRule {
    const char* field;       // as in the schema list
    const char* words;       // the field as the user knows it
    bool required = false;   // never empty (a text: not only spaces)
    bool whole = false;      // whole numbers only (a small integer field always)
    double min = -kUnbounded, max = kUnbounded;
    bool aboveMin = false;   // the lower end itself refused (a divisor, a characteristic)
    // A position in a list of a window: -1 (nothing chosen) up to lastItem; -2: no list.
    // A list drawn from a catalog gets its upper end from the catalog (see pointsInto).
    int lastItem = -2;
    // "kl.nas": the value names a row of that catalog, whole or by its beginning as the
    // windows locate it; "pstb.Nos": a number that a row of that catalog holds;
    // "nto.zdn#": a position in the distinct values of that field. The restore's check
    // looks these up between the tables (app/restore/lookups.cpp).
    const char* pointsInto = nullptr;
    bool unread = false;     // no window reads it: any value of its type
    // A position an object keeps in a list a window fills from a catalog: the catalogs
    // whose lists it may be in ("nto ntp": a building kind, or a work category of
    // industrial premises). An object keeps its item only while the list shows that
    // item at its position; the restore compares every such list with the shipped one.
    const char* positionIn = nullptr;

    // Whether the field holds a number (a text field has neither range nor list).
    bool numeric() const { return whole || min != -kUnbounded || max != kUnbounded; }
    // The domain as a window checks a typed value against it.
    kv::Limits limits() const;
};

// What the rows of a catalog must hold together for the windows that read it between
// rows or by exact value: the values of `field` cover `domain`.
struct Coverage {
    enum class Kind {
        Ends, // the values reach both ends of the domain (a table read between its rows)
        From, // within each group (rows of one `group` value), a row at the lower end:
              // each row applies from its bound upwards
        Each, // every whole value of the domain is a value of a row (looked up exactly)
    };
    const char* field = nullptr;
    Kind kind = Kind::Ends;
    kv::Limits domain;
    const char* domainWords = nullptr; // whose values they are ("температуры теплообменников")
    const char* group = nullptr;       // Kind::From: the field rows are grouped by
};

struct TableRules {
    const char* table;       // as in the schema list
    const char* words;       // the catalog (or the object data) as the user knows it
    bool catalog;            // a catalog shipped with the program (else object data)
    int minRows;             // rows the windows need to work (0: none)
    const char* rowLabel;    // the field a row is named by in a refusal (catalogs), or nullptr
    std::vector<FieldRule> fields;
    std::vector<Coverage> covers = {};
};

// Every declared table, in the schema list's order.
const std::vector<TableRules>& declared();

// A position an object keeps in a catalog's list: the object table and field, and the
// catalog (one entry for each catalog of FieldRule::positionIn).
struct StoredPosition {
    QString table, field, catalog;
    const FieldRule* rule;
};
// Every stored position of the declaration, in its order.
const std::vector<StoredPosition>& storedPositions();
// The rules of a table or of one of its fields; nullptr where none are declared.
const TableRules* tableRules(const QString& table);
const FieldRule* fieldRule(const QString& table, const QString& field);
// The same among the rules tableRules() gave.
const FieldRule* fieldRule(const TableRules& table, const QString& field);

// "справочник «Климатические параметры населенных пунктов»"; inside = true:
// "в справочнике «…»". Object data: "данные объектов «…»". An undeclared table by its
// name alone.
QString tableWords(const QString& table, bool inside = false);
// The field in words, or its name where no words are declared.
QString fieldWords(const QString& table, const QString& field);

// A stored number as a message shows it: the program's number text (decimal comma,
// "1E308"), never a C locale's "1e+308".
QString shownNumber(double v);

// Why `value` cannot stand in the field (empty: it can). value: invalid or null for an
// empty field, a number (double or integer) or a text. Text for a numeric field is
// refused as not a number. A value beyond the domain is refused in the one form of
// kv::limitRefusal, in lower case ("поле «…» — 367, а оно — целое число от 0 до 366").
// Cross-table rules (pointsInto, a list drawn from a catalog, coverage) are the
// caller's: they need the other table. Makes no text unless it refuses.
QString valueRefusal(const FieldRule& rule, const QVariant& value);

// The domain of a declared numeric field (the windows' checks of days, hours and
// capacities read it); throws ProgramError for a field not declared as a number.
kv::Limits limits(const QString& table, const QString& field);

// A window's typed text for a field it stores (or hands on to one that stores it):
// the number, or ProgramError under the window's caption — empty, not a number, or
// beyond the declared domain in the form of kv::limitRefusal, showing the text as
// typed.
double typedValue(const QString& table, const QString& field, const QString& caption, const QString& text);
// The same check of a number already read from the user's text (shown as floatToStr
// shows it).
double checkedValue(const QString& table, const QString& field, const QString& caption, double value);

// For a window that stores a typed text in a field: ProgramError naming the field in
// words when the declaration refuses it. An empty text stands for an empty field.
// Undeclared fields pass.
void refuseTyped(const QString& table, const QString& field, const QString& text);
// The same for a number already read from the user's text.
void refuseValue(const QString& table, const QString& field, double value);

} // namespace kv::rules
