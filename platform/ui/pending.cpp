#include "platform/ui/pending.h"

#include "platform/text/numtext.h"
#include "platform/ui/controls.h"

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

} // namespace kv
