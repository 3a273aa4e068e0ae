#include "platform/files/heap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace kv {

void preferLargeHeapPages()
{
    // Room for what a start and an ordinary session allocate, reserved at once (pages
    // become memory only when touched). A growth of the heap past it is a region of
    // its own that the advice does not reach: the program then goes on with small
    // pages there.
    constexpr std::size_t kRoom = 64u << 20;
    constexpr std::size_t kBlock = 96u << 10; // below the size malloc maps on its own
    mallopt(M_TOP_PAD, static_cast<int>(kRoom));
    void* const end = sbrk(0);
    std::vector<void*> blocks;
    blocks.reserve(64);
    while (sbrk(0) == end && blocks.size() < 64) {
        void* b = std::malloc(kBlock);
        if (!b)
            break;
        blocks.push_back(b);
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(end) + page - 1) & ~(page - 1);
    for (void* b : blocks)
        std::free(b);
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace kv
