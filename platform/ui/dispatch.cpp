#include "platform/ui/dispatch.h"

#include "platform/text/program_error.h"
#include "platform/ui/calculated.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"

#include <exception>
#include <utility>

namespace kv {

namespace {
int depth = 0;

struct DepthGuard {
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};

UserActionGuard actionGuard;
UserActionGate actionGate;
UserActionContext actionContext;
bool leaving = false;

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

void setUserActionGate(UserActionGate gate) { actionGate = std::move(gate); }

void setUserActionContext(UserActionContext context) { actionContext = std::move(context); }

LeavingGesture::LeavingGesture() : outer_(leaving) { leaving = true; }

LeavingGesture::~LeavingGesture() { leaving = outer_; }

namespace {
Form* actionOrigin = nullptr;
} // namespace

Form* userActionOrigin() { return actionOrigin; }

bool runUserAction(Form& origin, const std::function<void()>& action)
{
    struct Origin {
        Form* outer;
        explicit Origin(Form* f) : outer(std::exchange(actionOrigin, f)) {}
        ~Origin() { actionOrigin = outer; }
    } originNow(&origin);
    if (actionGate) {
        const QString why = actionGate(origin);
        if (!why.isEmpty()) {
            DepthGuard guard;
            if (!leaving) {
                messages().error(why);
                return false;
            }
            // Leaving always works: nothing of the window is saved for the object
            // selected now, so the user chooses between closing it and staying.
            const Answer a = messages().ask(why + QStringLiteral("\rЗакрыть окно? Несохраненные в нем данные "
                                                                 "не будут записаны."),
                                            Answer::Yes | Answer::No);
            if (a == Answer::Yes)
                origin.close();
            return false;
        }
    }
    if (actionContext)
        actionContext(origin);
    if (origin.owner().isEmpty())
        return runUserAction(action);
    const OwnerScope scope(origin.owner(), origin.ownerTitle());
    return runUserAction(action);
}

bool runUserAction(const std::function<void()>& action)
{
    if (!action)
        return true;
    DepthGuard guard;
    const std::function<void()> undo = actionGuard ? actionGuard() : std::function<void()>();
    // Once the user's action is over, whatever it changed that a calculation read
    // elsewhere (a saved figure, a table's rows) ends that calculation's record, and
    // its window stops showing results of inputs that no longer stand.
    struct RefreshRecords {
        ~RefreshRecords()
        {
            if (depth != 1 || std::uncaught_exceptions() > 0)
                return;
            try {
                CalculationRecord::refreshAll();
            } catch (...) {
            }
        }
    } refreshRecords;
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
