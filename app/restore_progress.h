#pragma once
// A sign of life while a restore checks and writes the database: the wait cursor at
// once, and after a moment a small window that says what is being done and repaints.
#include "app/backup.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;

class RestoreProgress {
public:
    explicit RestoreProgress(const QString& what);
    ~RestoreProgress();
    RestoreProgress(const RestoreProgress&) = delete;
    RestoreProgress& operator=(const RestoreProgress&) = delete;

    // For the backup functions: repaints the windows (no user input is taken, no timer
    // runs) at most every 50 ms; the window appears once the work has taken 300 ms.
    backup::Progress tick();
    // The window of the work, when it has been shown (for tests).
    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    void step();
    static void repaint();
    QString what_;
    QElapsedTimer clock_;
    qint64 shownAt_ = -1000; // the first call repaints at once
    std::unique_ptr<QProgressDialog> dialog_;
};
