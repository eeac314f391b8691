#include "Menus/BvUiContainer.h"

#include "Core/BvCoordinator.h"

#include <gtest/gtest.h>

TEST(BvUiContainer, HoldsThePopupWhileTheFrontEndScreensAreNotBuilt)
{
    BvCoordinator coordinator(nullptr, BvCoordinator::BareForTests{});
    BvUiContainer container;
    EXPECT_NE(container.Popup(), nullptr);
    EXPECT_EQ(container.Splash(), nullptr);
    EXPECT_EQ(container.MenuManager(), nullptr);
    EXPECT_EQ(container.Highscores(), nullptr);
    container.DeleteMembers();
    EXPECT_EQ(container.Popup(), nullptr);
}
