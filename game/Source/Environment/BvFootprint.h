#pragma once

#include "Screen/KePixelRect.h"

#include <glm/glm.hpp>

#include <cstdint>

// Where a block of the 3D view can show on a target: its box (the model's
// cube from -1 to 1 on each axis, grown on every side by margin world units)
// seen through a view-projection onto a target of width x height pixels,
// rows from the bottom, with a pixel more on each side for the rounding of
// edges. The whole target when the box reaches behind the eye.

KePixelRect BoxPixels(const glm::mat4& viewProjection, const glm::mat4& model, float margin, int32_t width,
                      int32_t height);

// The box and the shadow it casts in the light from light: the rays through
// its corners as far as the farthest receiver, the plane z = farthestZ.
KePixelRect ShadowedPixels(const glm::mat4& viewProjection, const glm::mat4& model, float margin,
                           const glm::vec3& light, float farthestZ, int32_t width, int32_t height);
