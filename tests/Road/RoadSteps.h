#pragma once

#include "Road/RoadScreen.h"

#include <gtest/gtest.h>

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

// The account screens' row of buttons, and its middle button (REGISTER on
// the login screen, RULES on the registration screen).
constexpr int32_t kAccountButtonsY = 599;
constexpr int32_t kMiddleButtonX = 320;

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
// The game started (again) on its user folder, through the splash screen and
// PLAY to the level browser.
testing::AssertionResult StartedToTheBrowser(RoadPlayer& player);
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

// How a player takes the button that opens the next screen: Return with the
// pointer resting on the button, or a click on it. Either way the pointer
// stays where it came to rest, over whatever the next screen shows there.
enum class Choice { Return, Click };
const char* NameOf(Choice choice);
// The button of 60 pixels' height centred at (x, y) taken so (frameTop for
// any other part that frames itself in red under the pointer). False when it
// never showed its frame.
bool Choose(RoadPlayer& player, Choice choice, int32_t x, int32_t y);
bool Choose(RoadPlayer& player, Choice choice, int32_t x, int32_t y, int32_t frameTop);
// Types text into the field that has the focus until typed shows it, the
// field emptied by a held Backspace before each new attempt: a frame that a
// loaded machine stretches over two presses loses one, and a person sees it
// and types again.
testing::AssertionResult TypeInto(RoadPlayer& player, const std::string& text, const RoadScreen& typed);
// The screen that was opened shows, and the text typed at once, without a
// click into a field, shows as typed: the screen opened with the focus on
// the field that takes it.
testing::AssertionResult TypeAtOnce(RoadPlayer& player, const RoadScreen& opened, const std::string& text,
                                    const RoadScreen& typed);

} // namespace steps
} // namespace road
