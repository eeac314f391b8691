#include "Environment/BvDrawBatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Three pictures, A, B and C; each item a box 8 pixels wide at x on one row.
const int kPictures[3] = {};

BvBatchItem Item(char picture, float x, bool lookupFree = false)
{
    return {&kPictures[picture - 'A'], lookupFree, {{x, 0.0f}, {x + 8.0f, 8.0f}, false}};
}
} // namespace

// An item joins the last draw of its picture and program unless an item
// drawn between them overlaps it: the order of what overlaps is kept.
TEST(BvDrawBatches, AnItemJoinsTheLastDrawOfItsKindUnlessAnItemBetweenOverlapsIt)
{
    using Batches = std::vector<std::vector<size_t>>;
    struct Case {
        std::string name;
        std::vector<BvBatchItem> items;
        Batches batches;
    };
    BvBatchItem everywhere = Item('B', 100.0f);
    everywhere.bounds.everywhere = true;
    const Case cases[] = {
        {"apart", {Item('A', 0), Item('B', 10), Item('A', 20)}, {{0, 2}, {1}}},
        {"B under the second A", {Item('A', 0), Item('B', 15), Item('A', 20)}, {{0}, {1}, {2}}},
        {"B under the first A only", {Item('A', 0), Item('B', 5), Item('A', 20)}, {{0, 2}, {1}}},
        {"C between under the last A",
         {Item('A', 0), Item('B', 40), Item('C', 25), Item('A', 20)},
         {{0}, {1}, {2}, {3}}},
        {"past a draw of another kind apart",
         {Item('A', 0), Item('B', 40), Item('C', 60), Item('B', 20)},
         {{0}, {1, 3}, {2}}},
        {"another program", {Item('A', 0), Item('A', 10, true), Item('A', 20)}, {{0, 2}, {1}}},
        {"touching edges only", {Item('A', 0), Item('B', 8), Item('A', 16)}, {{0, 2}, {1}}},
        {"behind the eye", {Item('A', 0), everywhere, Item('A', 20)}, {{0}, {1}, {2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BatchInOrder(c.items), c.batches) << c.name;
    }
}
