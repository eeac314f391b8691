#pragma once

#include <cstdint>
#include <string>

namespace road {

class RoadPlayer;

// Steps of several roads, as a player takes them from the main menu.
namespace steps {

// Where the main menu's buttons are.
constexpr int kMenuX = 320;
constexpr int kPlayY = 145;
constexpr int kRandomLevelsY = 207;
constexpr int kPartyY = 269;
constexpr int kOnlineY = 331;
constexpr int kCharacterY = 393;
constexpr int kOptionsY = 455;

// TUTORIAL's last step before the Finish: the racer jumps until it is past
// this column, then runs on into the Finish.
constexpr int32_t kTutorialTopStepX = 330;
// The results screen's bottom row of buttons, and its MENU button.
constexpr int32_t kResultsButtonsY = 598;
constexpr int32_t kResultsMenuX = 110;

// From a fresh start through the splash to the main menu.
bool ToTheMainMenu(RoadPlayer& player);
// On the options screen: the 3D view's box clicked, saved, back to the main menu.
bool ToggleThreeD(RoadPlayer& player);
// From a fresh start with the 3D view switched off, Play: the level browser
// on the first tour's TUTORIAL.
bool ToTheBrowserIn2D(RoadPlayer& player);
// The button of 60 pixels' height centred at (x, y) clicked as a hand does it:
// the pointer moved onto it until the button shows its red focus frame, then
// the click. Some screens give a button under the pointer the focus only while
// the pointer moves in two frames running, which a single jump of the pointer
// never does. False when the button never showed its frame.
bool ClickButton(RoadPlayer& player, int32_t x, int32_t y);
// The same for any part that frames itself in red under the pointer (a text
// field): the frame's top edge is at frameTop in column x.
bool ClickLit(RoadPlayer& player, int32_t x, int32_t y, int32_t frameTop);
// The pointer glided onto (x, y) until that frame shows, without a click (the
// level browser's preview takes the keyboard's focus so).
bool PointAt(RoadPlayer& player, int32_t x, int32_t y, int32_t frameTop);

// In a race: Escape, and YES on the prompt that asks whether to leave.
bool LeaveTheRace(RoadPlayer& player);

} // namespace steps
} // namespace road
