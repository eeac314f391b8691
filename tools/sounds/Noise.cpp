#include "Noise.h"

namespace sounds {

Noise::Noise(uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}

double Noise::Next()
{
    // xorshift32: small, fast and the same everywhere.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state / 2147483647.5 - 1.0;
}

} // namespace sounds
