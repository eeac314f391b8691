#pragma once

#include <cstdint>

// The colour walk of the Finish tile: around the colour wheel through six
// corners, one channel at a time, about 250 channel steps per second. The
// Finish pictures are drawn with pixels of the start colour 0xFE0000; each
// step says which colour they hold and which they take instead. Red never
// exceeds 0xFE, so the Finish never turns into the transparent key.
class BvFinishRainbow {
public:
    static constexpr uint32_t StartColour = 0xFE0000;

    struct Step {
        uint32_t from;
        uint32_t to;
    };

    // One frame of dt seconds. A frame that reaches a corner stops on it and
    // turns to the next channel; the colour moves on from the next frame.
    Step Advance(float dt);

    uint32_t Colour() const { return m_colour; }
    int32_t Phase() const { return m_phase; }
    void Reset(uint32_t colour, int32_t phase);

private:
    uint32_t m_colour = StartColour;
    int32_t m_phase = 1;
};
