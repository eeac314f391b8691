/*
 * Checks that reading a missing registry key inserts it, and that integers and strings under one
 * key stay apart.
 */
#include "App/KeRegistry.h"

#include <gtest/gtest.h>

TEST(KeRegistry, AbsentKeysReadAsZeroOrEmptyAndAreInserted)
{
    KeRegistry registry;
    EXPECT_EQ(registry.GetInt("KE_MISSING"), 0);
    EXPECT_TRUE(registry.HasInt("KE_MISSING"));
    EXPECT_EQ(registry.GetString("KE_OTHER"), "");
    EXPECT_TRUE(registry.HasString("KE_OTHER"));
}

TEST(KeRegistry, IntegerAndStringMapsAreSeparate)
{
    KeRegistry registry;
    registry.SetString("KE_KEY", "7");
    EXPECT_FALSE(registry.HasInt("KE_KEY"));
    // The read itself creates the integer entry with 0; the string "7" is neither converted nor
    // changed.
    EXPECT_EQ(registry.GetInt("KE_KEY"), 0);
    EXPECT_TRUE(registry.HasInt("KE_KEY"));
    EXPECT_EQ(registry.GetString("KE_KEY"), "7");

    registry.SetInt("KE_KEY", 3);
    registry.SetInt("KE_KEY", 4);
    EXPECT_EQ(registry.GetInt("KE_KEY"), 4);
    EXPECT_EQ(registry.GetString("KE_KEY"), "7");
}
