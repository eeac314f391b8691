#pragma once

#include <cstdint>

// The mixer's gather by permutation, for processors of x86-64-v4 (a whole
// window of a sound in one register, lanes of 16 bits): built only where
// the compiler can build it for them.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KE_MIX_GATHER_BY_PERMUTATION 1
namespace mixgather {

// As mixkernels::Width::gather; to be called only on such a processor.
int ByPermutation(const int16_t* samples, int channels, int terms, uint64_t at, uint64_t step, int frames,
                  int64_t sourceFrames, int16_t* to);

} // namespace mixgather
#endif
