#include "platform/ui/pending.h"

#include "platform/text/numtext.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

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
    const auto& cs = e.form().components();
    for (std::size_t i = 1; i < cs.size(); ++i) {
        if (cs[i] != &e)
            continue;
        if (const auto* l = dynamic_cast<const Label*>(cs[i - 1]))
            return l->caption();
    }
    return e.name();
}

} // namespace kv
