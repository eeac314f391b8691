#pragma once

// The fence watch's record of the last frees of blocks about a fence's size,
// written by any thread and read by the rasteriser's without a lock. A free
// takes its number first and writes its entry after, so a reader can come to
// a slot whose free has its number but not yet its entry: the slot still
// holds the entry of the free a whole ring earlier. Each entry therefore
// carries the lap of the number it was written for, and a reader takes only
// an entry of the lap it looks for. An entry not written yet is no loss: its
// free gives the block back only after writing it.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace stall {

class FreedBlocks {
public:
    static constexpr size_t kLeastWatched = 96;
    static constexpr size_t kMostWatched = 160;
    static constexpr uint64_t kSlots = 4096;

    static bool Watched(size_t size) { return size >= kLeastWatched && size <= kMostWatched; }

    // The two halves of recording a free, apart so that a test can stop between them.
    uint64_t Claim() { return m_count.fetch_add(1); }
    void Write(uint64_t number, const void* start, size_t size)
    {
        m_slots[number % kSlots].store(Pack(number, reinterpret_cast<uintptr_t>(start), size));
    }
    void Record(const void* start, size_t size) { Write(Claim(), start, size); }

    // The number the next free takes: a reader's mark of "since now".
    uint64_t Count() const { return m_count.load(); }

    // Whether a block that a free numbered `since` or later gave back holds the address.
    bool FreedSince(uint64_t since, const void* address) const
    {
        const uint64_t now = Count();
        const auto at = reinterpret_cast<uintptr_t>(address);
        for (uint64_t number = now > since + kSlots ? now - kSlots : since; number < now; ++number) {
            const uint64_t entry = m_slots[number % kSlots].load();
            if ((entry >> kLapShift) != Lap(number)) {
                continue;
            }
            const uintptr_t start = (entry & kStartMask) << kAlignShift;
            const size_t size = kLeastWatched + ((entry >> kSizeShift) & kSizeMask);
            if (at >= start && at < start + size) {
                return true;
            }
        }
        return false;
    }

private:
    // One store writes an entry whole: the block's start (16-byte aligned,
    // below 2^47) without its low bits, its size above the least watched, and
    // the lap of the free's number.
    static constexpr int kAlignShift = 4;
    static constexpr int kSizeShift = 43;
    static constexpr int kLapShift = 50;
    static constexpr uint64_t kStartMask = (uint64_t{1} << kSizeShift) - 1;
    static constexpr uint64_t kSizeMask = (uint64_t{1} << (kLapShift - kSizeShift)) - 1;
    static constexpr uint64_t kLapMask = (uint64_t{1} << (64 - kLapShift)) - 1;
    static_assert(kMostWatched - kLeastWatched <= kSizeMask);

    static uint64_t Lap(uint64_t number) { return (number / kSlots) & kLapMask; }
    static uint64_t Pack(uint64_t number, uintptr_t start, size_t size)
    {
        return Lap(number) << kLapShift | uint64_t{size - kLeastWatched} << kSizeShift |
               ((start >> kAlignShift) & kStartMask);
    }

    std::array<std::atomic<uint64_t>, kSlots> m_slots{};
    std::atomic<uint64_t> m_count{0};
};

} // namespace stall
