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
} // namespace

bool runUserAction(const std::function<void()>& action)
{
    if (!action)
        return true;
    DepthGuard guard;
    try {
        action();
        return true;
    } catch (const ProgramError& e) {
        messages().error(e.message());
    } catch (const UnexpectedQuestion&) {
        throw;
    } catch (const std::exception& e) {
        // Not one of the program's own errors: still shown, never allowed to
        // unwind through the window system's event loop.
        messages().error(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

int userActionDepth() { return depth; }

} // namespace kv
