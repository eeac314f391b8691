#pragma once
// Platform layer: the millisecond clock.
// Provides: a monotonic 64-bit millisecond counter (CLOCK_MONOTONIC), sleeping,
// and a manual clock that tests switch on to step time exactly.

#include <cstdint>

namespace platform {

uint64_t MonotonicMilliseconds();
void SleepFor(uint32_t ms);

// While the manual clock is on, MonotonicMilliseconds returns its value.
void SetManualClock(bool enabled, uint64_t startMs = 0);
bool ManualClockOn();
void SetManualClockTime(uint64_t ms);
void AdvanceManualClock(uint64_t ms);

} // namespace platform
