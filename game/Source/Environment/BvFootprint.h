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

// Where a shape can cover samples of a target, in pixels (rows from the
// bottom), unrounded: a box, or everywhere.
struct BvPixelBounds {
    glm::vec2 low{0.0f};
    glm::vec2 high{0.0f};
    bool everywhere = false;

    bool Overlaps(const BvPixelBounds& other) const
    {
        return everywhere || other.everywhere ||
               (low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y);
    }
};

// A flat square of the 3D view (the square from -1 to 1 at z = 0) placed by
// its model-view-projection: the box of its corners, grown by a slack for the
// driver's snapping of vertices to its sub-pixel grid.
BvPixelBounds SquareBounds(const glm::mat4& modelViewProjection, int32_t width, int32_t height);
