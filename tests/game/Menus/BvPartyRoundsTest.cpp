// Whole party rounds on the menus' own party state: each turn launched as the
// level browser launches it, raced to the Finish as the race screen runs it.
#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Gameplay/BvPartyResultsManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "PartyFixture.h"
#include "Text/KeText.h"
#include "game/Gameplay/RaceScreenFixture.h"
#include "game/Gameplay/RaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class PartyRoundsTest : public partytest::PartyFixture {
protected:
    PartyRoundsTest()
    {
        WriteTours({{.name = "Small", .levels = 4, .cells = racetest::StartAndFinish()}});
        Coordinator().Session().gameMode = BvGameModeParty;
        App().SetFrameTime(1.0f / 60.0f);
    }

    OvGameplayManager& Race() { return *Coordinator().Gameplay(); }

    void Players(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            Party().SetOrAddPlayer(name, 0, Party().PlayerCount());
        }
    }

    // The launcher's start of a turn (or of a Marathon's next level), on the race it makes.
    void Launch(bool replay)
    {
        ASSERT_TRUE(Menus().LevelBrowser()->StartSession(replay));
        Race().SetInputActions(std::make_unique<BvInputActions>(&m_frames.input));
        Race().SetScreenInput(&m_frames.input);
    }

    // From the prompt's start (when it shows) through the countdown to the
    // Finish, ms of race time later, as the race screen runs it.
    void RaceFor(int64_t ms)
    {
        racetest::StartRacing(Coordinator(), m_frames, m_clock);
        const uint64_t start = GetMilliseconds();
        Race().LivePlayer()->SetPosition(8.0f * 64.0f, 8.0f * 64.0f);
        RaceFrame(start + static_cast<uint64_t>(ms) - 100, true);
        RaceFrame(start + static_cast<uint64_t>(ms), false);
        ASSERT_EQ(Race().FinalTime(), ms);
    }

    void RaceFrame(uint64_t at, bool right)
    {
        m_clock.Set(at);
        m_frames.keys[static_cast<int>(KeKey::Right)] = right ? 1 : 0;
        m_frames.Next();
        racetest::RaceStep(Coordinator());
    }

    std::string Prompt() { return Race().CentreText().Text(); }
    std::string YourTurn(const std::string& name) { return name + " " + LineText(BvLine::IsUp); }

    std::vector<std::string> StandingNames()
    {
        std::vector<std::string> names;
        for (const BvScoreEntry& entry : Party().RoundResults()) {
            names.push_back(entry.GetName());
        }
        return names;
    }
};

TEST_F(PartyRoundsTest, VersusGivesEachOfThreePlayersATurnOnTheSameLevel)
{
    Players({"ann", "bob", "cid"});
    Coordinator().Session().partyKind = BvPartyVersus;
    const int64_t times[] = {12000, 9500, 11000};
    for (uint32_t turn = 0; turn < 3; ++turn) {
        Launch(false);
        EXPECT_TRUE(Race().PromptShowing());
        EXPECT_EQ(Prompt(), YourTurn(Party().Players()[turn].name));
        EXPECT_EQ(Environment().CurrentLevel(), 0);
        RaceFor(times[turn]);
        EXPECT_EQ(App().AppState(), BvAppStateResults);
        if (turn == 1) {
            EXPECT_EQ(StandingNames(), (std::vector<std::string>{"bob", "ann"}));
        }
        if (turn < 2) {
            EXPECT_EQ(Party().CurrentPlayer(), turn + 1);
            EXPECT_TRUE(Party().RoundInProgress());
        }
    }
    // The round is over; the standings screen keeps its own copy, fastest first.
    EXPECT_FALSE(Party().RoundInProgress());
    EXPECT_TRUE(Party().RoundResults().empty());
    ASSERT_NE(Menus().PartyResults(), nullptr);
    EXPECT_EQ(Menus().PartyResults()->NameCell(0).Text(), "bob");
    EXPECT_EQ(Menus().PartyResults()->NameCell(1).Text(), "cid");
    EXPECT_EQ(Menus().PartyResults()->NameCell(2).Text(), "ann");
}

TEST_F(PartyRoundsTest, AMarathonTurnIsThreeLevelsWithOnePromptAndTheTotalRanked)
{
    Players({"ann", "bob"});
    Coordinator().Session().partyKind = BvPartyMarathon;
    Launch(false);
    const std::vector<int32_t> drawn = Party().MarathonLevels();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(Prompt(), YourTurn("ann"));
    for (int32_t level = 0; level < 3; ++level) {
        if (level > 0) {
            // The race asked for the next level at once: the coordinator's reset launches it.
            Launch(true);
            EXPECT_FALSE(Race().PromptShowing());
        }
        EXPECT_EQ(Environment().CurrentLevel(), drawn[static_cast<size_t>(level)]);
        RaceFor(4000 + 1000 * level);
    }
    ASSERT_EQ(Party().RoundResults().size(), 1u);
    EXPECT_EQ(Party().RoundResults()[0].TimeMs(), 4000 + 5000 + 6000);
    EXPECT_EQ(Party().CurrentPlayer(), 1u);
    // The second player races the same three, from a prompt naming them.
    Launch(false);
    EXPECT_EQ(Party().MarathonLevels(), drawn);
    EXPECT_EQ(Prompt(), YourTurn("bob"));
    EXPECT_EQ(Environment().CurrentLevel(), drawn[0]);
}

} // namespace
