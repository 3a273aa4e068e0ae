#include "platform/ui/dispatch.h"

#include "platform/text/program_error.h"
#include "platform/ui/messages.h"

namespace kv {

namespace {
int depth = 0;

struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};

UserActionGuard actionGuard;

// Undoes what the refused action began; an undo that fails itself must not hide
// the action's own message.
void undoRefused(const std::function<void()>& undo)
{
    if (!undo)
        return;
    try {
        undo();
    } catch (...) {
    }
}
} // namespace

void setUserActionGuard(UserActionGuard begin) { actionGuard = std::move(begin); }

bool runUserAction(const std::function<void()>& action)
{
    if (!action)
        return true;
    DepthGuard guard;
    const std::function<void()> undo = actionGuard ? actionGuard() : std::function<void()>();
    try {
        action();
        return true;
    } catch (const ProgramError& e) {
        undoRefused(undo);
        messages().error(e.message());
    } catch (const UnexpectedQuestion&) {
        throw;
    } catch (const std::exception& e) {
        undoRefused(undo);
        // Not one of the program's own errors: still shown, never allowed to
        // unwind through the window system's event loop.
        messages().error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

int userActionDepth() { return depth; }

} // namespace kv
