#pragma once

#include <cstdint>

// The game's pseudo-random numbers with the C library contract its code was
// written against: values 0 to 32767, one sequence, seeded once at start-up.
constexpr int32_t KE_RAND_MAX = 32767;

int32_t KeRand();
void KeSeedRandom(uint32_t seed);
