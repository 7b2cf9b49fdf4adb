#include "core/memory/ProcessHeap.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace heap {

void keepFreedBlocksForReuse()
{
#if defined(__GLIBC__) && defined(__linux__)
    static std::once_flag once;
    std::call_once(once, [] {
        // Both are set: setting either one alone ends glibc's own adjustment of the other.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the largest glibc takes
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

void prepareForLargeData()
{
    keepFreedBlocksForReuse();
#if defined(__GLIBC__) && defined(__linux__)
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr std::size_t kAhead = 128u * 1024 * 1024;
        mallopt(M_TOP_PAD, int(kAhead));
        // A block larger than what the heap has left makes it grow by the block and the pad at once.
        void* block = std::malloc(16u * 1024 * 1024);
        if (!block)
            return;
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
        const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0));
        std::free(block);
        // Only where the block came from the grown heap; a refusal leaves ordinary pages.
        if (to > from && to - from >= kAhead)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    });
#endif
}

} // namespace heap
