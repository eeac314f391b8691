/*
 * Follows a player's controls into the run recording, and the score table and recording between
 * memory and the level's score file. Tests set up a file, make a manager with NewAttempt, which
 * reads it, and then drive frames or call the saving methods and compare the plain text written.
 * Each file names its level by id, and that id decides whether its contents are taken. The helpers
 * turn race times into offsets from a chosen frame, so expected events can be written as small
 * numbers.
 */
#include "RaceFixture.h"
#include "ScoreFileText.h"

#include "Core/BvGameMode.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Text/KeText.h"

#include "Input/KeKey.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;
using scoretest::PlainLines;
using scoretest::ScoreText;

namespace {
const std::string kTutorialScores = "Maps/FirstSteps/Tutorial.dat";

class ManagerScoresTest : public racetest::RaceFixture {
protected:
    static std::string ReadUser(const std::string& relative)
    {
        return testenv::ReadTextFile(testenv::UserDataFolder() / relative);
    }
    static void WriteUser(const std::string& relative, const std::string& contents)
    {
        testenv::WriteTextFile(testenv::UserDataFolder() / relative, contents);
    }

    // Frames without input until the countdown has ended.
    void RunCountdown()
    {
        // A control still down from an earlier step could end the countdown early or add events to
        // the recording. The loop ends only once the race runs, so StartCountdown must have been
        // called before.
        m_keys.Hold({KeKey::Right, KeKey::Left, KeKey::Up}, false);
        while (!Race().RaceRunning()) {
            Frame();
        }
    }

    // The race time the next frame reads: each frame moves the clock first.
    int64_t NextFrameTime() { return Race().GetRaceTimeMs() + 16; }

    // The run recording's events, with times counted from a race time.
    static BvInputRecording::Events Since(const BvInputRecording& recording, int64_t start)
    {
        BvInputRecording::Events events;
        for (const auto& [time, code] : recording.EventMap()) {
            // Events are keyed by time and a time holds one code, so two changes can never share a
            // millisecond. Times before start come out negative.
            events[time - start] = code;
        }
        return events;
    }

    // How often the live player took off in the frames.
    int32_t JumpsIn(int32_t frames, const std::function<void()>& controls)
    {
        int32_t jumps = 0;
        for (int32_t frame = 0; frame < frames; ++frame) {
            controls();
            const bool wasJumping = Race().LivePlayer()->IsJumping();
            Frame();
            // Counts only the change from not jumping to jumping, so a jump lasting many frames
            // counts once.
            jumps += !wasJumping && Race().LivePlayer()->IsJumping() ? 1 : 0;
        }
        return jumps;
    }
};
} // namespace

TEST_F(ManagerScoresTest, RecordsEveryControlChangeOnce)
{
    NewAttempt().StartCountdown();
    RunCountdown();
    int64_t start = NextFrameTime();
    // A keyboard tap: a press, and a release one frame later.
    m_keys.Hold({KeKey::Up});
    Frame();
    m_keys.Hold({KeKey::Up}, false);
    Frame();
    // Code 0 is the press of Up and 3 its release, one 16 ms frame later.
    EXPECT_EQ(Since(Race().GetRecording(), start), (BvInputRecording::Events{{0, 0}, {16, 3}}));

    // Jump and left in one frame are both kept, and so are their releases.
    Race().RunRecording().Clear();
    start = NextFrameTime();
    m_keys.Hold({KeKey::Up, KeKey::Left});
    Frame();
    m_keys.Hold({KeKey::Up, KeKey::Left}, false);
    Frame();
    // Two changes in one frame need two times, so one moves a millisecond ahead: left's press (1)
    // goes to -1 beside the jump at 0, and its release (4) to 15 beside the jump's at 16.
    EXPECT_EQ(Since(Race().GetRecording(), start), (BvInputRecording::Events{{-1, 1}, {0, 0}, {15, 4}, {16, 3}}));

    // A dead player records nothing.
    Race().RunRecording().Clear();
    Race().LivePlayer()->SetAlive(false);
    m_keys.Hold({KeKey::Right});
    Frame();
    EXPECT_TRUE(Race().GetRecording().Empty());
}

TEST_F(ManagerScoresTest, AHeldStickOrPadAJumpsAtEveryLandingAndRecordsOnePressAndOneRelease)
{
    const std::vector<std::pair<const char*, std::function<void(bool)>>> sources = {
        {"stick", [this](bool on) { m_pad.state.leftStickY = on ? 1.0f : 0.0f; }},
        {"pad A", [this](bool on) { m_pad.state.a = on; }},
    };
    m_pad.state.connected = true;
    for (const auto& [name, hold] : sources) {
        NewAttempt().StartCountdown();
        RunCountdown();
        const int64_t start = NextFrameTime();
        // 150 frames are 2400 ms, long enough for several landings. The player takes off again
        // each time while the control stays down, but the recording shows one press at 0 and one
        // release at 2400.
        EXPECT_GE(JumpsIn(150, [&hold = hold] { hold(true); }), 2) << name;
        hold(false);
        Frame();
        EXPECT_EQ(Since(Race().GetRecording(), start), (BvInputRecording::Events{{0, 0}, {150 * 16, 3}})) << name;
    }
}

TEST_F(ManagerScoresTest, RightHeldThroughTheCountdownWithAJumpKeepsTheRightPress)
{
    OvGameplayManager& race = NewAttempt();
    race.StartCountdown();
    m_keys.Hold({KeKey::Right});
    for (int32_t frame = 0; frame < 10; ++frame) {
        m_keys.Hold({KeKey::Up}, frame == 5);
        Frame();
    }
    EXPECT_TRUE(race.CountdownRunning());
    // Race time stands at 0 during the countdown, so every change falls on the same moment.
    // Right's press (2) must keep its place at 0, while the later release of the jump (3) goes to
    // -1 instead of overwriting it. The jump does not end the countdown either, as Right is held
    // all along.
    EXPECT_EQ(race.GetRecording().EventMap(), (BvInputRecording::Events{{-1, 3}, {0, 2}}));
}

TEST_F(ManagerScoresTest, TheManagerReadsItsLevelsFileAndWritesUnderItsLevelsId)
{
    const std::string id = Map().LevelId();
    WriteUser(kTutorialScores, ScoreText("u" + id + "@ann:950.000000;bob:1200.000000;", "0:2;400:0;416:3"));
    OvGameplayManager& race = NewAttempt();
    EXPECT_EQ(race.GetScoreFilePath(), kTutorialScores);
    EXPECT_EQ(race.GetScoreTable().size(), 2u);
    EXPECT_EQ(race.GetBestTime(), "950.000000");
    EXPECT_EQ(race.LoadedRecording().Size(), 3u);
    // Places count from 0 and the threshold is in seconds, so place 1 is bob's 1200 ms as 1.2.
    EXPECT_FLOAT_EQ(race.BadgeThreshold(1), 1.2f);
    EXPECT_EQ(race.BestTimeTextObject()->Text(), "ANN 0.950 SECONDS");

    // The saved file takes its second line from the run's own recording, 5:2, and not from the
    // three events that were loaded.
    race.RunRecording().Record(5, 2);
    race.SaveScoreFileAs("Maps/FirstSteps/Copy.dat");
    EXPECT_EQ(PlainLines(ReadUser("Maps/FirstSteps/Copy.dat")),
              (std::vector<std::string>{"u" + id + "@ann:950.000000;bob:1200.000000;", "5:2"}));

    race.ResetScore();
    EXPECT_EQ(PlainLines(ReadUser(kTutorialScores)), (std::vector<std::string>{"u" + id + "@"}));
    EXPECT_TRUE(race.GetScoreTable().empty());
    EXPECT_TRUE(race.LoadedRecording().Empty());
    EXPECT_EQ(race.BestTimeTextObject()->Text(), "NO BEST TIME YET");
}

TEST_F(ManagerScoresTest, AnotherLevelsFileGivesNothingToANewFile)
{
    WriteUser(kTutorialScores, ScoreText("u999@zed:10;", "0:2"));
    OvGameplayManager& race = NewAttempt();
    EXPECT_TRUE(race.GetScoreTable().empty());
    EXPECT_EQ(race.GetRecordingLine(), "");
    race.CreateScoreFile();
    // The new file replaces the foreign one: it carries this level's id, an empty table and an
    // empty recording.
    EXPECT_EQ(PlainLines(ReadUser(kTutorialScores)), (std::vector<std::string>{"u" + Map().LevelId() + "@", ""}));
}

TEST_F(ManagerScoresTest, ADownloadedLevelKeepsItsTimesBesideItsOwnFile)
{
    BvLevelFile shared;
    shared.hasName = true;
    shared.name = "SHARED";
    shared.levelId = "555";
    shared.grid.Set(0, 0, 255);
    fs::create_directories(testenv::UserDataFolder() / "Cache" / "12");
    ASSERT_TRUE(WriteDataFile("Cache/12/Shared.map", shared.Lines(), true));
    // The tutorial gets a time of its own, so that a manager reading the wrong file would show
    // ann, and one writing to it would change the text compared at the end.
    WriteUser(kTutorialScores, ScoreText("u" + Map().LevelId() + "@ann:950;", "0:2"));
    const std::string tutorialScores = ReadUser(kTutorialScores);
    Map().AddDownloadedMap("12/Shared.map");
    Map().LoadLevel(0, true);

    OvGameplayManager& race = NewAttempt();
    EXPECT_EQ(race.GetScoreFilePath(), "Cache/12/Shared.dat");
    EXPECT_TRUE(race.GetScoreTable().empty());
    race.SaveScore(race.GetRecording(), true, false, "bob", true);
    EXPECT_EQ(PlainLines(ReadUser("Cache/12/Shared.dat")), (std::vector<std::string>{"u555@bob:0.000000;", ""}));
    EXPECT_EQ(ReadUser(kTutorialScores), tutorialScores);
}

TEST_F(ManagerScoresTest, RandomLevelsReadNoScoreFileAndTheGhostStaysStill)
{
    WriteUser(kTutorialScores, ScoreText("u" + Map().LevelId() + "@ann:950;", "0:2"));
    Coordinator().Session().gameMode = BvGameModeRandomLevels;
    OvGameplayManager& race = NewAttempt();
    EXPECT_EQ(race.GetScoreFilePath(), "");
    EXPECT_TRUE(race.GetScoreTable().empty());
    // The ghost is handed a recording that presses right at 0, so it would move if it were played.
    // It must stand still for 30 frames, about half a second of race time.
    race.SetScoreData({}, BvInputRecording::FromLine("0:2"), "0:2");
    race.StartCountdown();
    const float x = race.Ghost()->X();
    const float y = race.Ghost()->Y();
    RunCountdown();
    for (int32_t frame = 0; frame < 30; ++frame) {
        Frame();
    }
    EXPECT_EQ(race.Ghost()->X(), x);
    EXPECT_EQ(race.Ghost()->Y(), y);
    Coordinator().Session().gameMode = BvGameModeNormal;
}

TEST_F(ManagerScoresTest, ARenameWritesFromMemoryOnlyTheTableReadFromTheRenamedLevel)
{
    const std::string id = Map().LevelId();
    WriteUser(kTutorialScores, ScoreText("u" + id + "@ann:950.000000;", "0:2"));
    OvGameplayManager& race = NewAttempt();
    // This event differs from the file's 0:2, so the 7:1 found after the rename shows that the new
    // file was written from memory and not copied.
    race.RunRecording().Record(7, 1);
    Map().AssignLevelName("FIRST RUN");
    Map().SetLevelName();
    EXPECT_FALSE(fs::exists(testenv::UserDataFolder() / kTutorialScores));
    EXPECT_EQ(PlainLines(ReadUser("Maps/FirstSteps/FirstRun.dat")),
              (std::vector<std::string>{"u" + id + "@ann:950.000000;", "7:1"}));

    // The manager still holds the first level's table when the next level is renamed.
    LoadLevel("MindTheGap.map");
    const std::string gapScores = ScoreText("u" + Map().LevelId() + "@cy:3000;", "1:2");
    WriteUser("Maps/FirstSteps/MindTheGap.dat", gapScores);
    Map().AssignLevelName("GAP");
    Map().SetLevelName();
    // Here the file has to move unchanged. Writing from memory would put ann's time from the first
    // level into this level's file.
    EXPECT_EQ(ReadUser("Maps/FirstSteps/Gap.dat"), gapScores);
}

TEST_F(ManagerScoresTest, AProfileOfACharacterNotLoadedGivesTheDefaultOne)
{
    // Skin 5 is not among the loaded ones, so the player falls back to skin 0, and saving stores
    // that 0.
    testenv::WriteTextFile(testenv::UserDataFolder() / "profile.dat", "5");
    OvGameplayManager& race = NewAttempt();
    EXPECT_EQ(race.LivePlayer()->Skin(), 0);
    race.SaveProfile();
    EXPECT_EQ(testenv::ReadTextFile(testenv::UserDataFolder() / "profile.dat"), "0");
}
