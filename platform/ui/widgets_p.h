#pragma once
// Private helpers of the control layer.
#include "platform/ui/form.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace kv {

// An event watcher owned by the watched widget, so it dies with it; it stays
// silent while the control's window is being destroyed.
class EventWatch : public QObject {
public:
    EventWatch(Control* control, QWidget* target, std::function<bool(QEvent*)> fn)
        : QObject(target), control_(control), fn_(std::move(fn))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (control_->form().dying())
            return false;
        return fn_(e);
    }

private:
    Control* control_;
    std::function<bool(QEvent*)> fn_;
};

inline void watchEvents(Control* control, QWidget* target, std::function<bool(QEvent*)> fn)
{
    new EventWatch(control, target, std::move(fn));
}

// True while the control's window is alive (signals arriving during its
// destruction are ignored).
inline bool alive(const Control* control) { return !control->form().dying(); }

} // namespace kv
