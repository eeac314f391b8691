#pragma once

#include <cstdint>

// How KeSurface::DrawText sets a label. Set the fields that differ by name:
//   screen.DrawText(colour, x, y, {.size = 3, .centreX = true}, "READY");
// (x, y) is the label's top left, unless centred or right-aligned.
struct KeTextOptions {
    int32_t size = 1;
    int32_t weight = 1;
    int32_t letterSpacing = 1;
    bool centreX = false;
    bool centreY = false;
    float alpha = 1.0f;
    // x is the label's right edge.
    bool rightAlign = false;
    // Filled behind the label; the transparent key (KeSurface::KeyColor) fills nothing.
    uint32_t background = 0x00FF00FF;
};
