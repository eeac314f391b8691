/*
 * Stores matrices in a cache by entry index and looks them up again, to pin which entries exist
 * and what clearing one removes. A missing entry shows as a null result from the lookup.
 */
#include "Environment/BvModelCache.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

TEST(BvModelCache, CellsOutsideTheEntriesAreNeverCached)
{
    BvModelCache cache;
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 3.0f));
    // The cached range ends at -1 and 20, so 21 is the first whole coordinate refused above it.
    struct Case {
        float x, y;
        bool cached;
    };
    // An entity may stand anywhere, also off the level.
    const Case cases[] = {
        {-1.0f, -1.0f, true}, {20.0f, 20.0f, true}, {21.0f, 0.0f, false}, {0.0f, 25.5f, false},
        {-2.5f, 0.0f, false}, {1e9f, 0.0f, false},  {-1e9f, 3.0f, false}, {4.7f, 5.2f, true},
    };
    for (const Case& c : cases) {
        const int32_t x = BvModelCache::EntryOf(c.x);
        const int32_t y = BvModelCache::EntryOf(c.y);
        cache.Store(x, y, model);
        EXPECT_EQ(cache.Find(x, y) != nullptr, c.cached) << c.x << ", " << c.y;
    }
    EXPECT_EQ(BvModelCache::EntryOf(4.7f), 5);
}

TEST(BvModelCache, ChangingACellForgetsOnlyItsEntry)
{
    BvModelCache cache;
    cache.Store(4, 6, glm::mat4(2.0f));
    cache.Store(5, 6, glm::mat4(3.0f));
    // Entries sit one above their cell: cell (3, 5) is entry (4, 6), so the neighbour (5, 6) must
    // survive.
    cache.ClearCell(3, 5);
    EXPECT_EQ(cache.Find(4, 6), nullptr);
    ASSERT_NE(cache.Find(5, 6), nullptr);
    EXPECT_EQ((*cache.Find(5, 6))[0][0], 3.0f);
    cache.ClearCell(40, -7);
    cache.ClearAll();
    EXPECT_EQ(cache.Find(5, 6), nullptr);
}
