#include "app/restore_progress.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QProgressBar>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kWhole = 1000;

bool programWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
}

} // namespace

RestoreProgress::RestoreProgress(const QString& what)
    : what_(what)
{
    clock_.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!programWindowShown()) {
        underThePointer_ = true;
        show();
    }
    repaint();
}

RestoreProgress::~RestoreProgress()
{
    if (dialog_)
        dialog_->close();
    QApplication::restoreOverrideCursor();
}

backup::Progress RestoreProgress::tick()
{
    return [this](double done) { step(done); };
}

void RestoreProgress::show()
{
    // Nothing to press: the work cannot stop half way, so the window has no button.
    dialog_ = std::make_unique<QProgressDialog>(what_, QString(), 0, kWhole);
    // The bar is moved directly: the dialog's own setValue() of a modal dialog runs
    // every pending event, timers and input included.
    bar_ = new QProgressBar;
    bar_->setRange(0, kWhole);
    dialog_->setBar(bar_);
    dialog_->setWindowTitle(QStringLiteral("Восстановление"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    bar_->setValue(done_);
    if (underThePointer_) {
        // No window of the program under the pointer (the question answered has gone):
        // the window comes up under it, so the pointer shows the wait cursor.
        dialog_->adjustSize();
        QRect frame(QPoint(), dialog_->size());
        frame.moveCenter(QCursor::pos());
        if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
            const QRect room = screen->availableGeometry();
            frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
            frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
        }
        dialog_->move(frame.topLeft());
    }
    dialog_->show();
}

void RestoreProgress::step(double done)
{
    done_ = std::max(done_, std::clamp(int(done * kWhole), 0, kWhole));
    const qint64 now = clock_.elapsed();
    if (now - shownAt_ < 50)
        return;
    shownAt_ = now;
    if (!dialog_ && now >= 300)
        show();
    if (dialog_)
        bar_->setValue(done_);
    repaint();
}

void RestoreProgress::repaint()
{
    // Painting and the window system's events only: no user input and no timer runs a
    // handler of the program while the restore has the database in hand.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}
