#include "platform/files/heap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The memory flags ("VmFlags") of the mapping that holds the address.
QString flagsAt(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const QRegularExpression range(QStringLiteral("^([0-9a-f]+)-([0-9a-f]+) "));
    bool inside = false;
    for (const QByteArray& raw : smaps.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        const auto m = range.match(line);
        if (m.hasMatch()) {
            inside = m.captured(1).toULongLong(nullptr, 16) <= at && at < m.captured(2).toULongLong(nullptr, 16);
        } else if (inside && line.startsWith(QLatin1String("VmFlags:"))) {
            return line;
        }
    }
    return {};
}

} // namespace

// What the program allocates after the call lies in memory advised for large pages
// ("hg"), so the start takes one fault for a large page instead of one for each small
// page; the heap goes on working as before.
TEST(Heap, WhatIsAllocatedAfterTheCallMayUseLargePages)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator does not use the program heap";
#endif
    if (!QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
        GTEST_SKIP() << "no large pages on this system";
    kv::preferLargeHeapPages();
    std::vector<char*> blocks;
    for (int i = 0; i < 64; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(64 << 10)));
        ASSERT_NE(blocks.back(), nullptr);
        blocks.back()[0] = static_cast<char>(i);
    }
    EXPECT_TRUE(flagsAt(blocks.back()).contains(QLatin1String(" hg"))) << flagsAt(blocks.back()).toStdString();
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(blocks[i][0], static_cast<char>(i));
        std::free(blocks[i]);
    }
}
