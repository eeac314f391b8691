#pragma once

#include "Screen/KePixelRect.h"

#include <glm/glm.hpp>

#include <cstdint>

class KeTexture;

// One block as a pass of the 3D view drew it: all its pixels depend on of
// its own, and where on the pass's target they lie.
struct BvDrawnBlock {
    glm::mat4 model{1.0f};
    const KeTexture* texture = nullptr;
    uint64_t textureGeneration = 0;
    float alpha = 1.0f;
    uint32_t colour = 0;
    bool castsShadow = false;
    // Its box on the target: the screen, or the shadow map in the shadow pass.
    KePixelRect pixels;
    // Its box and its shadow on the screen (while shadows are on).
    KePixelRect shadowed;

    // Draws the same pixels, wherever the rectangles say they lie.
    bool LooksLike(const BvDrawnBlock& other) const
    {
        return model == other.model && texture == other.texture && textureGeneration == other.textureGeneration &&
               alpha == other.alpha && colour == other.colour && castsShadow == other.castsShadow;
    }
};
