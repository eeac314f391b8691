#pragma once

#include <cstdint>

namespace sounds {

// White noise from a fixed seed: the same seed gives the same noise on every
// run, so the generated files never change unless the sounds do.
class Noise {
public:
    explicit Noise(uint32_t seed);
    // The next value, evenly spread over −1 … 1.
    double Next();

private:
    uint32_t m_state;
};

} // namespace sounds
