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

// What the values of a row hold together, and the rows of a table between them, where
// each value fitting its field's domain is not enough: a table of α or of water whose
// values each fit but together are no table of the norms gives every window that reads
// it a figure of nothing (a tap drawing hundreds of cubic metres an hour, an exchanger
// of hundreds of plates).

// The coefficient α of the design flows of water by the number of appliances N and the
// probability P that one of them is open. The design flow is 5·q0·α: 5·α is how many
// appliances the design counts open at once. The norm's tables give it at least the
// mean number open, N·P, and with a margin that grows as the spread √(N·P) of that
// number does; never more than all N; and growing with N·P (by N and P: with each).
struct AlphaColumn {
    const char* field; // a field of α
    double p;          // the P of its column; 0: the table's key is N·P itself
};
struct AlphaRule {
    const char* key;                  // the field of N (or of N·P), the order of the rows
    std::vector<AlphaColumn> columns; // in the order of their P
    // 5·α of a row at N·P = x lies from x + below·√x up to x + above·√x + extra; at
    // most N where the table gives N.
    double below = 0, above = kUnbounded, extra = 0;
};

// The properties of water that a row gives at its temperature: each within a share of
// water's own there (read between the reference temperatures), and its Prandtl number
// the one its other properties make, Pr = 3600·ν·ρ·c/λ (ν in m²/s, c per kilogram and
// degree, λ per metre, hour and degree, in the same unit of heat).
struct WaterProperty {
    const char* field;
    double share;              // the row's value within this share of water's, either way
    bool logarithmic;          // read between the reference temperatures by its logarithm
    std::vector<double> water; // water's at WaterRule::temperatures
};
struct WaterRule {
    const char* temperature;          // the field of the row's temperature
    std::vector<double> temperatures; // of the reference values, ascending
    std::vector<WaterProperty> properties;
    const char *prandtl, *viscosity, *density, *heat, *conductivity;
    double prandtlShare; // the row's Prandtl number within this share of the one they make
};

struct TableRules {
    const char* table;       // as in the schema list
    const char* words;       // the catalog (or the object data) as the user knows it
    bool catalog;            // a catalog shipped with the program (else object data)
    int minRows;             // rows the windows need to work (0: none)
    const char* rowLabel;    // the field a row is named by in a refusal (catalogs), or nullptr
    std::vector<FieldRule> fields;
    std::vector<Coverage> covers = {};
    std::vector<AlphaRule> alpha = {};
    std::vector<WaterRule> water = {};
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

// The fields the rules between a table's values read (its AlphaRule and WaterRule), each
// once, in the order a row's values are handed to togetherMisfit. None: the table has
// no such rules.
std::vector<QString> togetherFields(const TableRules& table);
// The first row (from 0, in the order given) whose values do not stand together as the
// table's rules say, and why, in lower case after the row's name ("поле «α» при
// N·P = 0,015 — 300, а при этом N·P оно от 0,052 до 0,402"); another row is named by
// its place in the order given ("в строке 3"). rows: each row's values of
// togetherFields, NaN for an empty field; every value within its field's domain.
// row < 0: every row keeps the rules.
struct TogetherMisfit {
    long long row = -1;
    QString why;
};
TogetherMisfit togetherMisfit(const TableRules& table, const std::vector<std::vector<double>>& rows);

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
