// The test program's global operator new and delete: malloc and free, with a
// count of the allocations of each thread. GCC's sanitizers are shared
// libraries whose operators these replace like any library's; clang links its
// runtime's own into the program, so there the count is left out.
#include "Support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define BLINKVALE_RUNTIME_OWNS_NEW 1
#endif
#endif

#ifdef BLINKVALE_RUNTIME_OWNS_NEW

namespace testenv {
uint64_t AllocationsOnThisThread()
{
    return 0;
}

bool AllocationsCounted()
{
    return false;
}
} // namespace testenv

#else

namespace {
thread_local uint64_t t_allocations = 0;

void* Allocate(std::size_t size)
{
    ++t_allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
} // namespace

namespace testenv {
uint64_t AllocationsOnThisThread()
{
    return t_allocations;
}

bool AllocationsCounted()
{
    return true;
}
} // namespace testenv

void* operator new(std::size_t size)
{
    return Allocate(size);
}

void* operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

#endif
