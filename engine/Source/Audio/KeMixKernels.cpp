#include "Audio/KeMixKernels.h"

#include "Audio/KeMixGather.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

// Between 16-bit samples and 32-bit lanes, as the compiler converts any
// vector; a saturated narrowing is the clamp to 16 bits.
template <int lanes>
struct PlainConversions {
    static constexpr int kLanes = lanes;
    using B = Block<lanes>;

    [[gnu::always_inline]] static void Widen(const typename B::Shorts& samples, typename B::Ints& wide)
    {
        wide = __builtin_convertvector(samples, typename B::Ints);
    }

    [[gnu::always_inline]] static void Saturate(const typename B::Ints& sums, typename B::Shorts& samples)
    {
        typename B::Ints clamped = sums < -32768 ? -32768 : sums;
        clamped = clamped > 32767 ? 32767 : clamped;
        samples = __builtin_convertvector(clamped, typename B::Shorts);
    }
};

// The kernels of one width, named name, its samples converted by Ops on
// blocks of Ops::kLanes samples, with gather where the width has one.
#define KE_MIX_WIDTH(name, Ops, gather)                                                                                \
    int32_t PeakOf(const int16_t* source, Layout layout, const int16_t* out, int frames, const float* amplitude)       \
    {                                                                                                                  \
        return Peak<Ops>(source, layout, out, frames, amplitude);                                                      \
    }                                                                                                                  \
    void MixIntoOf(const int16_t* source, Layout layout, int frames, const float* amplitude, float divisor,            \
                   int16_t* out)                                                                                       \
    {                                                                                                                  \
        MixInto<Ops>(source, layout, frames, amplitude, divisor, out);                                                 \
    }                                                                                                                  \
    const mixkernels::Width kWidth{name, PeakOf, MixIntoOf, gather};

namespace baseline {
#if defined(__SSE2__)
// SSE2, part of every x86-64 processor, widens by unpacking and narrows with
// saturation in one instruction.
struct Conversions {
    static constexpr int kLanes = 8;
    using B = Block<kLanes>;
    using Quad = Vector<int32_t, 4>::Type;

    [[gnu::always_inline]] static void Widen(const B::Shorts& samples, B::Ints& wide)
    {
        const auto eight = reinterpret_cast<__m128i>(samples);
        const auto low = reinterpret_cast<Quad>(_mm_srai_epi32(_mm_unpacklo_epi16(eight, eight), 16));
        const auto high = reinterpret_cast<Quad>(_mm_srai_epi32(_mm_unpackhi_epi16(eight, eight), 16));
        wide = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }

    [[gnu::always_inline]] static void Saturate(const B::Ints& sums, B::Shorts& samples)
    {
        const Quad low = __builtin_shufflevector(sums, sums, 0, 1, 2, 3);
        const Quad high = __builtin_shufflevector(sums, sums, 4, 5, 6, 7);
        samples = reinterpret_cast<B::Shorts>(
            _mm_packs_epi32(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
    }
};
#else
using Conversions = PlainConversions<8>;
#endif
#include "Audio/KeMixLoops.inc"
KE_MIX_WIDTH("baseline", Conversions, nullptr)
} // namespace baseline

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KE_MIX_WIDER_X86 1

// The compiler widens and narrows a vector of eight or sixteen lanes in
// halves; these widths have one instruction for each.
#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace avx2 {

struct Conversions {
    static constexpr int kLanes = 8;
    using B = Block<kLanes>;

    [[gnu::always_inline]] static void Widen(const B::Shorts& samples, B::Ints& wide)
    {
        wide = reinterpret_cast<B::Ints>(_mm256_cvtepi16_epi32(reinterpret_cast<__m128i>(samples)));
    }

    [[gnu::always_inline]] static void Saturate(const B::Ints& sums, B::Shorts& samples)
    {
        const auto both = reinterpret_cast<__m256i>(sums);
        samples = reinterpret_cast<B::Shorts>(
            _mm_packs_epi32(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1)));
    }
};

#include "Audio/KeMixLoops.inc"
KE_MIX_WIDTH("x86-64-v3", Conversions, nullptr)
} // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("arch=x86-64-v4")
namespace avx512 {

struct Conversions {
    static constexpr int kLanes = 16;
    using B = Block<kLanes>;

    [[gnu::always_inline]] static void Widen(const B::Shorts& samples, B::Ints& wide)
    {
        // Masked forms: the unmasked ones start from an undefined register,
        // which the compiler warns of.
        wide = reinterpret_cast<B::Ints>(_mm512_maskz_cvtepi16_epi32(0xFFFF, reinterpret_cast<__m256i>(samples)));
    }

    [[gnu::always_inline]] static void Saturate(const B::Ints& sums, B::Shorts& samples)
    {
        samples = reinterpret_cast<B::Shorts>(_mm512_maskz_cvtsepi32_epi16(0xFFFF, reinterpret_cast<__m512i>(sums)));
    }
};

#include "Audio/KeMixLoops.inc"
KE_MIX_WIDTH("x86-64-v4", Conversions, mixgather::ByPermutation)
} // namespace avx512
#pragma GCC pop_options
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
