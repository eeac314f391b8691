#include "App/KeRandom.h"

namespace {
// Linear congruential generator; the top 15 bits of the state are the value.
uint32_t g_state = 1;
} // namespace

int32_t KeRand()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int32_t>((g_state >> 16) & 0x7FFFu);
}

void KeSeedRandom(uint32_t seed)
{
    g_state = seed;
}
