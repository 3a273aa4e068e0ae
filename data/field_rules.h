#pragma once
// What each field of the data module may hold, declared once beside the schema list:
// filled or not, whole or real, its range, the list or catalog it points into, and the
// words the user knows the table and the field by. The restore's check of an archive
// takes a file only where every row keeps these rules; the windows that store a field
// refuse what they break; the windows that read a field rely on them.
//
// A rule says what the windows can use, and never less than what they can store: a
// field a window leaves empty is not required, a range is at least the one the window
// that stores the field accepts (platform/text's quantities).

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
    // A position in a list of a window: -1 (nothing chosen) up to lastItem; -2: no list.
    // A list drawn from a catalog gets its upper end from the catalog (see pointsInto).
    int lastItem = -2;
    // "kl.nas": the value names a row of that catalog, whole or by its beginning as the
    // windows locate it; "nto.zdn#": a position in the distinct values of that field.
    // The restore's check looks these up between the tables (app/restore/checks.cpp).
    const char* pointsInto = nullptr;
};

struct TableRules {
    const char* table;       // as in the schema list
    const char* words;       // the catalog (or the object data) as the user knows it
    bool catalog;            // a catalog shipped with the program (else object data)
    int minRows;             // rows the windows need to work (0: none)
    const char* rowLabel;    // the field a row is named by in a refusal (catalogs), or nullptr
    std::vector<FieldRule> fields;
};

// Every declared table, in the schema list's order.
const std::vector<TableRules>& declared();
// The rules of a table or of one of its fields; nullptr where none are declared.
const TableRules* tableRules(const QString& table);
const FieldRule* fieldRule(const QString& table, const QString& field);

// "справочник «Климатические параметры населенных пунктов»"; inside = true:
// "в справочнике «…»". Object data: "данные объектов «…»". An undeclared table by its
// name alone.
QString tableWords(const QString& table, bool inside = false);
// The field in words, or its name where no words are declared.
QString fieldWords(const QString& table, const QString& field);

// A value as a message shows it: numbers with the decimal comma, 15 digits.
QString shownNumber(double v);

// Why `value` cannot stand in the field (empty: it can). value: invalid or null for an
// empty field, a number (double or integer) or a text. Text for a numeric field is
// refused as not a number. Cross-table rules (pointsInto, a list drawn from a catalog)
// are the caller's: they need the other table.
QString valueRefusal(const FieldRule& rule, const QVariant& value);

// For a window that stores a typed text in a field: ProgramError naming the field in
// words when the declaration refuses it ("Поле «номер» — 1,5, а не целое число").
// An empty text stands for an empty field. Undeclared fields pass.
void refuseTyped(const QString& table, const QString& field, const QString& text);
// The same for a number already read from the user's text.
void refuseValue(const QString& table, const QString& field, double value);

} // namespace kv::rules
