#pragma once
// Hostile input pasted past the key filters: every value of hostileValues() into every
// numeric field of a window, every button of the window pressed after it. What must
// hold whatever the value: no "INF" or "NAN" shown or quoted, no message echoing a
// long paste or naming a field by its control's name, nothing stored changed by a refused action, and the window opening
// again.
#include "platform/db/db.h"
#include "tests/support/hostile_input.h"
#include "platform/ui/ui.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace kvtest {

// A message that refuses a value: the action it stopped must have changed nothing.
bool isRefusal(const QString& message);
// The refusal of a value beyond its field's limits (kv::limitRefusal), naming the field
// by its caption and the value as typed.
bool isLimitRefusal(const QString& message, const QString& caption, const QString& typed);

// Every stored row of the table, field by field, as text.
QStringList tableRows(kv::Table& table);

struct HostileWindow {
    kv::Form* form = nullptr;
    // Brings the window to its starting state and shows it; it must not fail, also
    // after any earlier case.
    std::function<void()> open;
    std::vector<kv::Edit*> fields;
    std::vector<kv::Button*> buttons;
    // Other gestures made after each paste (a row label's double click …), by name.
    std::vector<std::pair<QString, std::function<void()>>> actions;
    // What a refused action must leave as it was.
    std::vector<kv::Table*> tables;
    // An action refused or stopped by an error must also leave the text of every
    // other field of the window.
    bool fieldsKept = false;
};

// Runs every value × field × button; returns one line per fault found (empty when
// the window held).
QStringList runHostile(const HostileWindow& w, kv::RecordingSink& messages);

} // namespace kvtest
