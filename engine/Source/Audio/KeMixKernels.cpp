#include "Audio/KeMixKernels.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

// Built with -ffp-contract=off: a fused multiply-add would round differently
// from the scalar code.

namespace {

// Sixteen output samples (eight stereo frames) as one vector of each type.
// Vectors are passed by reference only: their by-value calling convention
// differs between widths.
constexpr int kFrames = 8;
using Shorts = int16_t __attribute__((vector_size(4 * kFrames)));
using Ints = int32_t __attribute__((vector_size(8 * kFrames)));
using Floats = float __attribute__((vector_size(8 * kFrames)));
using FrameShorts = int16_t __attribute__((vector_size(2 * kFrames)));
using FrameInts = int32_t __attribute__((vector_size(4 * kFrames)));
using FrameFloats = float __attribute__((vector_size(4 * kFrames)));

// + 0.5 truncated toward zero, as every mixed sample is rounded.
[[gnu::always_inline]] inline int32_t Scaled(int16_t sample, float gain, int16_t under)
{
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<int32_t>(static_cast<float>(sample) * gain + 0.5f) + under;
}

using mixkernels::Layout;

// Each of eight samples on both channels.
[[gnu::always_inline]] inline void BothChannels(const FrameFloats& each, Floats& source)
{
    source = __builtin_shufflevector(each, each, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
}

// The scaled sums of the eight frames from frame on; gains holds the left
// and right amplitudes in turn, so no lane chooses its own.
template <Layout layout>
[[gnu::always_inline]] inline void SumsOf(const int16_t* gathered, const int16_t* out, int frame, const Floats& gains,
                                          Ints& sums)
{
    Floats source;
    if constexpr (layout == Layout::Stereo) {
        Shorts samples;
        std::memcpy(&samples, gathered + 2 * frame, sizeof samples);
        source = __builtin_convertvector(samples, Floats);
    } else if constexpr (layout == Layout::StereoAsMono) {
        Shorts samples;
        std::memcpy(&samples, gathered + 2 * frame, sizeof samples);
        const Ints wide = __builtin_convertvector(samples, Ints);
        const FrameInts left = __builtin_shufflevector(wide, wide, 0, 2, 4, 6, 8, 10, 12, 14);
        const FrameInts right = __builtin_shufflevector(wide, wide, 1, 3, 5, 7, 9, 11, 13, 15);
        BothChannels(__builtin_convertvector((left + right) >> 1, FrameFloats), source);
    } else {
        FrameShorts samples;
        std::memcpy(&samples, gathered + frame, sizeof samples);
        BothChannels(__builtin_convertvector(samples, FrameFloats), source);
    }
    Shorts under;
    std::memcpy(&under, out + 2 * frame, sizeof under);
    sums = __builtin_convertvector(source * gains + 0.5f, Ints) + __builtin_convertvector(under, Ints);
}

// The scaled sum of one sample of a frame past the last whole vector.
template <Layout layout>
[[gnu::always_inline]] inline int32_t SumAt(const int16_t* gathered, const int16_t* out, int frame, int channel,
                                            const float* amplitude)
{
    int16_t sample = 0;
    if constexpr (layout == Layout::Stereo) {
        sample = gathered[2 * frame + channel];
    } else if constexpr (layout == Layout::StereoAsMono) {
        sample = static_cast<int16_t>((gathered[2 * frame] + gathered[2 * frame + 1]) >> 1);
    } else {
        sample = gathered[frame];
    }
    return Scaled(sample, amplitude[channel], out[2 * frame + channel]);
}

[[gnu::always_inline]] inline void GainsOf(const float* amplitude, Floats& gains)
{
    for (int k = 0; k < 2 * kFrames; ++k) {
        gains[k] = amplitude[k & 1];
    }
}

template <Layout layout>
[[gnu::always_inline]] inline int32_t PeakLoop(const int16_t* gathered, const int16_t* out, int frames,
                                               const float* amplitude)
{
    Floats gains;
    GainsOf(amplitude, gains);
    Ints loudest = {};
    int i = 0;
    for (; i + kFrames <= frames; i += kFrames) {
        Ints sums;
        SumsOf<layout>(gathered, out, i, gains, sums);
        const Ints magnitude = sums < 0 ? -sums : sums;
        loudest = loudest < magnitude ? magnitude : loudest;
    }
    int32_t largest = 0;
    for (int k = 0; k < 2 * kFrames; ++k) {
        largest = std::max(largest, loudest[k]);
    }
    for (; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            largest = std::max(largest, std::abs(SumAt<layout>(gathered, out, i, channel, amplitude)));
        }
    }
    return largest;
}

[[gnu::always_inline]] inline int16_t Saturated(int32_t value)
{
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// Dividing by 1 changes nothing, so that case skips the division.
template <Layout layout, bool divide>
[[gnu::always_inline]] inline void MixIntoLoop(const int16_t* gathered, int frames, const float* amplitude,
                                               float divisor, int16_t* out)
{
    Floats gains;
    GainsOf(amplitude, gains);
    int i = 0;
    for (; i + kFrames <= frames; i += kFrames) {
        Ints sums;
        SumsOf<layout>(gathered, out, i, gains, sums);
        if constexpr (divide) {
            sums = __builtin_convertvector(__builtin_convertvector(sums, Floats) / divisor, Ints);
        }
        sums = sums < -32768 ? -32768 : sums;
        sums = sums > 32767 ? 32767 : sums;
        const Shorts samples = __builtin_convertvector(sums, Shorts);
        std::memcpy(out + 2 * i, &samples, sizeof samples);
    }
    for (; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            int32_t sum = SumAt<layout>(gathered, out, i, channel, amplitude);
            if constexpr (divide) {
                sum = static_cast<int32_t>(static_cast<float>(sum) / divisor);
            }
            out[2 * i + channel] = Saturated(sum);
        }
    }
}

// Each layout's loop, chosen once per call.
template <template <Layout> class Loop, typename... Arguments>
[[gnu::always_inline]] inline auto ByLayout(Layout layout, Arguments... arguments)
{
    switch (layout) {
    case Layout::Mono: return Loop<Layout::Mono>::Run(arguments...);
    case Layout::Stereo: return Loop<Layout::Stereo>::Run(arguments...);
    default: return Loop<Layout::StereoAsMono>::Run(arguments...);
    }
}

template <Layout layout>
struct PeakOfLayout {
    [[gnu::always_inline]] static int32_t Run(const int16_t* source, const int16_t* out, int frames,
                                              const float* amplitude)
    {
        return PeakLoop<layout>(source, out, frames, amplitude);
    }
};

template <Layout layout>
struct MixIntoLayout {
    [[gnu::always_inline]] static void Run(const int16_t* source, int frames, const float* amplitude, float divisor,
                                           int16_t* out)
    {
        if (divisor == 1.0f) {
            MixIntoLoop<layout, false>(source, frames, amplitude, divisor, out);
        } else {
            MixIntoLoop<layout, true>(source, frames, amplitude, divisor, out);
        }
    }
};

// The kernels as functions of one width, named name, built under the given
// function attributes, with gather where the width has one.
#define KE_MIX_WIDTH(space, name, gather, ...)                                                                         \
    namespace space {                                                                                                  \
    __VA_ARGS__ int32_t Peak(const int16_t* source, Layout layout, const int16_t* out, int frames,                     \
                             const float* amplitude)                                                                   \
    {                                                                                                                  \
        return ByLayout<PeakOfLayout>(layout, source, out, frames, amplitude);                                         \
    }                                                                                                                  \
    __VA_ARGS__ void MixInto(const int16_t* source, Layout layout, int frames, const float* amplitude, float divisor,  \
                             int16_t* out)                                                                             \
    {                                                                                                                  \
        ByLayout<MixIntoLayout>(layout, source, frames, amplitude, divisor, out);                                      \
    }                                                                                                                  \
    const mixkernels::Width kWidth{name, Peak, MixInto, gather};                                                       \
    }

KE_MIX_WIDTH(baseline, "baseline", nullptr)
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KE_MIX_WIDER_X86 1

// Each pair of samples averaged, halved toward zero as the integer
// division does.
[[gnu::always_inline]] inline void Averaged(const Shorts& first, const Shorts& second, Shorts& average)
{
    average = __builtin_convertvector(
        (__builtin_convertvector(first, Ints) + __builtin_convertvector(second, Ints)) / 2, Shorts);
}

// The gather by permutation: a block of output frames takes its source
// frames out of one window of the sound loaded whole, by indices worked out
// for all lanes at once. Mono blocks are sixteen frames out of a 32-sample
// window; stereo blocks eight frames (each one 32-bit word of its two
// samples) out of sixteen.
using MonoPositions = uint64_t __attribute__((vector_size(128)));
using StereoPositions = uint64_t __attribute__((vector_size(64)));
using MonoWindow = int16_t __attribute__((vector_size(64)));
using StereoWindow = int32_t __attribute__((vector_size(64)));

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
        Shorts taken;
        Take(window, index, taken);
        if constexpr (terms == 2) {
            Shorts next;
            Take(window, index + 1, next);
            Averaged(taken, next, taken);
        }
        std::memcpy(to, &taken, sizeof taken);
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
        Shorts taken;
        Take(window, index, taken);
        if constexpr (terms == 2) {
            Shorts next;
            Take(window, index + 1, next);
            Averaged(taken, next, taken);
        }
        std::memcpy(to, &taken, sizeof taken);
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

// The permutations pay off only with a whole window in one register and
// lanes of 16 bits (x86-64-v4); narrower widths gather four frames at a time
// in the mixer.
namespace avx512 {
__attribute__((target("arch=x86-64-v4"))) int GatherOf(const int16_t* samples, int channels, int terms, uint64_t at,
                                                       uint64_t step, int frames, int64_t sourceFrames, int16_t* to)
{
    return Gather(samples, channels, terms, at, step, frames, sourceFrames, to);
}
} // namespace avx512

KE_MIX_WIDTH(avx2, "x86-64-v3", nullptr, __attribute__((target("arch=x86-64-v3"))))
KE_MIX_WIDTH(avx512, "x86-64-v4", GatherOf, __attribute__((target("arch=x86-64-v4"))))
#endif
#undef KE_MIX_WIDTH

// The width a test chose; none for the widest.
std::atomic<const mixkernels::Width*> g_chosen{nullptr};

} // namespace

namespace mixkernels {

std::vector<Width> Supported()
{
    std::vector<Width> widths;
#if defined(KE_MIX_WIDER_X86)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4")) {
        widths.push_back(avx512::kWidth);
    }
    if (__builtin_cpu_supports("x86-64-v3")) {
        widths.push_back(avx2::kWidth);
    }
#endif
    widths.push_back(baseline::kWidth);
    return widths;
}

const Width& Current()
{
    if (const Width* chosen = g_chosen.load(std::memory_order_acquire)) {
        return *chosen;
    }
    static const Width s_widest = Supported().front(); // decided once, safely from any thread
    return s_widest;
}

void Use(const Width* width)
{
    g_chosen.store(width, std::memory_order_release);
}

} // namespace mixkernels
