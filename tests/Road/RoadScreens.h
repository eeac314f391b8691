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

// The level editor's road.
// The browser's tour banner "2. DEEP FOREST".
inline const RoadScreen kDeepForestBanner{"DeepForestBanner", {170, 116, 300, 22}};
// The browser's tour banner "3. DOWNLOADS": the tour that takes new levels.
inline const RoadScreen kDownloadsBanner{"DownloadsBanner", {170, 116, 300, 22}};
// The level editor's toolbar, no button under the pointer.
inline const RoadScreen kEditorToolbar{"EditorToolbar", {70, 0, 530, 40}};
// The editor's palette slid fully open: the white bar at its left edge.
inline const RoadScreen kEditorPaletteOpen{"EditorPaletteOpen", {475, 80, 5, 480}};
// The editor's palette closed, its white bar at the screen's right edge.
inline const RoadScreen kEditorPaletteClosed{"EditorPaletteClosed", {603, 80, 5, 480}};
// The editor's icon of a level changed since it was saved, at the bottom left.
inline const RoadScreen kEditorEdited{"EditorEdited", {60, 608, 22, 24}};
// The editor's name box: its label "LEVEL NAME:".
inline const RoadScreen kEditorNameBox{"EditorNameBox", {170, 296, 200, 20}};
// The name box holding "My Castle" as typed.
inline const RoadScreen kEditorNameTyped{"EditorNameTyped", {175, 318, 250, 32}};
// The editor's caption after the level was renamed "My Castle": "1. My Castle".
inline const RoadScreen kEditorCaptionMyCastle{"EditorCaptionMyCastle", {196, 606, 248, 34}};

} // namespace road::screens
