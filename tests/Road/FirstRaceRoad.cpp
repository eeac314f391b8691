// A new player's first race, in the 3D view the game starts with: the game's
// start and the menus make the scene's targets and build the block programs
// while the player finds the level, and no frame of the race builds a program
// or makes a target. The game's log says what was made when: each piece of a
// program's build prints its line as it is taken, and the scene target the
// samples it takes.
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace road {
namespace {
// A frame of a loaded machine takes a tenth of a second or more: a log that
// holds no new piece for this long is done with the building.
constexpr int kQuietMs = 3000;
constexpr int kBuildWaitMs = 120000;
constexpr int kPollMs = 100;
// Some seconds of the race, its countdown and its first running frames.
constexpr int kRaceMs = 4000;
const std::string kPiece = "Compiling shader : ";
const std::string kBlockPiece = kPiece + "Shaders/BlockShader/BlockShader.frag";
const std::string kSceneTarget = "Maximum Samples supported for MSAA: ";

std::string TextOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// Waits, at a player's pace, until the log has shown a block program's piece
// and then no further piece for a while.
bool BuildingSettles(const std::filesystem::path& log)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kBuildWaitMs);
    int pieces = -1;
    Clock::time_point since = Clock::now();
    while (Clock::now() < deadline) {
        const std::string text = TextOf(log);
        const int now = Count(text, kPiece);
        if (now != pieces) {
            pieces = now;
            since = Clock::now();
        } else if (Count(text, kBlockPiece) > 0 && Clock::now() - since >= std::chrono::milliseconds(kQuietMs)) {
            return true;
        }
        RoadPlayer::Wait(kPollMs);
    }
    return false;
}
} // namespace

TEST(FirstRaceRoad, TheMenusBuildTheProgramsAndTheTargetsAndNoFrameOfTheFirst3DRaceMakesOne)
{
    RoadPlayer player("FirstRace");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    player.Click(steps::kMenuX, steps::kPlayY);
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialCaption));
    const std::filesystem::path log = player.Game().Log();
    ASSERT_TRUE(BuildingSettles(log)) << "the menus built no block program, or never stopped building";
    const std::string menus = TextOf(log);
    EXPECT_EQ(Count(menus, kSceneTarget), 1) << "no scene target was made ahead";
    const size_t beforeTheRace = menus.size();

    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialHold, kBuildWaitMs)) << "no countdown came";
    RoadPlayer::Wait(kRaceMs);
    player.Shot("Racing3D");
    const std::string text = TextOf(log);
    ASSERT_GE(text.size(), beforeTheRace);
    const std::string race = text.substr(beforeTheRace);
    EXPECT_EQ(Count(race, kPiece), 0) << race;
    EXPECT_EQ(Count(race, "Linking program"), 0) << race;
    EXPECT_EQ(Count(race, kSceneTarget), 0) << race;
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
