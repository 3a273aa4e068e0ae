#pragma once
// Key filters of numeric fields. A filter looks at each typed character:
// accepted characters pass unchanged, a refused one is replaced by no key.
//   - digits and Backspace always pass (digits may be narrowed, e.g. "1234");
//   - with `comma`, a comma passes only while the text holds none;
//   - with `minus`, a minus sign passes only while the text holds none (it may
//     stand anywhere);
//   - Enter moves the focus to `next` (when set) and is swallowed; without
//     `next` it passes on and types nothing.
#include <QString>

namespace kv {

class Control;
class Edit;

struct NumericKeys {
    bool comma = true;
    bool minus = false;
    Control* next = nullptr;
    QString digits = QStringLiteral("0123456789");
};

// Filters one key of a field holding `text`, as an OnKeyPress handler does.
void filterNumericKey(const QString& text, QChar& key, const NumericKeys& keys);
// The same for an edit field, reading its text outside the selection (the key
// replaces what is selected).
void filterNumericKey(const Edit& edit, QChar& key, const NumericKeys& keys);

// Makes the filter the field's OnKeyPress handler.
void installNumericFilter(Edit& edit, const NumericKeys& keys);

// Ready-made sets: whole numbers, numbers with a decimal comma, and signed ones.
inline NumericKeys integerKeys(Control* next = nullptr) { return {false, false, next}; }
inline NumericKeys decimalKeys(Control* next = nullptr) { return {true, false, next}; }
inline NumericKeys signedDecimalKeys(Control* next = nullptr) { return {true, true, next}; }

} // namespace kv
