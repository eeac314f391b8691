#include "stall/FreedBlocks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {
constexpr size_t kFenceSize = 120;

// Blocks as malloc aligns them; only their addresses are used.
alignas(16) std::array<unsigned char, 4 * kFenceSize> g_blocks{};
const unsigned char* const kOther = g_blocks.data();
const unsigned char* const kFence = g_blocks.data() + 2 * kFenceSize;
} // namespace

TEST(FreedBlocksTest, ABlockCountsAsFreedOnlyByAFreeSinceTheMarkAndOnlyWithinItsSize)
{
    auto freed = std::make_unique<stall::FreedBlocks>();
    freed->Record(kOther, kFenceSize);
    const uint64_t since = freed->Count();
    EXPECT_FALSE(freed->FreedSince(since, kOther));
    freed->Record(kFence, kFenceSize);
    EXPECT_TRUE(freed->FreedSince(since, kFence));
    EXPECT_TRUE(freed->FreedSince(since, kFence + kFenceSize - 1));
    EXPECT_FALSE(freed->FreedSince(since, kFence + kFenceSize));
    EXPECT_FALSE(freed->FreedSince(since, kFence - 1));
    EXPECT_FALSE(freed->FreedSince(since, kOther));
}

// A free that has taken its slot but not yet written it leaves there the
// entry of the free a whole ring earlier, which must not be read as its own.
TEST(FreedBlocksTest, ASlotTakenButNotYetWrittenShowsNoneOfTheFreeARingEarlier)
{
    auto freed = std::make_unique<stall::FreedBlocks>();
    for (uint64_t i = 0; i < stall::FreedBlocks::kSlots; ++i) {
        freed->Record(kFence, kFenceSize);
    }
    const uint64_t since = freed->Count();
    const uint64_t taken = freed->Claim();
    EXPECT_FALSE(freed->FreedSince(since, kFence));
    freed->Write(taken, kOther, kFenceSize);
    EXPECT_FALSE(freed->FreedSince(since, kFence));
    EXPECT_TRUE(freed->FreedSince(since, kOther));
}
