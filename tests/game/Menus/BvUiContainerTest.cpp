#include "Menus/BvUiContainer.h"

#include "Core/BvScreenId.h"
#include "MenuScreenFixture.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvSplashScreen.h"

#include <gtest/gtest.h>

namespace {
using BvUiContainerTest = MenuScreenFixture;
} // namespace

TEST_F(BvUiContainerTest, HoldsTheSplashTheMenuManagerOnTheMainMenuTheHighscoresAndThePopup)
{
    BvUiContainer container(BvMenuDevices{&m_screen, &m_frames.input, m_audio.get(), nullptr});
    EXPECT_NE(container.Splash(), nullptr);
    ASSERT_NE(container.MenuManager(), nullptr);
    EXPECT_EQ(container.MenuManager()->CurrentScreen(), BvScreenMainMenu);
    EXPECT_NE(container.Highscores(), nullptr);
    EXPECT_NE(container.Popup(), nullptr);
}
