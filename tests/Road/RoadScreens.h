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

// ---- The party road (Versus with two typed names, and the standings).
// The players screen's empty name input under "ENTER YOUR NAME:".
inline const RoadScreen kPartyPlayers{"PartyPlayers", {98, 128, 266, 54}};
// The players screen's list: its first row "1. Ann".
inline const RoadScreen kFirstPlayerAnn{"FirstPlayerAnn", {98, 368, 110, 18}, true};
// The players screen's caption "NAME OF THE SECOND PLAYER".
inline const RoadScreen kSecondPlayer{"SecondPlayer", {88, 64, 464, 30}};
// The players screen's caption "NAME OF THE THIRD PLAYER".
inline const RoadScreen kThirdPlayer{"ThirdPlayer", {88, 64, 464, 30}};
// The mode choice with the Versus picture in its red frame.
inline const RoadScreen kVersusChosen{"VersusChosen", {106, 156, 200, 200}};
// The level browser's heading "VERSUS" in party Versus.
inline const RoadScreen kVersusBrowser{"VersusBrowser", {225, 26, 190, 38}};
// The highscores screen's one button in party play, "PARTY STANDINGS", chosen.
inline const RoadScreen kPartyStandingsButton{"PartyStandingsButton", {180, 582, 280, 34}};
// The party results screen's "NEXT PLAYER", chosen, while the round runs.
inline const RoadScreen kNextPlayer{"NextPlayer", {335, 582, 280, 34}};
// The notice that the party is full, asked for a tenth player.
inline const RoadScreen kPartyFull{"PartyFull", {170, 292, 300, 44}, true};
// The party results screen's "NEXT ROUND" once the last player has raced.
inline const RoadScreen kNextRound{"NextRound", {335, 582, 280, 34}};

// ---- The options road (Dutch saved, the character chosen, both kept over a restart).
// The splash screen's line in Dutch, "DRUK OP SPATIE OM VERDER TE GAAN".
inline const RoadScreen kSplashDutch{"SplashDutch", {110, 476, 420, 24}};
// The main menu's first button in Dutch, "SPELEN" (its second reads as in English).
inline const RoadScreen kMainMenuDutch{"MainMenuDutch", {140, 133, 360, 26}};
// Character select in Dutch: its title "PERSONAGE".
inline const RoadScreen kCharacterSelectDutch{"CharacterSelectDutch", {200, 26, 240, 34}};
// The red frame of the choice around the only character's picture, the row current.
inline const RoadScreen kOnlyCharacterChosen{"OnlyCharacterChosen", {280, 125, 74, 74}};

// The browser's banner of the second tour by its number alone, "2.", and the
// left tour arrow that a second tour has.
inline const RoadScreen kSecondTourNumber{"SecondTourNumber", {205, 116, 34, 20}, true};
inline const RoadScreen kLeftTourArrow{"LeftTourArrow", {124, 110, 20, 30}};
// The notice after an options save that failed: "NOT SAVED: OPTIONS.DAT".
inline const RoadScreen kOptionsNotSaved{"OptionsNotSaved", {170, 300, 300, 26}, true};

// The notice that refuses to race a level without a Start or a Finish.
inline const RoadScreen kLevelNotRaceable{"LevelNotRaceable", {170, 284, 300, 62}, true};

// The level editor's road.
// The notice that refuses the lock of a tour's first level: "THE FIRST LEVEL OF A TOUR".
inline const RoadScreen kFirstLevelStaysOpen{"FirstLevelStaysOpen", {170, 284, 300, 62}, true};
// The browser's tour banner "2. DEEP FOREST".
inline const RoadScreen kDeepForestBanner{"DeepForestBanner", {170, 116, 300, 22}};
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

// The online road: an account registered, logged out and remembered, and the
// shared levels downloaded, saved, raced, uploaded, moved and deleted.
// The login screen's LOG IN button.
inline const RoadScreen kLogin{"Login", {430, 574, 180, 50}};
// The registration screen's RULES button.
inline const RoadScreen kRegister{"Register", {230, 574, 180, 50}};
// The community rules' wide BACK button.
inline const RoadScreen kRules{"Rules", {125, 574, 390, 50}};
// The registration form as typed: "newbie1", seven X, "newbie1@example.org", the rules accepted.
inline const RoadScreen kRegistrationTyped{"RegistrationTyped", {88, 283, 446, 116}, true};
// The online menu's SHARED LEVELS item.
inline const RoadScreen kOnlineMenu{"OnlineMenu", {125, 306, 390, 50}};
// "LOGGED IN AS: newbie1" at the foot of the online menu and the user list.
inline const RoadScreen kLoggedInAsNewbie{"LoggedInAsNewbie", {8, 616, 262, 18}, true};
// The login form's two fields empty (right of where a caret blinks in an empty field).
inline const RoadScreen kLoginEmpty{"LoginEmpty", {316, 287, 57, 54}, true};
// The text fields as typed, left of where the caret blinks after the text:
// "newbie1", seven X, "newbie1@example.org" on the registration form, "newbie1"
// and seven X on the login form, and "Newbie" in the highscores' name entry.
inline const RoadScreen kRegisterNameTyped{"RegisterNameTyped", {303, 290, 70, 18}, true};
inline const RoadScreen kRegisterPasswordTyped{"RegisterPasswordTyped", {303, 320, 72, 18}, true};
inline const RoadScreen kRegisterEmailTyped{"RegisterEmailTyped", {303, 350, 192, 22}, true};
inline const RoadScreen kLoginNameTyped{"LoginNameTyped", {303, 288, 70, 18}, true};
inline const RoadScreen kLoginPasswordTyped{"LoginPasswordTyped", {303, 322, 72, 18}, true};
inline const RoadScreen kNameEntryTyped{"NameEntryTyped", {178, 323, 62, 22}, true};
// The registration's rules box ticked and chosen.
inline const RoadScreen kAgreeTicked{"AgreeTicked", {86, 371, 30, 30}, true};
// The login form's REMEMBER ME box ticked and chosen.
inline const RoadScreen kRememberTicked{"RememberTicked", {86, 361, 30, 30}, true};
// The user list's rows: racer7 with 3 levels, blue marked with 1, newbie1 with 2 (inside a row's frame).
inline const RoadScreen kRacer7Row{"Racer7Row", {8, 150, 624, 16}, true};
inline const RoadScreen kBlueRow{"BlueRow", {8, 170, 624, 16}, true};
inline const RoadScreen kNewbieRowOfTwo{"NewbieRowOfTwo", {8, 190, 624, 16}, true};
// The level browser's title in the online views: the player's name, "newbie1".
inline const RoadScreen kPlayerTitle{"PlayerTitle", {240, 66, 160, 30}, true};
// The level browser's headings in the online views: "SHARED LEVELS" and "MY LEVELS".
inline const RoadScreen kSharedLevelsHeading{"SharedLevelsHeading", {100, 26, 440, 44}, true};
inline const RoadScreen kMyLevelsHeading{"MyLevelsHeading", {100, 26, 440, 44}, true};
// The tour banner "3. DOWNLOADS".
inline const RoadScreen kDownloadsBanner{"DownloadsBanner", {160, 114, 320, 24}, true};
// The browser's captions of the levels on this road.
inline const RoadScreen kCastleFirst{"CastleFirst", {150, 506, 340, 24}, true};
inline const RoadScreen kCastleSecond{"CastleSecond", {150, 506, 340, 24}, true};
inline const RoadScreen kCavesSecond{"CavesSecond", {150, 506, 340, 24}, true};
inline const RoadScreen kCavesFirst{"CavesFirst", {150, 506, 340, 24}, true};
inline const RoadScreen kTutorialFirst{"TutorialFirst", {150, 506, 340, 24}, true};
inline const RoadScreen kTutorialSecond{"TutorialSecond", {150, 506, 340, 24}, true};
inline const RoadScreen kMindTheGapFirst{"MindTheGapFirst", {150, 506, 340, 24}, true};
inline const RoadScreen kMindTheGapSecond{"MindTheGapSecond", {150, 506, 340, 24}, true};
inline const RoadScreen kOverTheWallSecond{"OverTheWallSecond", {150, 506, 340, 24}, true};
inline const RoadScreen kOverTheWallThird{"OverTheWallThird", {150, 506, 340, 24}, true};
// The browser's preview without a level: its bottom rows show the empty grid.
inline const RoadScreen kNoSharedLevel{"NoSharedLevel", {170, 420, 300, 56}};
// The popups' messages: saved into the Downloads tour, uploaded, and the question before a delete.
inline const RoadScreen kSavedNotice{"SavedNotice", {170, 292, 300, 44}, true};
inline const RoadScreen kUploadedNotice{"UploadedNotice", {170, 292, 300, 44}, true};
inline const RoadScreen kDeleteQuestion{"DeleteQuestion", {170, 292, 300, 44}, true};

// The tours road: the first tour deleted from its settings.
// The tour editor's subtitle "TOUR SETTINGS".
inline const RoadScreen kTourSettings{"TourSettings", {170, 66, 300, 26}, true};
// The notice after a tour's save: "THE TOUR HAS BEEN SAVED.".
inline const RoadScreen kTourSavedNotice{"TourSavedNotice", {170, 302, 300, 26}, true};
// The question before deleting the first tour, which says the next one is unlocked.
inline const RoadScreen kDeleteFirstTourQuestion{"DeleteFirstTourQuestion", {170, 304, 300, 62}, true};
// The tour banner "1. DEEP FOREST", once the tour before it is gone.
inline const RoadScreen kFirstTourDeepForest{"FirstTourDeepForest", {170, 116, 300, 22}};

// The saves road: a full disk and a damaged tour file.
// The tour banner "1. FIRST STEPS", in the browser and the tour editor.
inline const RoadScreen kFirstTourFirstSteps{"FirstTourFirstSteps", {170, 116, 300, 22}};
// The tour editor's name box holding "Quick" and "Slow" as typed (left of where the caret blinks).
inline const RoadScreen kTourNameQuick{"TourNameQuick", {104, 203, 44, 18}};
inline const RoadScreen kTourNameSlow{"TourNameSlow", {104, 203, 36, 18}};
// The tour banners of a new tour, "4. NEW TOUR", and of that tour renamed "4. QUICK".
inline const RoadScreen kNewTourBanner{"NewTourBanner", {170, 116, 300, 22}};
inline const RoadScreen kQuickTourBanner{"QuickTourBanner", {170, 116, 300, 22}};
// The title "NOTICE" of a popup notice of one line.
inline const RoadScreen kOneLineNotice{"OneLineNotice", {170, 272, 190, 24}, true};
// The notices "NOT SAVED: TOURS.DAT" and "YOUR TIME COULD NOT BE SAVED.".
inline const RoadScreen kToursNotSavedNotice{"ToursNotSavedNotice", {170, 304, 300, 24}, true};
inline const RoadScreen kTimeNotSavedNotice{"TimeNotSavedNotice", {170, 292, 300, 44}, true};
// The editor's question "LEAVE THE EDITOR WITHOUT SAVING?".
inline const RoadScreen kEditorLeaveQuestion{"EditorLeaveQuestion", {170, 292, 300, 44}, true};
// A tour shown under its folder's name: the banner "1. FIRSTSTEPS".
inline const RoadScreen kFirstStepsFolderBanner{"FirstStepsFolderBanner", {170, 116, 300, 22}};
// The browser's caption "1. COW COUNTRY": the levels in name order.
inline const RoadScreen kCowCountryFirst{"CowCountryFirst", {150, 506, 340, 24}, true};

// The Marathon road: one player, the next level opened under the unlock notice.
// The mode choice with the Marathon picture in its red frame.
inline const RoadScreen kMarathonChosen{"MarathonChosen", {334, 156, 200, 200}};
// The map-size screen's subtitle "CHOOSE THE MAP SIZES".
inline const RoadScreen kMarathonSizes{"MarathonSizes", {100, 66, 440, 26}, true};
// The turn prompt "Ann is up!" in the middle of the race.
inline const RoadScreen kMarathonTurnPrompt{"MarathonTurnPrompt", {150, 296, 340, 48}, true};

} // namespace road::screens
