#pragma once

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

// From a fresh start through the splash to the main menu.
bool ToTheMainMenu(RoadPlayer& player);
// On the options screen: the 3D view's box clicked, saved, back to the main menu.
bool ToggleThreeD(RoadPlayer& player);

// In a race: Escape, and YES on the prompt that asks whether to leave.
bool LeaveTheRace(RoadPlayer& player);

} // namespace steps
} // namespace road
