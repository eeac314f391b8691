#include "Audio/KeMixKernels.h"

#include "Audio/KeMixGather.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

// Built with -ffp-contract=off: a fused multiply-add would round differently
// from the scalar code.

namespace {

using mixkernels::Layout;

// A vector of lanes elements of T. Each width works on blocks of its own
// number of output samples, the fastest measured for it: sixteen fill one
// x86-64-v4 register; wider than a register, a vector kept from one block
// to the next can go through memory.
template <typename T, int lanes>
struct Vector {
    typedef T Type __attribute__((vector_size(sizeof(T) * lanes)));
};

template <int lanes>
struct Block {
    using Shorts = typename Vector<int16_t, lanes>::Type;
    using Ints = typename Vector<int32_t, lanes>::Type;
    using Floats = typename Vector<float, lanes>::Type;
    // One sample for each frame of the block.
    using FrameShorts = typename Vector<int16_t, lanes / 2>::Type;
    static constexpr int kFrames = lanes / 2;
};

// Vectors are passed by reference only: their by-value calling convention
// differs between widths.

// Each frame's sample on both of its channels.
template <int lanes, std::size_t... lane>
[[gnu::always_inline]] inline void BothChannels(const typename Block<lanes>::FrameShorts& each,
                                                std::index_sequence<lane...>, typename Block<lanes>::Shorts& both)
{
    both = __builtin_shufflevector(each, each, (lane / 2)...);
}

// Each lane's partner, the other channel of its frame.
template <int lanes, std::size_t... lane>
[[gnu::always_inline]] inline void Partners(const typename Block<lanes>::Ints& both, std::index_sequence<lane...>,
                                            typename Block<lanes>::Ints& partners)
{
    partners = __builtin_shufflevector(both, both, (lane ^ 1)...);
}

// + 0.5 truncated toward zero, as every mixed sample is rounded.
[[gnu::always_inline]] inline int32_t Scaled(int16_t sample, float gain, int16_t under)
{
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<int32_t>(static_cast<float>(sample) * gain + 0.5f) + under;
}

// The scaled sums of the block's frames from frame on; gains holds the left
// and right amplitudes in turn, so no lane chooses its own.
template <int lanes, Layout layout>
[[gnu::always_inline]] inline void SumsOf(const int16_t* gathered, const int16_t* out, int frame,
                                          const typename Block<lanes>::Floats& gains, typename Block<lanes>::Ints& sums)
{
    using B = Block<lanes>;
    typename B::Ints source;
    if constexpr (layout == Layout::Mono) {
        typename B::FrameShorts each;
        std::memcpy(&each, gathered + frame, sizeof each);
        typename B::Shorts both;
        BothChannels<lanes>(each, std::make_index_sequence<lanes>{}, both);
        source = __builtin_convertvector(both, typename B::Ints);
    } else {
        typename B::Shorts samples;
        std::memcpy(&samples, gathered + 2 * frame, sizeof samples);
        source = __builtin_convertvector(samples, typename B::Ints);
        if constexpr (layout == Layout::StereoAsMono) {
            // Each lane plus its partner: the frame's mix in both.
            typename B::Ints partners;
            Partners<lanes>(source, std::make_index_sequence<lanes>{}, partners);
            source = (source + partners) >> 1;
        }
    }
    typename B::Shorts under;
    std::memcpy(&under, out + 2 * frame, sizeof under);
    const typename B::Floats scaled = __builtin_convertvector(source, typename B::Floats) * gains + 0.5f;
    sums = __builtin_convertvector(scaled, typename B::Ints) + __builtin_convertvector(under, typename B::Ints);
}

// The scaled sum of one sample of a frame past the last whole block.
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

template <int lanes>
[[gnu::always_inline]] inline void GainsOf(const float* amplitude, typename Block<lanes>::Floats& gains)
{
    for (int k = 0; k < lanes; ++k) {
        gains[k] = amplitude[k & 1];
    }
}

template <int lanes, Layout layout>
[[gnu::always_inline]] inline int32_t PeakLoop(const int16_t* gathered, const int16_t* out, int frames,
                                               const float* amplitude)
{
    using B = Block<lanes>;
    typename B::Floats gains;
    GainsOf<lanes>(amplitude, gains);
    typename B::Ints loudest = {};
    int i = 0;
    for (; i + B::kFrames <= frames; i += B::kFrames) {
        typename B::Ints sums;
        SumsOf<lanes, layout>(gathered, out, i, gains, sums);
        const typename B::Ints magnitude = sums < 0 ? -sums : sums;
        loudest = loudest < magnitude ? magnitude : loudest;
    }
    int32_t largest = 0;
    for (int k = 0; k < lanes; ++k) {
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
template <int lanes, Layout layout, bool divide>
[[gnu::always_inline]] inline void MixIntoLoop(const int16_t* gathered, int frames, const float* amplitude,
                                               float divisor, int16_t* out)
{
    using B = Block<lanes>;
    typename B::Floats gains;
    GainsOf<lanes>(amplitude, gains);
    int i = 0;
    for (; i + B::kFrames <= frames; i += B::kFrames) {
        typename B::Ints sums;
        SumsOf<lanes, layout>(gathered, out, i, gains, sums);
        if constexpr (divide) {
            sums =
                __builtin_convertvector(__builtin_convertvector(sums, typename B::Floats) / divisor, typename B::Ints);
        }
        sums = sums < -32768 ? -32768 : sums;
        sums = sums > 32767 ? 32767 : sums;
        const typename B::Shorts samples = __builtin_convertvector(sums, typename B::Shorts);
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

template <int lanes>
[[gnu::always_inline]] inline int32_t Peak(const int16_t* source, Layout layout, const int16_t* out, int frames,
                                           const float* amplitude)
{
    switch (layout) {
    case Layout::Mono: return PeakLoop<lanes, Layout::Mono>(source, out, frames, amplitude);
    case Layout::Stereo: return PeakLoop<lanes, Layout::Stereo>(source, out, frames, amplitude);
    default: return PeakLoop<lanes, Layout::StereoAsMono>(source, out, frames, amplitude);
    }
}

template <int lanes, bool divide>
[[gnu::always_inline]] inline void MixIntoBy(const int16_t* source, Layout layout, int frames, const float* amplitude,
                                             float divisor, int16_t* out)
{
    switch (layout) {
    case Layout::Mono: MixIntoLoop<lanes, Layout::Mono, divide>(source, frames, amplitude, divisor, out); break;
    case Layout::Stereo: MixIntoLoop<lanes, Layout::Stereo, divide>(source, frames, amplitude, divisor, out); break;
    default: MixIntoLoop<lanes, Layout::StereoAsMono, divide>(source, frames, amplitude, divisor, out); break;
    }
}

template <int lanes>
[[gnu::always_inline]] inline void MixInto(const int16_t* source, Layout layout, int frames, const float* amplitude,
                                           float divisor, int16_t* out)
{
    if (divisor == 1.0f) {
        MixIntoBy<lanes, false>(source, layout, frames, amplitude, divisor, out);
    } else {
        MixIntoBy<lanes, true>(source, layout, frames, amplitude, divisor, out);
    }
}

// The kernels of one width, named name, on blocks of lanes samples, built
// under the given function attributes, with gather where the width has one.
#define KE_MIX_WIDTH(space, name, lanes, gather, ...)                                                                  \
    namespace space {                                                                                                  \
    __VA_ARGS__ int32_t PeakOf(const int16_t* source, Layout layout, const int16_t* out, int frames,                   \
                               const float* amplitude)                                                                 \
    {                                                                                                                  \
        return Peak<lanes>(source, layout, out, frames, amplitude);                                                    \
    }                                                                                                                  \
    __VA_ARGS__ void MixIntoOf(const int16_t* source, Layout layout, int frames, const float* amplitude,               \
                               float divisor, int16_t* out)                                                            \
    {                                                                                                                  \
        MixInto<lanes>(source, layout, frames, amplitude, divisor, out);                                               \
    }                                                                                                                  \
    const mixkernels::Width kWidth{name, PeakOf, MixIntoOf, gather};                                                   \
    }

KE_MIX_WIDTH(baseline, "baseline", 8, nullptr)
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KE_MIX_WIDER_X86 1
KE_MIX_WIDTH(avx2, "x86-64-v3", 8, nullptr, __attribute__((target("arch=x86-64-v3"))))
KE_MIX_WIDTH(avx512, "x86-64-v4", 16, mixgather::ByPermutation, __attribute__((target("arch=x86-64-v4"))))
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
