#include "app/restore/progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace backup::restore {

double megabytes(const QString& path) { return double(QFileInfo(path).size()) / (1 << 20); }


int Ticking::tick(void* self)
{
    const Tell& t = static_cast<Ticking*>(self)->tell_;
    // A step of SQLite run on a thread of its own (tellingMeanwhile) is told from here.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return 0;
    try {
        t(1);
    } catch (...) {
        // A window that fails to repaint does not stop the restore.
    }
    return 0;
}

} // namespace backup::restore
