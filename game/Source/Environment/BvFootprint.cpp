#include "Environment/BvFootprint.h"

#include "Environment/BvWorldMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr int32_t kCorners = kCubeCorners;
// Partly covered pixels at the edges, and their multisamples.
constexpr int32_t kEdgePixels = 2;
// Nearer the eye than this (in clip w) a point has no place on the target.
constexpr float kBehindEye = 1e-4f;
// Far more than a driver's snapping of a vertex (a 256th of a pixel or finer)
// and the rounding of its place.
constexpr float kSnapSlack = 1.0f / 64.0f;

using Corners = std::array<glm::vec3, kCorners>;

// The world box around the model's cube, grown by margin.
Corners WorldBox(const glm::mat4& model, float margin)
{
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (int32_t i = 0; i < kCorners; ++i) {
        const glm::vec3 world(model * CubeCorner(i));
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    low -= glm::vec3(margin);
    high += glm::vec3(margin);
    Corners box;
    for (int32_t i = 0; i < kCorners; ++i) {
        box[static_cast<size_t>(i)] = {(i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y,
                                       (i & 4) != 0 ? high.z : low.z};
    }
    return box;
}

class PixelBounds {
public:
    PixelBounds(const glm::mat4& viewProjection, int32_t width, int32_t height)
        : m_viewProjection(viewProjection), m_width(width), m_height(height)
    {
    }

    void Add(const glm::vec3& point)
    {
        const glm::vec4 clip = m_viewProjection * glm::vec4(point, 1.0f);
        if (clip.w < kBehindEye) {
            m_whole = true;
            return;
        }
        const float x = (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(m_width);
        const float y = (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(m_height);
        m_low = glm::min(m_low, glm::vec2(x, y));
        m_high = glm::max(m_high, glm::vec2(x, y));
    }

    // Anywhere on the target.
    void AddEverywhere() { m_whole = true; }

    BvPixelBounds Bounds() const { return {m_low - glm::vec2(kSnapSlack), m_high + glm::vec2(kSnapSlack), m_whole}; }

    KePixelRect Rect() const
    {
        if (m_whole) {
            return KePixelRect::Whole(m_width, m_height);
        }
        // Far outside the target the floats need not fit an integer.
        const auto clamp = [](float v, int32_t size) {
            return static_cast<int32_t>(std::clamp(v, -1.0f, static_cast<float>(size) + 1.0f));
        };
        const KePixelRect rect{
            clamp(std::floor(m_low.x), m_width) - kEdgePixels, clamp(std::floor(m_low.y), m_height) - kEdgePixels,
            clamp(std::ceil(m_high.x), m_width) + kEdgePixels, clamp(std::ceil(m_high.y), m_height) + kEdgePixels};
        return rect.ClippedTo(m_width, m_height);
    }

private:
    glm::mat4 m_viewProjection;
    int32_t m_width;
    int32_t m_height;
    glm::vec2 m_low{std::numeric_limits<float>::max()};
    glm::vec2 m_high{std::numeric_limits<float>::lowest()};
    bool m_whole = false;
};
} // namespace

KePixelRect BoxPixels(const glm::mat4& viewProjection, const glm::mat4& model, float margin, int32_t width,
                      int32_t height)
{
    PixelBounds bounds(viewProjection, width, height);
    for (const glm::vec3& corner : WorldBox(model, margin)) {
        bounds.Add(corner);
    }
    return bounds.Rect();
}

// The shadow of a convex box lies within the hull of its corners and of
// where the rays from the light through them meet the farthest receiver.
KePixelRect ShadowedPixels(const glm::mat4& viewProjection, const glm::mat4& model, float margin,
                           const glm::vec3& light, float farthestZ, int32_t width, int32_t height)
{
    PixelBounds bounds(viewProjection, width, height);
    for (const glm::vec3& corner : WorldBox(model, margin)) {
        bounds.Add(corner);
        const float run = corner.z - light.z;
        // The rays through a corner level with or above the light never reach the receivers' plane.
        if (run >= -kBehindEye) {
            bounds.AddEverywhere();
        } else if (corner.z > farthestZ) {
            bounds.Add(light + (corner - light) * ((farthestZ - light.z) / run));
        }
    }
    return bounds.Rect();
}

// The shadow on the plane is the hull of where the rays from the light
// through the box's corners meet it.
KePixelRect PlaneShadowPixels(const glm::mat4& viewProjection, const glm::mat4& model, float margin,
                              const glm::vec3& light, float planeZ, int32_t width, int32_t height)
{
    PixelBounds bounds(viewProjection, width, height);
    for (const glm::vec3& corner : WorldBox(model, margin)) {
        const float run = corner.z - light.z;
        if (run >= -kBehindEye) {
            bounds.AddEverywhere();
        } else if (corner.z > planeZ) {
            bounds.Add(light + (corner - light) * ((planeZ - light.z) / run));
        } else {
            bounds.Add(corner);
        }
    }
    return bounds.Rect();
}

BvPixelBounds SquareBounds(const glm::mat4& modelViewProjection, int32_t width, int32_t height)
{
    PixelBounds bounds(modelViewProjection, width, height);
    for (int32_t corner = 0; corner < kSquareCorners; ++corner) {
        bounds.Add(glm::vec3(SquareCorner(corner)));
    }
    return bounds.Bounds();
}
