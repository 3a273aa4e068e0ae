#include "platform/files/process_lock.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kv {

ProcessLock::ProcessLock(const QString& path)
    : path_(path)
{
    const QByteArray name = QFile::encodeName(path);
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    // Who holds it, for a person looking at the folder; nothing reads it back.
    const QByteArray who = QByteArray::number(qint64(::getpid())) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd_, who.constData(), size_t(who.size()), 0);
    }
}

ProcessLock::~ProcessLock()
{
    if (fd_ < 0)
        return;
    // Removed while still held, so no other program is left holding a file that is
    // about to go.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

} // namespace kv
