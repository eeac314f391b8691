// Platform layer: the process's memory (glibc's mallopt and malloc_trim, which
// goes through every thread's arena).
#include "Platform/Memory.h"

#include <malloc.h>

namespace platform {

void KeepLargeBlocksMapped()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void ReturnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
