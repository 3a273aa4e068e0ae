/*
 * Each window's holding registers itself in one function-local list for as long as it lives, so
 * that forgetTypedInEveryWindow can reach every live holding. SavedState and StoredFields enter
 * and leave the holding through the private add and remove. fieldUses merges their stored fields
 * with the ones declared by hand. The rowsStored and objectGone callbacks run in the order they
 * were registered.
 */
#include "platform/ui/holding.h"

#include "platform/ui/stored_fields.h"
#include "platform/ui/typed_memory.h"
#include "platform/ui/unsaved.h"

#include <algorithm>

namespace kv {

namespace {
std::vector<Holding*>& everyHolding()
{
    static std::vector<Holding*> holdings;
    return holdings;
}
} // namespace

Holding::Holding(Form& form) : form_(form)
{
    everyHolding().push_back(this);
}

Holding::~Holding()
{
    std::erase(everyHolding(), this);
}

bool Holding::setOwner(const QString& owner, const QString& title)
{
    owner_ = owner;
    // The title is compared before it is overwritten, so the result reports only a title change; a
    // changed owner with the same title returns false.
    const bool retitled = ownerTitle_ != title;
    ownerTitle_ = title;
    return retitled;
}

void Holding::declare(FieldUse use)
{
    declared_.push_back(std::move(use));
}

std::vector<FieldUse> Holding::fieldUses() const
{
    std::vector<FieldUse> out;
    for (const StoredFields* fields : storedFields_)
        for (const StoredField& f : fields->fields()) {
            // A field with an empty table adds no entry. Its alsoTable, when set, adds a second
            // entry that is written but not shown, so one StoredField can yield zero, one or two
            // uses.
            if (!f.table.isEmpty())
                out.push_back({f.table, f.field, f.control, true, true});
            if (!f.alsoTable.isEmpty())
                out.push_back({f.alsoTable, f.alsoField, f.control, false, true});
        }
    out.insert(out.end(), declared_.begin(), declared_.end());
    return out;
}

void Holding::forgetTyped()
{
    for (SavedState* s : states_)
        s->forget();
    keptInputs_ = KeptInputs{};
}

void Holding::forgetTypedInEveryWindow()
{
    for (Holding* h : everyHolding())
        h->forgetTyped();
}

TypedMemory& Holding::keepPerObject(const QString& heldFor, QString named)
{
    // The memory is made only once; later calls ignore heldFor and named and return the memory
    // made first.
    if (!memory_) {
        memory_ = std::make_unique<TypedMemory>(form_, heldFor);
        memoryNamed_ = std::move(named);
    }
    return *memory_;
}

void Holding::rowsStored(int nom, const QStringList& tables) const
{
    for (const RowsStored& follow : rowsStored_)
        follow(nom, tables);
}

void Holding::objectGone(int nom) const
{
    for (const auto& drop : objectGone_)
        drop(nom);
}

void Holding::putHeldValuesIn()
{
    if (!heldValuesDue_)
        return;
    // The function is moved out and the member is cleared before the call, so a due function runs
    // at most once even if putIn calls back into putHeldValuesIn; one set by putIn itself stays
    // due.
    const std::function<void()> putIn = std::move(heldValuesDue_);
    heldValuesDue_ = nullptr;
    putIn();
}

void Holding::add(SavedState* state)
{
    states_.push_back(state);
}

void Holding::remove(SavedState* state)
{
    std::erase(states_, state);
}

void Holding::add(const StoredFields* fields)
{
    storedFields_.push_back(fields);
}

void Holding::remove(const StoredFields* fields)
{
    std::erase(storedFields_, fields);
}

} // namespace kv
