#include "app/restore_progress.h"

#include <QApplication>
#include <QProgressDialog>

RestoreProgress::RestoreProgress(const QString& what)
    : what_(what)
{
    clock_.start();
    QApplication::setOverrideCursor(Qt::WaitCursor);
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
    return [this] { step(); };
}

void RestoreProgress::step()
{
    const qint64 now = clock_.elapsed();
    if (now - shownAt_ < 50)
        return;
    shownAt_ = now;
    if (!dialog_ && now >= 300) {
        // Nothing to press: the work cannot stop half way, so the window has no button.
        dialog_ = std::make_unique<QProgressDialog>(what_, QString(), 0, 0);
        dialog_->setWindowTitle(QStringLiteral("Восстановление"));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
    }
    if (dialog_)
        dialog_->setValue(0);
    repaint();
}

void RestoreProgress::repaint()
{
    // Painting and the window system's events only: no user input and no timer runs a
    // handler of the program while the restore has the database in hand.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}
