#include "Menus/BvUiContainer.h"

#include "Core/BvScreenId.h"
#include "MenuScreenFixture.h"
#include "Menus/BvMenuManager.h"
#include "Online/BvOnlineScreens.h"

#include <gtest/gtest.h>

namespace {
using BvUiContainerTest = MenuScreenFixture;
} // namespace

// The splash it lends its menus is run through them in BvSplashScreenTest.
TEST_F(BvUiContainerTest, ANewContainersMenusStartOnTheMainMenu)
{
    const BvUiContainer container(Coordinator(), BvMenuDevices{&m_screen, &m_frames.input, m_audio.get(), nullptr},
                                  OnlineScreenMakers());
    EXPECT_EQ(container.MenuManager()->CurrentScreen(), BvScreenMainMenu);
}
