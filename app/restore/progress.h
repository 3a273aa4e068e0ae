#pragma once
// How a restore tells its window that it goes on: units of work counted as the work
// runs, the share of the whole they make for the bar, and the steps of SQLite that take
// long in one go run on a thread of their own while this one tells.
#include "app/backup.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace backup::restore {

// Work of a restore told to its window as it goes, in units of about as much work as
// 20,000 steps of SQLite (half a millisecond here): each 20,000 steps on a connection of
// the restore (Ticking), each table, and every 20 ms of a step SQLite takes in one go.
using Tell = std::function<void(double units)>;

// The units of 20 ms of a step taken in one go, as measured against the steps of SQLite.
constexpr double kWaitUnits = 40;

inline void told(const Tell& tell, double units = 1)
{
    if (tell)
        tell(units);
}

// Runs `work` (on a connection nothing else uses meanwhile) on a thread of its own,
// telling `tell` from this one every 20 ms until it ends: for a step of SQLite that
// tells nothing for its whole length, such as the walk over every page of a file of
// its quick check, or the sync of a large file. Runs it here without a `tell`, or
// where SQLite is built for one thread.
template <class Work>
void tellingMeanwhile(Work&& work, const Tell& tell)
{
    if (!tell || !sqlite3_threadsafe()) {
        work();
        return;
    }
    std::exception_ptr failed;
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(m);
        done = true;
        ended.notify_one();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m);
            if (ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; }))
                break;
        }
        try {
            tell(kWaitUnits);
        } catch (...) {
            // A window that fails to repaint does not stop the work.
        }
    }
    worker.join();
    if (failed)
        std::rethrow_exception(failed);
}


// Tells `tell` every few thousand steps of SQLite on one connection while it lives.
// Never on the connection the program reads by: its windows repaint when told, and a
// repaint may read through that connection, which SQLite forbids inside its statements.
class Ticking {
public:
    Ticking(sqlite3* h, const Tell& tell)
        : h_(h)
        , tell_(tell)
    {
        if (tell_)
            sqlite3_progress_handler(h_, 20000, &Ticking::tick, this);
    }
    ~Ticking()
    {
        if (tell_)
            sqlite3_progress_handler(h_, 0, nullptr, nullptr);
    }
    Ticking(const Ticking&) = delete;
    Ticking& operator=(const Ticking&) = delete;

private:
    static int tick(void* self);
    sqlite3* h_;
    const Tell& tell_;
};

// For tests: what every road (below) tells its window, as it tells it, so a test checks
// the shares themselves rather than what a repaint happens to catch. `road` numbers the
// roads of the process in the order they begin. `told` is called with each share a road
// hands to its window, on the thread that hands it and before the window has it (a watch
// that takes its time makes the road as much longer); `ended` once a road's work is done
// (not when an error ends it). Only roads with a window are watched.
class RoadWatch {
public:
    virtual ~RoadWatch() = default;
    virtual void told(int road, double share) = 0;
    virtual void ended(int road) = 0;
};
// The watch from now on (none: nullptr); one at a time. Returns the one before.
RoadWatch* watchRoads(RoadWatch* watch);

// How far a restore has come, for its window's bar: the units of work told so far
// against the units its files are expected to take (counted on the program's own
// databases, per megabyte). An estimate, so the share shown never goes back, and past
// nine tenths of the estimate it slows down rather than stopping: it reaches the end
// only when the work does.
class Road {
public:
    Road(const Progress& progress, double expected);
    ~Road();
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    // The work left turned out to be `units` from here (a damaged live file is written
    // anew): the bar goes on from where it stands.
    void expectFromHere(double units)
    {
        from_ = share();
        base_ = done_;
        expected_ = std::max(1.0, units);
    }
    Tell tell()
    {
        return [this](double units) {
            done_ += units;
            if (progress_) {
                const double s = share();
                watched(s);
                progress_(s);
            }
        };
    }

private:
    void watched(double share) const;
    double share() const
    {
        const double r = (done_ - base_) / expected_;
        const double f = r < 0.9 ? r : 0.9 + 0.1 * (1.0 - std::exp(-(r - 0.9) / 0.1));
        return from_ + (1.0 - from_) * std::min(f, 0.995);
    }
    const Progress& progress_;
    double expected_;
    double from_ = 0; // the share shown when the estimate was last made
    double base_ = 0; // the units done then
    double done_ = 0;
    int number_;    // for the watch
    int unwinding_; // exceptions under way when it began
};

// The units of each part of a restore: a part's own and those per megabyte of the file
// it reads, as counted on the program's own databases of 1 to 32,766 objects. The
// archive's check; a file written anew from the archive (per megabyte of the archive),
// with the live file's catalogs read where it opens (per megabyte of the live file).
constexpr double kCheckUnits = 50, kCheckUnitsPerMB = 28, kRebuildUnits = 60, kRebuildUnitsPerMB = 8.6,
                 kLiveCatalogUnitsPerMB = 2.4;

// The size of a file in megabytes (0 when it is missing).
double megabytes(const QString& path);

} // namespace backup::restore
