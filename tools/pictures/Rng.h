#pragma once
// A small fixed-seed generator (xorshift), so that the speckles and spots of
// the pictures come out the same on every run.

#include <cstdint>

namespace pictures {

class Rng {
public:
    explicit Rng(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}

    uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // 0 to count − 1.
    int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }
    // 0 to 1.
    float Unit() { return static_cast<float>(Next() % 10000u) / 10000.0f; }

private:
    uint32_t m_state;
};

} // namespace pictures
