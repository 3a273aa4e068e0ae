#include "platform/files/process_lock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using kv::ProcessLock;

// A second open of the file is refused while the first holds it, and may take it
// once the first is gone; the file goes with its holder.
TEST(ProcessLock, OneHolderAtATimeAndFreedWithItsHolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zbq.sqlite.lock");
    {
        auto first = std::make_unique<ProcessLock>(path);
        EXPECT_EQ(first->state(), ProcessLock::State::Held);
        EXPECT_TRUE(QFileInfo::exists(path));
        ProcessLock second(path);
        EXPECT_EQ(second.state(), ProcessLock::State::HeldElsewhere);
        first.reset();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    ProcessLock again(path);
    EXPECT_EQ(again.state(), ProcessLock::State::Held);
}

// A file left behind by a holder that died is only a file: the lock is free.
TEST(ProcessLock, AFileLeftBehindIsNoLock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zbq.sqlite.lock");
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("12345\nenergoaudit\n");
    left.close();
    ProcessLock lock(path);
    EXPECT_EQ(lock.state(), ProcessLock::State::Held);
}

TEST(ProcessLock, AFolderThatCannotBeWrittenGivesNoLock)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    ProcessLock lock(dir.filePath("zbq.sqlite.lock"));
    EXPECT_EQ(lock.state(), ProcessLock::State::Unavailable);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ProcessLock, AMissingFolderGivesNoLock)
{
    QTemporaryDir dir;
    ProcessLock lock(dir.filePath("missing/zbq.sqlite.lock"));
    EXPECT_EQ(lock.state(), ProcessLock::State::Unavailable);
}
