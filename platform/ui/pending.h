#pragma once
// What a handler means to show, held until every result is computed and checked.
// A handler reads and converts its inputs, computes, queues the texts here and only
// then applies them: a refusal anywhere before apply() leaves every field as it was.
// Numbers are formatted when queued, so a non-finite result throws (floatToStr)
// before the first field changes.
#include <QString>
#include <functional>
#include <vector>

namespace kv {

class Edit;
class Label;

class PendingTexts {
public:
    void set(Edit& edit, const QString& text);
    void set(Edit& edit, double value); // floatToStr(value) now
    void set(Label& label, const QString& caption);
    void set(Label& label, double value);
    // Any other write that must wait for the checks (a global, a list).
    void then(std::function<void()> write);
    // Writes everything in the order queued (OnChange handlers run as each text is set).
    void apply();
    bool empty() const { return writes_.empty(); }

private:
    std::vector<std::function<void()>> writes_;
};

// The caption a refusal names a typed field by, never the control's name: the field's
// own input caption when it has one, else the label made just before it in its
// window, else the label of its row (same container, to its left, overlapping most of
// its height), else the window's caption.
QString captionOf(const Edit& e);

} // namespace kv
