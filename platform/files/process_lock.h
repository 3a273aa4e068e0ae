#pragma once
#include <QString>

namespace kv {

// An exclusive lock on a file, held while the object lives. The lock belongs to the
// open file, so the system drops it when the process ends, however it ends: a lock
// left by a program that no longer runs is free at once, and taking it needs no
// write that must reach the disk before the program can go on.
class ProcessLock {
public:
    enum class State {
        Held,         // this process holds the lock
        HeldElsewhere, // another open of the file holds it (another program)
        Unavailable,  // the file cannot be made or opened (e.g. a read-only folder)
    };

    explicit ProcessLock(const QString& path);
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    State state() const { return state_; }

private:
    QString path_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace kv
