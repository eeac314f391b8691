/*
 * Plays the race screen one frame at a time at chosen milliseconds and checks what the player sees
 * and hears: the countdown digits and sounds, the pause behind a popup, the restart after a death
 * and where a finish leads. Expect runs one frame for each row of a table and then compares it, so
 * times within a test must not go back. The sound numbers in a row are totals so far, which means
 * that a row repeating the totals before it claims a silent frame.
 */
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvPopup.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Menus/BvUiContainer.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "game/Gameplay/RaceScreenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using racetest::RaceScreenTest;

namespace {

struct CountdownStep {
    int64_t ms;
    std::string digit;
    int32_t countdowns;
    int32_t starts;
};

class RaceFrameTest : public RaceScreenTest {
protected:
    std::string Digit() { return Race().CentreText().Text(); }

    void Expect(const std::vector<CountdownStep>& steps)
    {
        for (const CountdownStep& step : steps) {
            FrameAt(step.ms);
            EXPECT_EQ(Digit(), step.digit) << "at " << step.ms << " ms";
            EXPECT_EQ(world.Count("Countdown"), step.countdowns) << "at " << step.ms << " ms";
            EXPECT_EQ(world.Count("Start"), step.starts) << "at " << step.ms << " ms";
        }
    }

    BvPopup& Popup() { return *ui->Popup(); }
};

TEST_F(RaceFrameTest, AnOrdinaryCountdownShowsTwoOneZeroAndStartsAfterTwoSeconds)
{
    EXPECT_EQ(Digit(), "2");
    EXPECT_EQ(world.Count("Countdown"), 1);
    // The digit is the limit's whole seconds less the whole seconds gone: 2 - 1 = 1 at 1990 ms and
    // 2 - 2 = 0 at 2000 ms. The race starts 1 ms past the limit, and the last row shows that
    // "Start" is not played twice.
    Expect({{0, "2", 1, 0},
            {999, "2", 1, 0},
            {1000, "1", 2, 0},
            {1990, "1", 2, 0},
            // Exactly the limit is still the countdown: its digit 0 with the sound.
            {2000, "0", 3, 0},
            {2001, "0", 3, 1},
            {3000, "0", 3, 1}});
    EXPECT_TRUE(Race().RaceRunning());
}

TEST_F(RaceFrameTest, TheTutorialCountsFromFiveAndStartsAfterFiveSeconds)
{
    world.Map().AssignLevelName("TUTORIAL");
    NewRace();
    Expect({{0, "5", 1, 0},
            {1000, "4", 2, 0},
            {2000, "3", 3, 0},
            {2500, "3", 3, 0},
            {3000, "2", 4, 0},
            {4000, "1", 5, 0},
            {5000, "0", 6, 0},
            {5016, "0", 6, 1}});
}

// A frame that spans the limit from below plays "Start": the countdown's
// sounds and the race step read the same clock.
TEST_F(RaceFrameTest, AFrameAcrossTheLimitStartsTheRaceWithItsSound)
{
    // No frame falls on 2000 ms here, so the digit 0 is neither shown nor heard: the text stays at
    // 1 and the countdown total at 2.
    Expect({{0, "2", 1, 0}, {1990, "1", 2, 0}, {2010, "1", 2, 1}});
    EXPECT_TRUE(Race().RaceRunning());
}

TEST_F(RaceFrameTest, AFreshPressStartsAtOnceWithoutStartAndEndsTheCountdownSounds)
{
    // The frame without keys comes first so that Right at 500 ms is a new press, not a key held
    // from the beginning.
    FrameAt(100);
    FrameAt(500, {KeKey::Right});
    EXPECT_TRUE(Race().RaceRunning());
    Expect({{1000, "2", 1, 0}, {2001, "2", 1, 0}, {6000, "2", 1, 0}});
}

TEST_F(RaceFrameTest, EscapeFreezesTheDigitsAndClosingThePromptResumesThem)
{
    FrameAt(500, {KeKey::Escape});
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_TRUE(Race().IsPaused());
    EXPECT_EQ(Popup().DialogId(), "EXIT_GAME");
    Expect({{1500, "2", 1, 0}, {4000, "2", 1, 0}});
    // The Escape that closes the prompt does not open it again.
    FrameAt(4100, {KeKey::Escape});
    EXPECT_FALSE(Popup().IsActive());
    FrameAt(4200);
    EXPECT_FALSE(Race().IsPaused());
    // 500 ms had run before the pause and the race goes on at 4200 ms. So 4600 ms is 900 ms of
    // countdown, 4700 ms is 1000 ms and brings the digit 1, and 5701 ms is 2001 ms, just past the
    // limit.
    Expect({{4600, "2", 1, 0}, {4700, "1", 2, 0}, {5701, "1", 2, 1}});
}

// A Marathon's next level starts under the notice of the level that the
// finish before it unlocked: the race waits behind it, and the countdown the
// player could not see runs again once it is gone.
TEST_F(RaceFrameTest, APopupTheRaceDidNotOpenHoldsItAndTheCountdownRunsAgainOnceItIsGone)
{
    Popup().Show(BvPopup::Notice, false, 0, "", "Next level unlocked", "");
    Expect({{0, "2", 1, 0}, {1500, "2", 1, 0}, {4000, "2", 1, 0}});
    EXPECT_TRUE(Race().IsPaused());
    EXPECT_FALSE(Race().RaceRunning());
    EXPECT_EQ(Race().GetRaceTimeMs(), 0);
    FrameAt(4100, {KeKey::Return});
    ASSERT_FALSE(Popup().IsActive());
    FrameAt(4200);
    EXPECT_FALSE(Race().IsPaused());
    // Unlike after the Escape prompt, the countdown begins again from zero at 4200 ms: 5200 ms is
    // its second 1, 6200 ms its second 2, and 6201 ms starts the race. The first digit sounds
    // again, which makes the total 2 in the first row.
    Expect({{4200, "2", 2, 0}, {5199, "2", 2, 0}, {5200, "1", 3, 0}, {6200, "0", 4, 0}, {6201, "0", 4, 1}});
    EXPECT_TRUE(Race().RaceRunning());
    EXPECT_EQ(Race().GetRaceTimeMs(), 0);
}

TEST_F(RaceFrameTest, ConfirmingThePromptKillsThePlayerAndAsksForTheReset)
{
    world.StartRacing();
    FrameAt(6000, {KeKey::Escape});
    FrameAt(6100);
    FrameAt(6200, {KeKey::Left});
    FrameAt(6300, {KeKey::Return});
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_FALSE(world.Player().IsAlive());
    EXPECT_TRUE(world.Coordinator().ResetRequested());
    // Leaving through the prompt asks the coordinator for a reset; the race's own restart request,
    // used after a death, must stay unset.
    EXPECT_FALSE(Race().RestartRequested());
}

TEST_F(RaceFrameTest, AfterADeathSpaceOrANewPadARequestsTheRestart)
{
    world.StartRacing();
    FrameAt(6000);
    world.Player().Kill();
    FrameAt(6100);
    EXPECT_FALSE(Race().RestartRequested());
    FrameAt(6200, {KeKey::Space});
    EXPECT_TRUE(Race().RestartRequested());

    NewRace();
    world.StartRacing();
    // A held A is no new press: the death in its frame does not restart at once.
    pad.state.a = true;
    FrameAt(6000);
    world.Player().Kill();
    FrameAt(6100);
    FrameAt(6200);
    EXPECT_FALSE(Race().RestartRequested());
    pad.state.a = false;
    FrameAt(6300);
    pad.state.a = true;
    FrameAt(6400);
    EXPECT_TRUE(Race().RestartRequested());
    pad.state = {};
}

class RaceFinishTest : public RaceFrameTest {
protected:
    void Finish(BvGameMode mode)
    {
        world.Coordinator().Session().gameMode = mode;
        NewRace();
        world.StartRacing();
        // Cell (8, 8) in pixels, 512 by 512, where the next frames have to find the finish.
        world.Player().SetPosition(8.0f * 64.0f, 8.0f * 64.0f);
        FrameAt(6000);
        FrameAt(6100);
    }
};

TEST_F(RaceFinishTest, TourPlayAndNetworkRacesGoToTheResultsAndKeepTheRank)
{
    for (const BvGameMode mode : {BvGameModeNormal, BvGameModeNetwork}) {
        // The finish of the pass before left the app in the results state, so the race state has
        // to be put back.
        world.App().SetAppState(BvAppStateRace);
        Finish(mode);
        EXPECT_EQ(world.App().AppState(), BvAppStateResults) << mode;
        EXPECT_EQ(world.Count("Finish"), 1) << mode;
        EXPECT_EQ(Race().LastRank(), 1) << mode;
        EXPECT_GT(Race().FinalTime(), 0) << mode;
        EXPECT_FALSE(std::filesystem::exists(testenv::UserDataFolder() / "Maps/Fixture/Fixture.dat")) << mode;
    }
}

TEST_F(RaceFinishTest, RandomLevelsCountTheFinishAndAskForTheNextLevel)
{
    Finish(BvGameModeRandomLevels);
    EXPECT_EQ(world.App().AppState(), BvAppStateRace);
    EXPECT_EQ(world.Coordinator().Session().randomLevelsFinished, 1);
    // This mode stays on the race screen, and the restart request is what brings the next level.
    EXPECT_TRUE(Race().RestartRequested());
    world.Coordinator().Session().gameMode = BvGameModeNormal;
}

} // namespace
