#pragma once
// Ends the program once `window` has painted for the first time and the events
// queued by then have run: start-up measured to the main window painted and idle.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget* window) : window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_ && e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // A zero timer runs after everything already queued: the paint is done
            // and the queue is empty.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    QWidget* window_;
    bool painted_ = false;
};
