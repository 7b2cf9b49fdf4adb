#include "report/HeapReuse.h"

#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace reports {

void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] {
        // Both are set: setting either one alone ends glibc's own adjustment of the other.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the largest glibc takes
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

} // namespace reports
