#include "platform/ui/pending.h"

#include "platform/text/numtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

#include <algorithm>

namespace kv {

void PendingTexts::set(Edit& edit, const QString& text)
{
    writes_.push_back([&edit, text] { edit.setText(text); });
}

void PendingTexts::set(Edit& edit, double value) { set(edit, floatToStr(value)); }

void PendingTexts::set(Label& label, const QString& caption)
{
    writes_.push_back([&label, caption] { label.setCaption(caption); });
}

void PendingTexts::set(Label& label, double value) { set(label, floatToStr(value)); }

void PendingTexts::then(std::function<void()> write) { writes_.push_back(std::move(write)); }

void PendingTexts::apply()
{
    auto writes = std::move(writes_);
    writes_.clear();
    for (auto& w : writes)
        w();
}

QString captionOf(const Edit& e)
{
    if (!e.inputCaption().isEmpty())
        return e.inputCaption();
    const auto& cs = e.form().components();
    const auto at = std::find(cs.begin(), cs.end(), &e);
    if (at != cs.begin() && at != cs.end())
        if (const auto* l = dynamic_cast<const Label*>(*(at - 1)); l && !l->caption().trimmed().isEmpty())
            return l->caption();
    // The label of the field's row: in the same container, to its left, the nearest
    // one over at least half of its height, else the one over most of it. Only a
    // field without a label before it looks at the layout (which may make widgets).
    const QRect field = e.bounds();
    const Label* best = nullptr;
    const Label* most = nullptr;
    int bestGap = 0;
    int mostOverlap = 0;
    for (const Component* c : cs) {
        const auto* l = dynamic_cast<const Label*>(c);
        if (!l || l->container() != e.container() || l->caption().trimmed().isEmpty())
            continue;
        const QRect r = l->bounds();
        if (r.left() >= field.left())
            continue;
        const int overlap = std::min(r.bottom(), field.bottom()) - std::max(r.top(), field.top());
        const int gap = field.left() - r.right();
        if (2 * overlap >= field.height() && (!best || gap < bestGap)) {
            best = l;
            bestGap = gap;
        }
        if (overlap > mostOverlap) {
            most = l;
            mostOverlap = overlap;
        }
    }
    if (!best)
        best = most;
    return best ? best->caption() : e.form().caption();
}

} // namespace kv
