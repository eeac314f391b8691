/*
 * Gives the time in milliseconds, from the system's monotonic clock or from a stored counter that
 * moves only when it is set or advanced. SleepFor waits in real time in both cases.
 */
#include "Platform/MonotonicClock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<uint64_t> g_manualMs{0};
} // namespace

uint64_t MonotonicMilliseconds()
{
    if (g_manual.load(std::memory_order_acquire)) {
        return g_manualMs.load(std::memory_order_acquire);
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

void SleepFor(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetManualClock(bool enabled, uint64_t startMs)
{
    // The time goes in before the switch, so a reader that sees the manual clock on does not get
    // an older time.
    g_manualMs.store(startMs, std::memory_order_release);
    g_manual.store(enabled, std::memory_order_release);
}

bool ManualClockOn()
{
    return g_manual.load(std::memory_order_acquire);
}

void SetManualClockTime(uint64_t ms)
{
    g_manualMs.store(ms, std::memory_order_release);
}

void AdvanceManualClock(uint64_t ms)
{
    g_manualMs.fetch_add(ms, std::memory_order_acq_rel);
}

} // namespace platform
