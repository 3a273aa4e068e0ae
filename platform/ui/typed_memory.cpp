#include "platform/ui/typed_memory.h"

#include "platform/ui/calculated.h"
#include "platform/ui/form.h"

namespace kv {

TypedMemory::TypedMemory(Form& form, QString heldFor) : form_(form), heldFor_(std::move(heldFor)), start_(read())
{
    // What the user types himself is told apart from what the program puts there: the
    // first is what would be lost, asked about before it is.
    form_.watchTyping([this](Control& control, const QString& before) { typed_.try_emplace(&control, before); });
}

TypedMemory::Values TypedMemory::read() const
{
    // The controls that hold a value are found once (again only when the window made
    // more): every selection moved reads them all.
    const std::vector<Component*>& components = form_.components();
    if (components.size() != holdersOf_) {
        holders_.clear();
        for (Component* c : components)
            if (Control* ctl = c->asControl(); ctl && ctl->heldValue())
                holders_.push_back(ctl);
        holdersOf_ = components.size();
    }
    Values values;
    values.fields.reserve(holders_.size());
    for (Control* ctl : holders_)
        if (std::optional<QString> v = ctl->heldValue())
            values.fields.emplace_back(ctl, std::move(*v));
    for (const Kept& k : keptValues_)
        values.kept.push_back(k.read());
    values.typed = typed_;
    return values;
}

void TypedMemory::put(const Values& values) const
{
    for (const auto& [control, value] : values.fields)
        control->putHeldValue(value);
    for (std::size_t i = 0; i < keptValues_.size() && i < values.kept.size(); ++i)
        keptValues_[i].put(values.kept[i]);
}

bool TypedMemory::differs(const Values& values)
{
    for (const auto& [control, before] : values.typed)
        for (const auto& [field, value] : values.fields)
            if (field == control && value != before)
                return true;
    return false;
}

QStringList TypedMemory::typedFor() const
{
    QStringList out;
    if (!typed_.empty() && differs(read()))
        out << heldFor_;
    for (const auto& [owner, values] : kept_)
        if (owner != heldFor_ && differs(values))
            out << owner;
    return out;
}

void TypedMemory::keep(std::function<QString()> read, std::function<void(const QString&)> put)
{
    Kept k{std::move(read), std::move(put)};
    // What it starts from is what it holds when it is first kept.
    start_.kept.push_back(k.read());
    for (auto& [owner, values] : kept_)
        values.kept.push_back(start_.kept.back());
    keptValues_.push_back(std::move(k));
}

void TypedMemory::switchWhenUsed(const QString& owner)
{
    if (owner == heldFor_) {
        due_.reset();
        form_.holding().setHeldValuesDue(nullptr);
        return;
    }
    due_ = owner;
    form_.holding().setHeldValuesDue([this] { putDueValuesIn(); });
}

void TypedMemory::putDueValuesIn()
{
    if (!due_)
        return;
    const QString owner = *due_;
    switchTo(owner);
    // Put in quietly, as at the selection's move: the window's records compare them.
    CalculationRecord::inputsPutBack(form_);
}

void TypedMemory::switchTo(const QString& owner)
{
    due_.reset();
    form_.holding().setHeldValuesDue(nullptr);
    if (owner == heldFor_)
        return;
    kept_[heldFor_] = read();
    const auto it = kept_.find(owner);
    if (it != kept_.end()) {
        put(it->second);
        typed_ = std::move(it->second.typed);
        kept_.erase(it);
    } else {
        put(start_);
        typed_.clear();
    }
    heldFor_ = owner;
}

void TypedMemory::moveTo(const QString& to)
{
    form_.holding().putHeldValuesIn();
    kept_.erase(to);
    heldFor_ = to;
}

void TypedMemory::forgetOthers()
{
    // What the fields hold is kept for its object before anything is forgotten.
    form_.holding().putHeldValuesIn();
    std::erase_if(kept_, [](const auto& entry) { return !entry.first.isEmpty(); });
}

void TypedMemory::forget(const std::function<bool(const QString& owner)>& gone)
{
    form_.holding().putHeldValuesIn();
    std::erase_if(kept_, [&](const auto& entry) { return gone(entry.first); });
}

} // namespace kv
