#pragma once
// A sign of life while a restore checks and writes the database: the wait cursor at
// once, and after a moment a small window that says what is being done, with a bar that
// moves with the work, and repaints. With no window of the program on the screen (a
// start refused by a damaged database) the small window comes at once, under the
// pointer: the wait cursor shows only over a window of the program.
#include "app/backup.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressBar;
class QProgressDialog;

class RestoreProgress {
public:
    explicit RestoreProgress(const QString& what);
    ~RestoreProgress();
    RestoreProgress(const RestoreProgress&) = delete;
    RestoreProgress& operator=(const RestoreProgress&) = delete;

    // For the backup functions: moves the bar and repaints the windows (no user input is
    // taken, no timer runs) at most every 50 ms; the window appears once the work has
    // taken 300 ms.
    backup::Progress tick();
    // The window of the work, when it has been shown (for tests).
    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    void step(double done);
    void show();
    static void repaint();
    QString what_;
    QElapsedTimer clock_;
    qint64 shownAt_ = -1000; // the first call repaints at once
    int done_ = 0;           // the bar's value, in thousandths
    std::unique_ptr<QProgressDialog> dialog_;
    QProgressBar* bar_ = nullptr; // the dialog's
    bool underThePointer_ = false; // shown with no window of the program up
};
