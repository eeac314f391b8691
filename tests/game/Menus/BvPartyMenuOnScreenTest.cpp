// The whole game: a party of two from the main menu to the first Versus turn
// on the shipped first tour.
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Core/BvScreenId.h"
#include "Core/BvTranslationTable.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvUiContainer.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "game/Core/GameOnScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PartyMenuOnScreen : public gametest::GameOnScreen {
protected:
    void SetUp() override
    {
        m_shippedMaps = true;
        m_fixedFrameTime = 1.0f / 60.0f;
        GameOnScreen::SetUp();
    }

    BvMenuManager& Menus() { return *m_coordinator->UiContainer()->MenuManager(); }

    void Type(const std::string& letters)
    {
        for (const char c : letters) {
            Press(static_cast<KeKey>(static_cast<int>(KeKey::A) + (c - 'a')));
        }
    }
};

TEST_F(PartyMenuOnScreen, TwoPlayersStartAVersusRoundOnTheTutorial)
{
    Menus().SetCurrentScreen(BvScreenMainMenu);
    Frame();
    Press(KeKey::Down);
    Press(KeKey::Down);
    Press(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenParty);
    EXPECT_EQ(m_coordinator->Session().gameMode, BvGameModeParty);
    Frame();
    Type("ann");
    // Down to the bottom row, add, the second name, then start.
    Press(KeKey::Down);
    Press(KeKey::Down);
    Press(KeKey::Return);
    Type("bob");
    // Past the faces and the player row (previous, remove) to the bottom row.
    Press(KeKey::Down);
    Press(KeKey::Down);
    Press(KeKey::Down);
    Press(KeKey::Right);
    Press(KeKey::Return);
    BvPartyMenu& party = Menus().PartyMenu();
    ASSERT_EQ(party.PlayerCount(), 2);
    EXPECT_EQ(party.Players()[0].name, "ann");
    EXPECT_EQ(party.Players()[1].name, "bob");
    ASSERT_EQ(party.View(), BvPartyView::ModeChoice);
    Press(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    EXPECT_EQ(m_coordinator->Session().partyKind, BvPartyVersus);
    EXPECT_EQ(m_coordinator->Environment()->GetLevelName(), "TUTORIAL");
    Press(KeKey::Return);
    EXPECT_EQ(m_app->AppState(), BvAppStateRace);
    EXPECT_TRUE(party.RoundInProgress());
    EXPECT_EQ(party.CurrentPlayer(), 0u);
    // The race waits at the prompt that names the first player.
    ASSERT_NE(m_coordinator->Gameplay(), nullptr);
    EXPECT_TRUE(m_coordinator->Gameplay()->PromptShowing());
    EXPECT_EQ(m_coordinator->Gameplay()->CentreText().Text(),
              "ann " + m_coordinator->Translations()->GetTranslation(BvLine::IsUp));
}

} // namespace
