/*
 * Checks that a frame header spells out a seven-digit length and that one byte follows the
 * payload.
 */
#include "Network/WzPacketFraming.h"

#include "Network/WzPacketType.h"

#include <gtest/gtest.h>

#include <string>

TEST(WzPacketFraming, WritesLongLengthsInFull)
{
    const std::string frame = BuildFrame(WzPacketData, 1, std::string(1000000, 'a'));
    EXPECT_EQ(frame.compare(0, 14, "NP2.1:1000000 "), 0);
    EXPECT_EQ(frame.size(), 14u + 1000000u + 1u);
}
