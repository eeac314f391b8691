#pragma once

#include <cstdint>

class KeTexture;

// One cell's block in the 3D view: a cube (queued for the pass) or, flat, a
// square drawn at once. Set the fields that differ by name:
//   DrawBlock({.texture = t, .castsShadow = true, .cache = true, .x = 3.0f, .y = 4.0f});
struct BvBlockDraw {
    // None: untextured, in the colour alone (the editor's pick picture).
    KeTexture* texture = nullptr;
    // Half the cell's side (the Finish).
    bool halfSize = false;
    // The grid the position is counted on; 0 is the level's own.
    int32_t gridSize = 0;
    bool flat = false;
    // Turns about the vertical axis (the pickups, outside the editor).
    bool spin = false;
    // Squares never cast shadows, whatever this says.
    bool castsShadow = false;
    // The model matrix may come from and go to the per-cell cache.
    bool cache = false;
    float alpha = 1.0f;
    // Lies just above the floor (the decorations).
    bool decal = false;
    // White leaves the texture as it is.
    uint32_t colour = 0xFFFFFFFF;
    // In cells; need not be whole.
    float x = 0.0f;
    float y = 0.0f;
};
