// Platform layer: the process's memory (glibc's mallopt and malloc_trim, which
// goes through every thread's arena), and /proc/self/statm.
#include "Platform/Memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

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

long long ResidentBytes()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    long long pages = 0;
    long long resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace platform
