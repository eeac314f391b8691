#pragma once

#include <cstdint>

// Where the play area sits in a window of another shape: scaled by the same
// factor both ways to fit, centred, with bars on the two other sides, as SDL's
// renderer places a logical size. The origin is in play-area pixels.
struct KeLetterbox {
    int32_t x = 0;
    int32_t y = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

    bool operator==(const KeLetterbox&) const = default;
};

KeLetterbox ComputeLetterbox(int32_t windowWidth, int32_t windowHeight, int32_t width, int32_t height);
