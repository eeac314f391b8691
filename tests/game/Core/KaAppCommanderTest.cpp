#include "Core/KaAppCommander.h"

#include "Core/BvCoordinator.h"

#include <gtest/gtest.h>

TEST(KaAppCommanderDeathTest, HaltsWhenNoCoordinatorIsPublished)
{
    EXPECT_EXIT(KaAppCommander::C(), testing::ExitedWithCode(1), "");
}

TEST(KaAppCommander, ReachesThePublishedCoordinatorUntilItIsDeleted)
{
    auto* coordinator = new BvCoordinator(nullptr, BvCoordinator::BareForTests{});
    EXPECT_EQ(KaAppCommander::C(), coordinator);
    delete coordinator;
    EXPECT_EXIT(KaAppCommander::C(), testing::ExitedWithCode(1), "");
}
