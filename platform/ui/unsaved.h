#pragma once
// Leaving a window never loses typed data without a word. A window remembers what
// its "Сохранить" stores as it stood when the window was filled or last saved;
// "Выход" asks whether to save what changed since ("Да" saves and leaves, "Нет"
// leaves), and stays when the save is refused.
#include "platform/ui/messages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv {

// The stored state of one group of fields (their texts and choices, read by the
// function given), as last loaded or saved.
class Form;
class Holding;

// Kept by the holding of the window whose fields it reads (Holding), where a door
// reaches it.
class SavedState {
public:
    SavedState(Form& window, std::function<QStringList()> read);
    ~SavedState();
    SavedState(const SavedState& other);
    SavedState& operator=(const SavedState& other);
    // What the fields hold now is what is stored.
    void mark();
    // Nothing loaded: nothing to ask about until the next mark().
    void forget();
    // The fields differ from what was last marked; false while nothing is marked.
    bool changed() const;
    // The same for one entry of the state (its place in the list read).
    bool changed(int entry) const;
    // One entry as it stands now is what is stored (another window stored that
    // field); the others keep their mark. Nothing while nothing is marked.
    void mark(int entry);

private:
    Holding* holding_;
    std::function<QStringList()> read_;
    std::optional<QStringList> saved_;
};

// "Исходные данные (<names>) изменены и не сохранены\rПодтвердите сохранение новых
// введенных данных объекта «Дом 1»"; the names joined with ", ". The object is the
// one the data were typed for: the window's own while it is left for another object
// (Form::mayLeaveObject), else the object the acting window (or the road) works for
// (OwnerScope); with none, the question ends at «объекта». With no names, only its
// second line is asked.
QString unsavedDataQuestion(const QStringList& names);

// The answers of every question about typed data a step would lose: "Да" (save),
// "Нет" (drop), "Отмена" (back: Escape and the close box too), shown in that order
// (questionAnswers). A door's question and a window's own "Выход" ask so.
inline constexpr Buttons kUnsavedDataAnswers = Answer::Yes | Answer::No | Answer::Escape;
// Asks such a question: Yes, No or Escape.
Answer askUnsavedData(const QString& question);

// The question of "Выход": with nothing changed (names empty) true at once;
// otherwise asks unsavedDataQuestion(names) (askUnsavedData). "Нет": true. "Да":
// what save returns (false keeps the window open; an error it throws passes up
// and stops the caller too). Escape (or the question's close box) is the way back:
// false, the window stays with everything typed. True means the window may close.
bool mayLeave(const QStringList& changedNames, const std::function<bool()>& save);

} // namespace kv
