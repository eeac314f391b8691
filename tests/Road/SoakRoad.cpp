// An idle 3D race after the steps that once ended one with a corrupted heap
// after hours: TUTORIAL raced and left, the first tour deleted, the next
// tour's settings opened and left, and its first level started and left
// untouched, with no web service to reach. It runs for the soak's minutes
// (BLINKVALE_SOAK_MINUTES, 60 unless given) and is then closed as a session
// does; the game must still run and end with status 0. Not part of the
// suite: tools/soak-race.sh runs several side by side.
#include "Road/RoadCountdown.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace road {
namespace {
constexpr int kDefaultMinutes = 60;
// The tour editor's DELETE and the YES of the question before it (as on the tours road).
constexpr int32_t kDeleteX = 400;
constexpr int32_t kButtonsY = 599;
constexpr int32_t kButtonHalfHeight = 30;
constexpr int32_t kYesX = 375;
constexpr int32_t kYesY = 392;
constexpr int32_t kPopupButtonTop = 377;
// The YES of the race's leave prompt.
constexpr int32_t kLeaveYesY = 359;
// Several games go through these steps side by side on a loaded machine:
// every wait is long, and a press that started nothing is made again.
constexpr int kSoakWaitMs = 120000;
// A race's first frame in 3D that comes before the menus have drawn each
// program once waits for the code the software driver makes of the programs
// as they first draw, a minute or more on such a machine.
constexpr int kPressAgainMs = 90000;
constexpr int kTries = 3;
constexpr int kLooksAway = 3;
constexpr int kCheckEveryMs = 10000;

struct Figures {
    int64_t connectionTries = 0;
    int64_t residentKb = 0;
    int64_t logBytes = 0;
};

int SoakMinutes()
{
    const char* minutes = std::getenv("BLINKVALE_SOAK_MINUTES");
    return minutes != nullptr && std::atoi(minutes) > 0 ? std::atoi(minutes) : kDefaultMinutes;
}

std::string SoakName()
{
    const char* name = std::getenv("BLINKVALE_SOAK_NAME");
    return std::string("Soak") + (name != nullptr ? name : "");
}

Figures FiguresOf(RoadGame& game)
{
    Figures figures;
    std::ifstream log(game.Log());
    std::string line;
    while (std::getline(log, line)) {
        figures.connectionTries += line.rfind("Connecting to port", 0) == 0 ? 1 : 0;
    }
    std::error_code error;
    figures.logBytes = static_cast<int64_t>(std::filesystem::file_size(game.Log(), error));
    std::ifstream status("/proc/" + std::to_string(game.Pid()) + "/status");
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            figures.residentKb = std::atoll(line.c_str() + sizeof("VmRSS:"));
        }
    }
    return figures;
}

// Presses the key until the condition holds of a look, a few times at most.
bool PressUntil(RoadPlayer& player, const std::string& key, const std::function<bool(const RoadPicture&)>& condition)
{
    for (int i = 0; i < kTries; ++i) {
        player.Press(key);
        if (player.LooksUntil(condition, kPressAgainMs)) {
            return true;
        }
    }
    return false;
}

// A part that frames itself in red under the pointer, clicked; the pointer
// glides onto it again while the frame does not show.
bool ClicksLit(RoadPlayer& player, int32_t x, int32_t y, int32_t frameTop)
{
    for (int i = 0; i < kTries; ++i) {
        if (steps::ClickLit(player, x, y, frameTop)) {
            return true;
        }
    }
    return false;
}

// From the browser on a level's row: the race started and its countdown over.
testing::AssertionResult StartsTheRace(RoadPlayer& player)
{
    // The road may look too seldom to see a digit of the countdown: a race
    // also began once the browser stays gone for a few looks (and no tour's
    // settings came instead).
    int away = 0;
    const auto begun = [&away](const RoadPicture& picture) {
        const bool menu =
            RoadPlayer::Shows(picture, screens::kBrowser) || RoadPlayer::Shows(picture, screens::kTourSettings);
        away = menu ? 0 : away + 1;
        return (!menu && ShowsCountdownDigit(picture)) || away >= kLooksAway;
    };
    if (!PressUntil(player, "Return", begun)) {
        return testing::AssertionFailure() << "no race began";
    }
    int withoutDigit = 0;
    const auto racing = [&withoutDigit](const RoadPicture& picture) {
        withoutDigit = ShowsCountdownDigit(picture) ? 0 : withoutDigit + 1;
        return withoutDigit >= kLooksWithoutDigit;
    };
    if (!player.LooksUntil(racing, kSoakWaitMs)) {
        return testing::AssertionFailure() << "the countdown did not end";
    }
    return testing::AssertionSuccess();
}

bool LeavesTheRace(RoadPlayer& player)
{
    const auto asked = [](const RoadPicture& picture) { return RoadPlayer::Shows(picture, screens::kLeavePrompt); };
    if (!PressUntil(player, "Escape", asked)) {
        return false;
    }
    player.Click(kYesX, kLeaveYesY);
    return player.WaitForScreen(screens::kBrowser, kSoakWaitMs);
}

// From the browser: the tour settings opened, on the tour's row.
bool OpensTheTourSettings(RoadPlayer& player)
{
    player.Press("Up");
    const auto shown = [](const RoadPicture& picture) { return RoadPlayer::Shows(picture, screens::kTourSettings); };
    return PressUntil(player, "Return", shown);
}

// From the tour settings back to the browser.
bool LeavesTheTourSettings(RoadPlayer& player)
{
    const auto browsing = [](const RoadPicture& picture) { return RoadPlayer::Shows(picture, screens::kBrowser); };
    return PressUntil(player, "Escape", browsing);
}

// TOUR SETTINGS, DELETE, YES, and OK on the notice, which leaves the next
// tour's settings open.
testing::AssertionResult DeletesTheFirstTour(RoadPlayer& player)
{
    if (!OpensTheTourSettings(player) || !ClicksLit(player, kDeleteX, kButtonsY, kButtonsY - kButtonHalfHeight) ||
        !player.WaitForScreen(screens::kDeleteFirstTourQuestion, kSoakWaitMs) ||
        !ClicksLit(player, kYesX, kYesY, kPopupButtonTop) ||
        !player.WaitForScreen(screens::kFirstTourDeepForest, kSoakWaitMs)) {
        return testing::AssertionFailure() << "the first tour was not deleted";
    }
    player.Press("Return");
    if (!LeavesTheTourSettings(player) || !player.WaitForScreen(screens::kFirstTourDeepForest, kSoakWaitMs)) {
        return testing::AssertionFailure() << "the browser did not show the next tour first";
    }
    return testing::AssertionSuccess();
}
} // namespace

TEST(SoakRoad, DISABLED_AnIdleThreeDRaceAfterATourDeleteRunsForTheSoakAndEndsInOrder)
{
    const std::string name = SoakName();
    RoadPlayer player(name);
    ASSERT_TRUE(player.StartGame());
    ASSERT_TRUE(player.WaitForScreen(screens::kSplash, kSoakWaitMs));
    const auto menu = [](const RoadPicture& picture) { return RoadPlayer::Shows(picture, screens::kMainMenu); };
    ASSERT_TRUE(PressUntil(player, "Return", menu));
    player.Click(steps::kMenuX, steps::kPlayY);
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialCaption, kSoakWaitMs));
    ASSERT_TRUE(StartsTheRace(player)) << "TUTORIAL";
    ASSERT_TRUE(LeavesTheRace(player));
    ASSERT_TRUE(DeletesTheFirstTour(player));
    // DEEP FOREST's settings, opened and left: the tour's row keeps the
    // keyboard's focus, and FOREST EDGE's row is the one below.
    ASSERT_TRUE(OpensTheTourSettings(player));
    ASSERT_TRUE(LeavesTheTourSettings(player));
    player.Press("Down");
    ASSERT_TRUE(StartsTheRace(player)) << "FOREST EDGE";
    player.Shot("IdleRaceStart");

    const Figures start = FiguresOf(player.Game());
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(SoakMinutes());
    while (player.Game().Running() && std::chrono::steady_clock::now() < end) {
        RoadPlayer::Wait(kCheckEveryMs);
    }
    const bool ranThrough = player.Game().Running();
    const Figures last = FiguresOf(player.Game());
    if (ranThrough) {
        player.Shot("IdleRaceEnd");
    }
    const int status = ranThrough ? player.Game().Stop() : player.Game().WaitForExit(0);
    const std::string summary = name + ": status " + std::to_string(status) + (ranThrough ? "" : " (ended early)") +
                                ", connection tries " + std::to_string(start.connectionTries) + " -> " +
                                std::to_string(last.connectionTries) + ", RSS " + std::to_string(start.residentKb) +
                                " -> " + std::to_string(last.residentKb) + " kB, log " +
                                std::to_string(start.logBytes) + " -> " + std::to_string(last.logBytes) + " bytes";
    std::ofstream(player.FrameFolder() / "soak.txt") << summary << "\n";
    std::printf("%s\n", summary.c_str());
    EXPECT_TRUE(ranThrough) << "the game ended during the soak";
    EXPECT_EQ(status, 0);
}

} // namespace road
