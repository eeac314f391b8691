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

// A shadow reaches past its geometric outline by the shadow map's texels and
// the soft lookups around them: the margin, in world units, that takes them in.
inline constexpr float kShadowMargin = 0.05f;

// The box and the shadow it casts in the light from light: the rays through
// its corners as far as the farthest receiver, the plane z = farthestZ.
KePixelRect ShadowedPixels(const glm::mat4& viewProjection, const glm::mat4& model, float margin,
                           const glm::vec3& light, float farthestZ, int32_t width, int32_t height);

// The shadow that the box casts in the light from light on the plane
// z = planeZ behind it, as far as the box covers it too.
KePixelRect PlaneShadowPixels(const glm::mat4& viewProjection, const glm::mat4& model, float margin,
                              const glm::vec3& light, float planeZ, int32_t width, int32_t height);
