/*
 * Turns grid cells into world positions and builds the matrices that view and light them. The
 * functions keep no state, so callers must pass the same n throughout, with s from HalfCellSide.
 * Matrices are indexed column first: projection[2][3] puts -z into w.
 */
#include "Environment/BvWorldMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr float kCubeDepth = -8.53f;
constexpr float kFineGridLift = 0.25f;
constexpr float kFollowNear = 5.0f;
constexpr float kFrustumScale = 5.0f;
constexpr float kLightDistance = 8.0f;
} // namespace

float HalfCellSide(int32_t n)
{
    return n == 20 ? 0.25f : 0.5f;
}

glm::vec3 TileToWorld(int32_t n, float s, bool raised, float x, float y)
{
    // The middle of the grid in cells: 4.5 for n = 10, so with s = 0.5 column 0 lands at x = -4.5
    // and column 9 at 4.5.
    const float h = static_cast<float>(n) * 0.5f - 0.5f;
    const float z = (raised ? s : 0.0f) + (n == 20 ? kFineGridLift : 0.0f) + kCubeDepth;
    return {2.0f * s * x - 2.0f * s * h, 2.0f * s * h - 2.0f * s * y, z};
}

glm::vec4 CubeCorner(int32_t corner)
{
    return {(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f, (corner & 4) != 0 ? 1.0f : -1.0f, 1.0f};
}

glm::vec4 SquareCorner(int32_t corner)
{
    return {(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f, 0.0f, 1.0f};
}

float NearestZ(const glm::mat4& model)
{
    // The lowest float; min() is the smallest positive one and would beat corners at negative z.
    float nearest = -std::numeric_limits<float>::max();
    for (int32_t corner = 0; corner < kCubeCorners; ++corner) {
        nearest = std::max(nearest, (model * CubeCorner(corner)).z);
    }
    return nearest;
}

float SquareFarthestZ(const glm::mat4& model)
{
    float farthest = std::numeric_limits<float>::max();
    for (int32_t corner = 0; corner < kSquareCorners; ++corner) {
        farthest = std::min(farthest, (model * SquareCorner(corner)).z);
    }
    return farthest;
}

glm::mat4 EditorProjection(float aspect)
{
    // The field of view is "22.5" taken as radians, as the game always has:
    // about 58 degrees vertically.
    const float t = std::tan(22.5f);
    glm::mat4 projection(0.0f);
    projection[0][0] = 1.0f / (aspect * t);
    projection[1][1] = 1.0f / t;
    projection[2][2] = -31.0f / 29.0f;
    projection[2][3] = -1.0f;
    projection[3][2] = -60.0f / 29.0f;
    return projection;
}

glm::mat4 FollowProjection(const glm::vec3& target, float distance, float aspect, bool flipped)
{
    // Must not be zero, as both shifts divide by it. With q = 10, target.x = 2, aspect 1 and no
    // flip, tx is 0.1, so left is -3 and right 2: the window moves but stays 5 wide.
    const float q = target.z + distance - 2.2f;
    const float f = flipped ? -1.0f : 1.0f;
    const float tx = (target.x * f / q) * 0.5f;
    const float ty = (target.y * f / q) * 0.5f;
    const float right = (aspect * 0.5f - tx) * kFrustumScale;
    const float left = (-aspect * 0.5f - tx) * kFrustumScale;
    const float top = (0.5f - ty) * kFrustumScale;
    const float bottom = (-0.5f - ty) * kFrustumScale;
    glm::mat4 projection(0.0f);
    projection[0][0] = 2.0f * kFollowNear / (right - left);
    projection[1][1] = 2.0f * kFollowNear / (top - bottom);
    projection[2][0] = (right + left) / (right - left);
    projection[2][1] = (top + bottom) / (top - bottom);
    projection[2][2] = -1.4f;
    projection[2][3] = -1.0f;
    projection[3][2] = -12.0f;
    return projection;
}

glm::vec3 LightPosition(float angle, int32_t n)
{
    const float height = n == 20 ? 2.0f : 1.0f;
    // Angle 0 gives (0, 8, 8) over a 10-cell grid; growing from there, it turns the light towards
    // -x.
    return {-kLightDistance * std::sin(angle), kLightDistance * std::cos(angle), kLightDistance * height};
}

glm::mat4 ShadowBias()
{
    // Given column by column: the last four values hold the 0.5 shift added after halving, so -1
    // becomes 0 and 1 stays 1, depth included.
    return glm::mat4(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f);
}
