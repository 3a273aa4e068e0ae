#pragma once
// Every handler started by a user action (a click on a button, menu item or
// label, a list or combo choice, a typed key, a timer tick) runs through one
// dispatcher. A ProgramError stops the handler and its message is shown through
// the message sink; what the handler did before stays done, except the changes of
// records it began and did not post (see setUserActionGuard). A handler called
// directly by another handler is not dispatched: its error passes up and stops the
// caller as well.
#include <QString>

#include <functional>

namespace kv {

class Form;

// Runs the action as one user action; returns false when it was stopped by an
// error (the message has then been shown). UnexpectedQuestion of the test sink
// is never caught here.
bool runUserAction(const std::function<void()>& action);

// The same for an action the user started in a window (a click, a key, a choice in
// one of its controls, its menu, its close box). A window opened for an object (its
// owner, Form::owner()) may act only while the program's gate lets it (see
// setUserActionGate): otherwise the gate's refusal is shown and nothing runs. The
// windows the action shows take the window's owner (OwnerScope).
bool runUserAction(Form& origin, const std::function<void()>& action);

// The window whose user action runs now (the innermost one, when a handler runs a
// modal window); nullptr outside one or in an action of no window (a timer tick).
// A change of a control during an action of its own window is the user's doing.
Form* userActionOrigin();

// The program's word on whether a window may act now: empty lets it; a text refuses
// the action and is shown. One gate at a time; an empty function removes it.
using UserActionGate = std::function<QString(const Form& origin)>;
void setUserActionGate(UserActionGate gate);

// What a window's action works on, put in place by the program before the action
// runs (after the gate let it): the rows a window reads through the program's
// shared tables are those of what the window was opened for, whatever another
// window or the selection set since. One function at a time; empty removes it.
using UserActionContext = std::function<void(const Form& origin)>;
void setUserActionContext(UserActionContext context);

// Marks the action that runs inside it as the user leaving its window (the close
// icon, the window's "Выход"): in a window the gate refuses, leaving still works —
// the user is asked whether to close the window, whatever it holds unsaved being
// of an object no longer selected.
class LeavingGesture {
public:
    LeavingGesture();
    ~LeavingGesture();
    LeavingGesture(const LeavingGesture&) = delete;
    LeavingGesture& operator=(const LeavingGesture&) = delete;

private:
    bool outer_;
};

// Number of user actions running now (nested when a handler runs a modal window).
int userActionDepth();

// What a refused action must not leave behind, told by the layers above this one:
// `begin` runs as each user action starts and returns what to run should the action
// end with an error (before its message is shown); an empty function does nothing.
// The program registers the undoing of the table changes an action began and did
// not post, so a refusal leaves no half-made record for a later move to write.
// One guard at a time; an empty `begin` removes it.
using UserActionGuard = std::function<std::function<void()>()>;
void setUserActionGuard(UserActionGuard begin);

} // namespace kv
