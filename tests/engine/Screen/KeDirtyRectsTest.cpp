/*
 * Feeds lists of rectangles to a KeDirtyRects and compares what it keeps, in order, with the
 * expected list. The table covers clipping, merging and the switch to the whole target; a second
 * test covers AddWhole and Clear.
 */
#include "Screen/KeDirtyRects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr int32_t kSide = 640;

struct Case {
    std::string name;
    std::vector<KePixelRect> added;
    std::vector<KePixelRect> expected;
};
} // namespace

TEST(KeDirtyRectsTest, RectanglesAreClippedMergedAndCappedAndMostOfTheTargetIsAllOfIt)
{
    const KePixelRect whole = KePixelRect::Whole(kSide, kSide);
    // Rectangles are left, top, right, bottom, with right and bottom exclusive. The near pair
    // covers 400 + 400 pixels and its union 50 * 20 = 1000, so merging adds just 200. Past the
    // cap, five rectangles become four: joining the first two costs 10 * 510 - 200 = 4900 extra
    // pixels, no more than other pairs of corners and far less than a pair with the centre. In the
    // three-quarter case 640 * 480 is 307200 of 409600 pixels, which already counts as the whole.
    const std::vector<Case> cases = {
        {"nothing added", {}, {}},
        {"an empty one adds nothing", {{10, 10, 10, 50}}, {}},
        {"one outside the target adds nothing", {{kSide + 5, 0, kSide + 50, 40}}, {}},
        {"clipped to the target", {{-20, -20, 30, 40}}, {{0, 0, 30, 40}}},
        {"two far apart stay two", {{0, 0, 10, 10}, {400, 400, 410, 410}}, {{0, 0, 10, 10}, {400, 400, 410, 410}}},
        {"overlapping ones become one", {{0, 0, 100, 100}, {50, 50, 150, 150}}, {{0, 0, 150, 150}}},
        {"side by side along an edge: one", {{0, 0, 100, 100}, {100, 0, 200, 100}}, {{0, 0, 200, 100}}},
        {"near ones whose union adds little: one", {{0, 0, 20, 20}, {30, 0, 50, 20}}, {{0, 0, 50, 20}}},
        {"a union that reaches a third takes it too",
         {{0, 0, 100, 10}, {200, 0, 300, 10}, {90, 0, 210, 10}},
         {{0, 0, 300, 10}}},
        {"past the cap the cheapest pair merges",
         {{0, 0, 10, 10}, {0, 500, 10, 510}, {500, 0, 510, 10}, {500, 500, 510, 510}, {250, 250, 260, 260}},
         {{0, 0, 10, 510}, {500, 0, 510, 10}, {500, 500, 510, 510}, {250, 250, 260, 260}}},
        {"three quarters of the target: all of it", {{0, 0, kSide, 480}}, {whole}},
        {"nothing more once whole", {{0, 0, kSide, kSide}, {5, 5, 6, 6}}, {whole}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeDirtyRects rects(kSide, kSide);
        for (const KePixelRect& rect : c.added) {
            rects.Add(rect);
        }
        EXPECT_EQ(rects.Rects(), c.expected);
        EXPECT_EQ(rects.Empty(), c.expected.empty());
        // Whole must agree with the list: one rectangle that equals the full target.
        EXPECT_EQ(rects.Whole(), c.expected.size() == 1 && c.expected.front() == whole);
    }
}

TEST(KeDirtyRectsTest, AddWholeAndClear)
{
    KeDirtyRects rects(kSide, kSide);
    rects.Add({1, 1, 2, 2});
    rects.AddWhole();
    EXPECT_TRUE(rects.Whole());
    // The earlier one-pixel rectangle is absorbed, not added on top: 640 * 640 = 409600.
    EXPECT_EQ(rects.Area(), static_cast<int64_t>(kSide) * kSide);
    rects.Clear();
    EXPECT_TRUE(rects.Empty());
    EXPECT_EQ(rects.Area(), 0);
}
