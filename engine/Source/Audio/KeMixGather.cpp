#include "Audio/KeMixGather.h"

#if defined(KE_MIX_GATHER_BY_PERMUTATION)

#include <cstring>

// A block of output frames takes its source frames out of one window of the
// sound loaded whole, by indices worked out for all lanes at once. Mono
// blocks are sixteen frames out of a 32-sample window; stereo blocks eight
// frames (each one 32-bit word of its two samples) out of sixteen. Vectors
// are passed by reference only: their by-value calling convention differs
// between widths.

namespace {

using Shorts = int16_t __attribute__((vector_size(32)));
using Ints = int32_t __attribute__((vector_size(64)));
using FrameInts = int32_t __attribute__((vector_size(32)));
using MonoPositions = uint64_t __attribute__((vector_size(128)));
using StereoPositions = uint64_t __attribute__((vector_size(64)));
using MonoWindow = int16_t __attribute__((vector_size(64)));
using StereoWindow = int32_t __attribute__((vector_size(64)));

// Each pair of samples averaged, halved toward zero as the integer
// division does.
[[gnu::always_inline]] inline void Averaged(const Shorts& first, const Shorts& second, Shorts& average)
{
    average = __builtin_convertvector(
        (__builtin_convertvector(first, Ints) + __builtin_convertvector(second, Ints)) / 2, Shorts);
}

// The block's frames by index out of the window (averaged with the frame
// after each for terms 2), stored at to.
template <typename Kind, int terms, typename Window>
[[gnu::always_inline]] inline void TakeInto(const Window& window, const Window& index, int16_t* to)
{
    Shorts taken;
    Kind::Take(window, index, taken);
    if constexpr (terms == 2) {
        Shorts next;
        Kind::Take(window, index + 1, next);
        Averaged(taken, next, taken);
    }
    std::memcpy(to, &taken, sizeof taken);
}

template <int channels>
struct Blocks;

template <>
struct Blocks<1> {
    static constexpr int kFrames = 16;
    static constexpr int kWindow = 32;
    using Positions = MonoPositions;

    // The frames under each lane, as samples.
    [[gnu::always_inline]] static void Take(const MonoWindow& window, const MonoWindow& index, Shorts& taken)
    {
        const MonoWindow all = __builtin_shuffle(window, index);
        taken = __builtin_shufflevector(all, all, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    }

    template <int terms>
    [[gnu::always_inline]] static void Block(const int16_t* from, const Positions& offsets, int16_t* to)
    {
        MonoWindow window;
        std::memcpy(&window, from, sizeof window);
        // Narrowed half by half: sixteen 64-bit lanes at once narrow badly.
        const StereoPositions low = __builtin_shufflevector(offsets, offsets, 0, 1, 2, 3, 4, 5, 6, 7);
        const StereoPositions high = __builtin_shufflevector(offsets, offsets, 8, 9, 10, 11, 12, 13, 14, 15);
        const FrameInts lowLanes = __builtin_convertvector(low, FrameInts);
        const FrameInts highLanes = __builtin_convertvector(high, FrameInts);
        const Ints wide =
            __builtin_shufflevector(lowLanes, highLanes, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const Shorts lanes = __builtin_convertvector(wide, Shorts);
        const MonoWindow index = __builtin_shufflevector(lanes, lanes, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                         15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        TakeInto<Blocks, terms>(window, index, to);
    }
};

template <>
struct Blocks<2> {
    static constexpr int kFrames = 8;
    static constexpr int kWindow = 16;
    using Positions = StereoPositions;

    [[gnu::always_inline]] static void Take(const StereoWindow& window, const StereoWindow& index, Shorts& taken)
    {
        const StereoWindow all = __builtin_shuffle(window, index);
        std::memcpy(&taken, &all, sizeof taken);
    }

    template <int terms>
    [[gnu::always_inline]] static void Block(const int16_t* from, const Positions& offsets, int16_t* to)
    {
        StereoWindow window;
        std::memcpy(&window, from, sizeof window);
        const FrameInts lanes = __builtin_convertvector(offsets, FrameInts);
        const StereoWindow index =
            __builtin_shufflevector(lanes, lanes, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
        TakeInto<Blocks, terms>(window, index, to);
    }
};

template <int channels, int terms>
[[gnu::always_inline]] inline int GatherLoop(const int16_t* samples, uint64_t at, uint64_t step, int frames,
                                             int64_t sourceFrames, int16_t* to)
{
    using Kind = Blocks<channels>;
    // The last lane, and the frame after it for terms 2, must stay inside
    // the window whatever the fraction it starts from.
    if (((uint64_t{UINT32_MAX} + (Kind::kFrames - 1) * step) >> 32) + (terms - 1) >= Kind::kWindow) {
        return 0;
    }
    typename Kind::Positions steps;
    for (int n = 0; n < Kind::kFrames; ++n) {
        steps[n] = static_cast<uint64_t>(n) * step;
    }
    int i = 0;
    for (; i + Kind::kFrames <= frames; i += Kind::kFrames, at += Kind::kFrames * step) {
        const int64_t base = static_cast<int64_t>(at >> 32);
        if (base + Kind::kWindow > sourceFrames) {
            break;
        }
        const typename Kind::Positions offsets = ((at & UINT32_MAX) + steps) >> 32;
        Kind::template Block<terms>(samples + channels * base, offsets, to + channels * i);
    }
    return i;
}

} // namespace

namespace {

[[gnu::always_inline]] inline int Gather(const int16_t* samples, int channels, int terms, uint64_t at, uint64_t step,
                                         int frames, int64_t sourceFrames, int16_t* to)
{
    if (channels == 1) {
        return terms == 1 ? GatherLoop<1, 1>(samples, at, step, frames, sourceFrames, to)
                          : GatherLoop<1, 2>(samples, at, step, frames, sourceFrames, to);
    }
    return terms == 1 ? GatherLoop<2, 1>(samples, at, step, frames, sourceFrames, to)
                      : GatherLoop<2, 2>(samples, at, step, frames, sourceFrames, to);
}

} // namespace

namespace mixgather {

__attribute__((target("arch=x86-64-v4"))) int ByPermutation(const int16_t* samples, int channels, int terms,
                                                            uint64_t at, uint64_t step, int frames,
                                                            int64_t sourceFrames, int16_t* to)
{
    return Gather(samples, channels, terms, at, step, frames, sourceFrames, to);
}

} // namespace mixgather

#endif
