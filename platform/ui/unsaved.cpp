#include "platform/ui/unsaved.h"

#include "platform/ui/form.h"
#include "platform/ui/holding.h"
#include "platform/ui/messages.h"

#include <algorithm>
#include <vector>

namespace kv {

SavedState::SavedState(Form& window, std::function<QStringList()> read)
    : holding_(&window.holding())
    , read_(std::move(read))
{
    holding_->add(this);
}

SavedState::SavedState(const SavedState& other)
    : holding_(other.holding_)
    , read_(other.read_)
    , saved_(other.saved_)
{
    holding_->add(this);
}

// The copy stays in the holding it was made in: it reads that window's fields.
SavedState& SavedState::operator=(const SavedState& other)
{
    read_ = other.read_;
    saved_ = other.saved_;
    return *this;
}

SavedState::~SavedState() { holding_->remove(this); }

void SavedState::mark() { saved_ = read_(); }

void SavedState::forget() { saved_.reset(); }

bool SavedState::changed() const { return saved_ && *saved_ != read_(); }

bool SavedState::changed(int entry) const
{
    if (!saved_ || entry < 0 || entry >= saved_->size())
        return false;
    const QStringList now = read_();
    return entry < now.size() && now.at(entry) != saved_->at(entry);
}

void SavedState::mark(int entry)
{
    if (!saved_ || entry < 0 || entry >= saved_->size())
        return;
    const QStringList now = read_();
    if (entry < now.size())
        (*saved_)[entry] = now.at(entry);
}

QString unsavedDataQuestion(const QStringList& names)
{
    const QString confirm = QStringLiteral("Подтвердите сохранение новых введенных данных объекта");
    const QString question =
        names.isEmpty() ? confirm
                        : QStringLiteral("Исходные данные (%1) изменены и не сохранены\r%2").arg(names.join(QStringLiteral(", ")), confirm);
    QString object = Form::leavingObjectTitle();
    if (object.isEmpty())
        if (const OwnerScope* scope = OwnerScope::current())
            object = scope->title();
    return object.isEmpty() ? question : question + QStringLiteral(" «%1»").arg(object);
}

Answer askUnsavedData(const QString& question) { return messages().ask(question, kUnsavedDataAnswers); }

bool mayLeave(const QStringList& changedNames, const std::function<bool()>& save)
{
    if (changedNames.isEmpty())
        return true;
    switch (askUnsavedData(unsavedDataQuestion(changedNames))) {
    case Answer::Yes:
        return save();
    case Answer::No:
        return true;
    default:
        return false; // Escape: back to the window, nothing lost
    }
}

} // namespace kv
