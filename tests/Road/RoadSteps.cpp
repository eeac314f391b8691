#include "Road/RoadSteps.h"

#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"

namespace road::steps {
namespace {
constexpr int kThreeDBoxX = 110;
constexpr int kThreeDBoxY = 359;
constexpr int kSaveX = 425;
constexpr int kSaveY = 598;
constexpr int kYesX = 375;
constexpr int kYesY = 359;
} // namespace

bool ToTheMainMenu(RoadPlayer& player)
{
    if (!player.StartGame() || !player.WaitForScreen(screens::kSplash)) {
        return false;
    }
    player.Press("Return");
    return player.WaitForScreen(screens::kMainMenu);
}

bool ToggleThreeD(RoadPlayer& player)
{
    player.Click(kMenuX, kOptionsY);
    if (!player.WaitForScreen(screens::kOptions)) {
        return false;
    }
    player.Click(kThreeDBoxX, kThreeDBoxY);
    player.Click(kSaveX, kSaveY);
    return player.WaitForScreen(screens::kMainMenu);
}

bool LeaveTheRace(RoadPlayer& player)
{
    player.Press("Escape");
    if (!player.WaitForScreen(screens::kLeavePrompt)) {
        return false;
    }
    player.Click(kYesX, kYesY);
    return true;
}

} // namespace road::steps
