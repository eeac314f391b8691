/*
 * Compares world positions, projection matrices, the light position and the shadow bias with
 * figures worked out by hand. Both grid sizes fill the same ten units, so a cell's side is 10 / n
 * and doubling n halves it.
 */
#include "Environment/BvWorldMapping.h"

#include <gtest/gtest.h>

namespace {
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
} // namespace

TEST(BvWorldMapping, EveryGridSpansTenUnitsAroundTheOrigin)
{
    struct Case {
        int32_t n;
        bool raised;
        float x, y;
        glm::vec3 world;
    };
    // For n = 10 the half side is 0.5, so x = 0 gives -5 + 0.5 = -4.5, while y runs downwards from
    // 5. Raised tiles lie at -8.03 for both sizes; the others lie half a side lower, at -8.53 or
    // -8.28. Positions off the grid and between tiles follow the same line.
    const Case cases[] = {
        {10, false, 0, 0, {-4.5f, 4.5f, -8.53f}},      {10, false, 9, 9, {4.5f, -4.5f, -8.53f}},
        {10, true, 0, 9, {-4.5f, -4.5f, -8.03f}},      {10, false, -1, 10, {-5.5f, -5.5f, -8.53f}},
        {20, false, 0, 0, {-4.75f, 4.75f, -8.28f}},    {20, true, 19, 0, {4.75f, 4.75f, -8.03f}},
        {10, false, 4.5f, 4.5f, {0.0f, 0.0f, -8.53f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " (" << c.x << ", " << c.y << ")");
        ExpectNear(TileToWorld(c.n, HalfCellSide(c.n), c.raised, c.x, c.y), c.world);
    }
}

TEST(BvWorldMapping, ProjectionEntries)
{
    const glm::mat4 editor = EditorProjection(1.0f);
    EXPECT_NEAR(editor[0][0], 1.0f / 0.5578517f, 1e-4f);
    EXPECT_NEAR(editor[1][1], 1.0f / 0.5578517f, 1e-4f);
    // Indices are column first. Planes at 1 and 30 give -31 / 29 here and -60 / 29 below.
    EXPECT_NEAR(editor[2][2], -1.0689655f, 1e-6f);
    EXPECT_NEAR(editor[3][2], -2.0689655f, 1e-6f);
    EXPECT_EQ(editor[2][3], -1.0f);
    EXPECT_EQ(editor[3][3], 0.0f);
    EXPECT_NEAR(EditorProjection(2.0f)[0][0], 1.0f / (2.0f * 0.5578517f), 1e-4f);

    // Target (2, -1, 5) at distance 5: q = 7.8, the frustum shifts against the target.
    const glm::mat4 follow = FollowProjection({2.0f, -1.0f, 5.0f}, 5.0f, 1.0f, false);
    const float tx = 2.0f / 7.8f * 0.5f;
    const float ty = -1.0f / 7.8f * 0.5f;
    EXPECT_NEAR(follow[0][0], 2.0f, 1e-5f);
    EXPECT_NEAR(follow[1][1], 2.0f, 1e-5f);
    EXPECT_NEAR(follow[2][0], -2.0f * tx, 1e-5f);
    EXPECT_NEAR(follow[2][1], -2.0f * ty, 1e-5f);
    // Planes at 5 and 30 give -35 / 25 = -1.4 and -300 / 25 = -12.
    EXPECT_EQ(follow[2][2], -1.4f);
    EXPECT_EQ(follow[2][3], -1.0f);
    EXPECT_EQ(follow[3][2], -12.0f);
    EXPECT_EQ(follow[3][3], 0.0f);
    // Flip vision mirrors the shift.
    EXPECT_NEAR(FollowProjection({2.0f, -1.0f, 5.0f}, 5.0f, 1.0f, true)[2][0], 2.0f * tx, 1e-5f);
}

TEST(BvWorldMapping, LightAndShadowBias)
{
    ExpectNear(LightPosition(0.7853982f, 10), {-5.656854f, 5.656854f, 8.0f});
    // Doubling n doubles only the height; the distance from the vertical axis stays 8.
    ExpectNear(LightPosition(0.7853982f, 20), {-5.656854f, 5.656854f, 16.0f});
    const glm::mat4 bias = ShadowBias();
    // The bias maps -1 to 1 onto 0 to 1 on each axis, which the two opposite corners pin.
    ExpectNear(glm::vec3(bias * glm::vec4(-1.0f, -1.0f, -1.0f, 1.0f)), {0.0f, 0.0f, 0.0f});
    ExpectNear(glm::vec3(bias * glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)), {1.0f, 1.0f, 1.0f});
}
