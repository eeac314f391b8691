#pragma once
// Platform layer: the process's memory.
// Provides: large blocks kept in mappings of their own, and the heap's free
// pages handed back to the system, in every thread's heap, and how much of
// the process is resident.

namespace platform {

// Blocks of 128 KiB and more (pictures, sounds, buffers) get mappings of
// their own, handed back whole when freed. The C library would otherwise move
// its threshold up after the first such free, and later large blocks would go
// into the heap, where the holes they leave stay resident.
void KeepLargeBlocksMapped();

// For after a burst of short-lived allocations (the start-up's loads on worker
// threads), so that memory freed there stops counting as resident.
void ReturnFreeMemory();

// The bytes of the process held in memory now (0 where the system does not say).
long long ResidentBytes();

} // namespace platform
