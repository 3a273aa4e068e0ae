#pragma once
// Every handler started by a user action (a click on a button, menu item or
// label, a list or combo choice, a typed key, a timer tick) runs through one
// dispatcher. A ProgramError stops the handler and its message is shown through
// the message sink; what the handler did before stays done, except the changes of
// records it began and did not post (see setUserActionGuard). A handler called
// directly by another handler is not dispatched: its error passes up and stops the
// caller as well.
#include <functional>

namespace kv {

// Runs the action as one user action; returns false when it was stopped by an
// error (the message has then been shown). UnexpectedQuestion of the test sink
// is never caught here.
bool runUserAction(const std::function<void()>& action);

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
