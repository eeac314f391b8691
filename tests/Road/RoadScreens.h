#pragma once

#include "Road/RoadScreen.h"

// The screens of the game as a player tells them apart, each by a region that
// only it shows (the reference pictures are in tests/Road/Screens/).
namespace road::screens {

// "PRESS SPACE TO CONTINUE".
inline const RoadScreen kSplash{"Splash", {110, 476, 420, 24}};
// The main menu's second button, "RANDOM LEVELS".
inline const RoadScreen kMainMenu{"MainMenu", {140, 195, 360, 28}};
// The red frame of the main menu's first button: PLAY is the chosen one.
inline const RoadScreen kPlayChosen{"PlayChosen", {118, 114, 404, 6}};
// The level browser's "CHOOSE A LEVEL".
inline const RoadScreen kBrowser{"Browser", {185, 66, 270, 26}};

// The browser's caption "2. MIND THE GAP".
inline const RoadScreen kSecondLevelCaption{"SecondLevelCaption", {200, 506, 240, 22}};
// The tutorial's countdown text "HOLD -> TO RUN".
inline const RoadScreen kTutorialHold{"TutorialHold", {160, 146, 320, 28}};
// The race's leave prompt: "DO YOU REALLY WANT TO".
inline const RoadScreen kLeavePrompt{"LeavePrompt", {170, 292, 260, 22}};
// The browser's NEW button, greyed out.
inline const RoadScreen kNewDisabled{"NewDisabled", {492, 578, 138, 40}};
// The highscores screen's first row holding "Ann".
inline const RoadScreen kFirstRowAnn{"FirstRowAnn", {62, 122, 70, 24}};
// The options screen's "LANGUAGE AND SETTINGS".
inline const RoadScreen kOptions{"Options", {110, 78, 420, 22}};
// The browser's caption "1. TUTORIAL" under the preview.
inline const RoadScreen kTutorialCaption{"TutorialCaption", {236, 506, 170, 22}};
// The browser's "NO BEST TIME YET" under the caption.
inline const RoadScreen kNoBestTime{"NoBestTime", {212, 535, 216, 18}};
// The popup after a first finish: "WELL DONE!".
inline const RoadScreen kLevelUnlocked{"LevelUnlocked", {170, 260, 190, 26}};
// The highscores screen's name entry: "ENTER YOUR NAME:".
inline const RoadScreen kNameEntry{"NameEntry", {170, 294, 200, 20}};
// The highscores screen's MENU button, chosen.
inline const RoadScreen kResultsMenu{"ResultsMenu", {14, 574, 192, 48}};

} // namespace road::screens
