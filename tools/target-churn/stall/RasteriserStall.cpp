// Loaded before the C library (LD_PRELOAD) into the reproducer, it watches
// the moment the software rasteriser's threads are most exposed in, and can
// stretch it. A thread that raised a fence's count to complete wakes the
// fence's waiters (a condition-variable broadcast) and unlocks the fence:
// if the fence was freed meanwhile, those are writes into freed memory. So
// on a driver thread ("llvmpipe-N") every broadcast, and every unlock of the
// lock it took last, checks whether the memory it is about to touch was
// freed since the thread took that lock or came to the broadcast, and ends
// the process with a message on stderr if so (status 134). To see it
// sooner, one broadcast in BLINKVALE_STALL_EVERY (4 unless given) waits
// BLINKVALE_STALL_US first (300 unless given; 0 waits never), as a thread
// the scheduler takes the processor from at that moment does.
#include "FreedBlocks.h"

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

// glibc's own free, by its own name.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" void __libc_free(void* pointer);

namespace {
using Broadcast = int (*)(pthread_cond_t*);
using MutexCall = int (*)(pthread_mutex_t*);

constexpr long kDefaultStallUs = 300;
constexpr long kDefaultEvery = 4;
constexpr long kNanosecondsPerMicrosecond = 1000;
constexpr long kNanosecondsPerSecond = 1000000000;

stall::FreedBlocks g_freed;

// The lock a driver thread took last, and the count of frees then.
struct TakenLock {
    const pthread_mutex_t* mutex = nullptr;
    uint64_t since = 0;
};
thread_local TakenLock t_taken;

long Setting(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && std::atol(text) >= 0 ? std::atol(text) : fallback;
}

bool OnRasteriserThread()
{
    // 0 not asked yet, 1 a rasteriser thread, 2 another.
    thread_local int kind = 0;
    if (kind == 0) {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        kind = std::strncmp(name, "llvmpipe-", std::strlen("llvmpipe-")) == 0 ? 1 : 2;
    }
    return kind == 1;
}

void Stall()
{
    static const long every = std::max(Setting("BLINKVALE_STALL_EVERY", kDefaultEvery), 1L);
    static const long stallNs = Setting("BLINKVALE_STALL_US", kDefaultStallUs) * kNanosecondsPerMicrosecond;
    static std::atomic<long> calls{0};
    if (stallNs == 0 || calls.fetch_add(1) % every != 0) {
        return;
    }
    timespec pause{stallNs / kNanosecondsPerSecond, stallNs % kNanosecondsPerSecond};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

[[noreturn]] void Report()
{
    constexpr char kMessage[] = "rasteriser stall: a driver thread was about to write into a fence freed while "
                                "it was still signalling it\n";
    (void)write(STDERR_FILENO, kMessage, sizeof(kMessage) - 1);
    std::abort();
}
} // namespace

extern "C" void free(void* pointer)
{
    if (pointer != nullptr) {
        const size_t size = malloc_usable_size(pointer);
        if (stall::FreedBlocks::Watched(size)) {
            g_freed.Record(pointer, size);
        }
    }
    __libc_free(pointer);
}

extern "C" int pthread_cond_broadcast(pthread_cond_t* cond)
{
    static const auto real = reinterpret_cast<Broadcast>(dlsym(RTLD_NEXT, "pthread_cond_broadcast"));
    if (OnRasteriserThread()) {
        const uint64_t since = g_freed.Count();
        Stall();
        if (g_freed.FreedSince(since, cond)) {
            Report();
        }
    }
    return real(cond);
}

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    static const auto real = reinterpret_cast<MutexCall>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    const int result = real(mutex);
    if (OnRasteriserThread()) {
        t_taken = {mutex, g_freed.Count()};
    }
    return result;
}

extern "C" int pthread_mutex_unlock(pthread_mutex_t* mutex)
{
    static const auto real = reinterpret_cast<MutexCall>(dlsym(RTLD_NEXT, "pthread_mutex_unlock"));
    if (t_taken.mutex == mutex && OnRasteriserThread()) {
        if (g_freed.FreedSince(t_taken.since, mutex)) {
            Report();
        }
        t_taken = {};
    }
    return real(mutex);
}
