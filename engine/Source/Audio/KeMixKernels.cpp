#include "Audio/KeMixKernels.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

// Built with -fopenmp-simd (the loops' simd pragmas, nothing of OpenMP's
// run time) and -ffp-contract=off: a fused multiply-add would round
// differently from the scalar code.

namespace {

// The loops, inlined into one function of each width, so the vectoriser
// builds them for that width's instructions.
[[gnu::always_inline]] inline int32_t ScaledSumsLoop(const int16_t* gathered, const int16_t* out, int count,
                                                     const float* amplitude, int32_t* sums)
{
    const float left = amplitude[0];
    const float right = amplitude[1];
    int32_t loudest = 0;
    // + 0.5 truncated toward zero, as every mixed sample is rounded.
#pragma omp simd reduction(max : loudest)
    for (int k = 0; k < count; ++k) {
        const float gain = (k & 1) != 0 ? right : left;
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        const int32_t sum = static_cast<int32_t>(static_cast<float>(gathered[k]) * gain + 0.5f) + out[k];
        sums[k] = sum;
        loudest = std::max(loudest, std::abs(sum));
    }
    return loudest;
}

[[gnu::always_inline]] inline void DivideIntoLoop(const int32_t* sums, int count, float divisor, int16_t* out)
{
    if (divisor == 1.0f) { // dividing by 1 changes nothing
#pragma omp simd
        for (int k = 0; k < count; ++k) {
            const int32_t sum = sums[k];
            out[k] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        }
        return;
    }
#pragma omp simd
    for (int k = 0; k < count; ++k) {
        const auto quotient = static_cast<int32_t>(static_cast<float>(sums[k]) / divisor);
        out[k] = static_cast<int16_t>(std::clamp(quotient, -32768, 32767));
    }
}

[[gnu::always_inline]] inline void MixToMonoLoop(int16_t* gathered, int frames)
{
#pragma omp simd
    for (int i = 0; i < frames; ++i) {
        const auto mono = static_cast<int16_t>((gathered[2 * i] + gathered[2 * i + 1]) >> 1);
        gathered[2 * i] = mono;
        gathered[2 * i + 1] = mono;
    }
}

// The three loops as functions of one width, named name, built under the
// given function attributes.
#define KE_MIX_WIDTH(space, name, ...)                                                                                 \
    namespace space {                                                                                                  \
    __VA_ARGS__ int32_t ScaledSums(const int16_t* gathered, const int16_t* out, int count, const float* amplitude,     \
                                   int32_t* sums)                                                                      \
    {                                                                                                                  \
        return ScaledSumsLoop(gathered, out, count, amplitude, sums);                                                  \
    }                                                                                                                  \
    __VA_ARGS__ void DivideInto(const int32_t* sums, int count, float divisor, int16_t* out)                           \
    {                                                                                                                  \
        DivideIntoLoop(sums, count, divisor, out);                                                                     \
    }                                                                                                                  \
    __VA_ARGS__ void MixToMono(int16_t* gathered, int frames)                                                          \
    {                                                                                                                  \
        MixToMonoLoop(gathered, frames);                                                                               \
    }                                                                                                                  \
    const mixkernels::Width kWidth{name, ScaledSums, DivideInto, MixToMono};                                           \
    }

KE_MIX_WIDTH(baseline, "baseline")
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KE_MIX_WIDER_X86 1
KE_MIX_WIDTH(avx2, "x86-64-v3", __attribute__((target("arch=x86-64-v3"))))
KE_MIX_WIDTH(avx512, "x86-64-v4", __attribute__((target("arch=x86-64-v4"))))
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
