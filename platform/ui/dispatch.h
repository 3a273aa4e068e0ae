#pragma once
// Every handler started by a user action (a click on a button, menu item or
// label, a list or combo choice, a typed key, a timer tick) runs through one
// dispatcher. A ProgramError stops the handler and its message is shown through
// the message sink; what the handler did before stays done. A handler called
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

} // namespace kv
