#include "app/restore/progress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

namespace backup::restore {

double megabytes(const QString& path) { return double(QFileInfo(path).size()) / (1 << 20); }

namespace {

std::atomic<RoadWatch*> roadWatch{nullptr};
std::atomic<int> roadsBegun{0};

} // namespace

RoadWatch* watchRoads(RoadWatch* watch) { return roadWatch.exchange(watch); }

Road::Road(const Progress& progress, double expected)
    : progress_(progress)
    , expected_(std::max(1.0, expected))
    , number_(++roadsBegun)
    , unwinding_(std::uncaught_exceptions())
{
}

Road::~Road()
{
    RoadWatch* const watch = roadWatch.load();
    if (!watch || !progress_ || std::uncaught_exceptions() > unwinding_)
        return;
    try {
        watch->ended(number_);
    } catch (...) {
        // A watch that fails does not stop the restore.
    }
}

void Road::watched(double share) const
{
    if (RoadWatch* const watch = roadWatch.load())
        watch->told(number_, share);
}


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
