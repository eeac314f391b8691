#pragma once

#include "Core/BvAppState.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvSession.h"

#include <cstdint>
#include <string>

class BvInputActions;
class BvHighscoresManager;
class BvLanguageList;
class BvLevelEditor;
class BvOptions;
class BvPopup;
class BvTranslationTable;
class BvUiContainer;
class OvEnvironmentManager;
class OvGameplayManager;

// What the game's floors reach of the running game, at the bottom floor so
// that nothing below the top includes the coordinator (the one object that
// implements it). The managers are named here but not included: a file uses
// a manager only by including its header, and so only a manager of its own
// floor or one below (Core, Environment, Gameplay, then the screens). What
// the floors share of the player's run is one value, the session; the rest
// is services.
class BvGameLinks {
public:
    BvGameLinks() = default;
    BvGameLinks(const BvGameLinks&) = delete;
    BvGameLinks& operator=(const BvGameLinks&) = delete;
    virtual ~BvGameLinks() = default;

    // The application's state, on which the coordinator's frame dispatches
    // (BvAppStateNone without an application), and the one rule that changes
    // it: the application keeps the state before and whether it changed.
    virtual BvAppState AppState() const = 0;
    virtual void SetAppState(BvAppState state) = 0;
    // The application's screen (also the surface drawn on), input and audio,
    // each none without an application, and its frame time in seconds (0
    // without one, so that nothing moves in a frame nobody timed).
    virtual BvMenuDevices Devices() const = 0;
    virtual float FrameTime() const = 0;
    // The run loop ends after this frame (nothing without an application).
    virtual void RequestQuit() = 0;
    // A quit asked for, the window asked at once, for work that holds the
    // frame; without an application, a quit signal alone.
    virtual bool QuitRequestedNow() = 0;

    virtual BvOptions* Options() const = 0;
    virtual BvTranslationTable* Translations() const = 0;
    virtual BvLanguageList* Languages() const = 0;
    virtual BvInputActions* InputActions() const = 0;
    // The current container's popup; none before the front end is made.
    virtual BvPopup* Popup() const = 0;

    virtual OvEnvironmentManager* Environment() const = 0;
    virtual OvGameplayManager* Gameplay() const = 0;
    virtual BvLevelEditor* Editor() const = 0;
    virtual BvUiContainer* UiContainer() const = 0;
    // The current container's highscores screen, whose links the race
    // reaches the front end through; none before the front end is made.
    virtual BvHighscoresManager* Highscores() const = 0;

    // New level editor and gameplay manager; back to the editor when the race
    // was started from it, else to the menus.
    virtual void ResetGame() = 0;
    // The next frame resets the game (and, with restart, starts the next race).
    virtual void RequestReset(bool restartAfterReset) = 0;
    // The gameplay manager goes and a new one takes its place.
    virtual void ReplaceGameplay() = 0;
    // Takes up the options again after the options screen saved them.
    virtual void ApplySettings() = 0;

    // The player's run: game mode, party kind, random-levels run, music and login.
    virtual BvSession& Session() = 0;
    virtual const BvSession& Session() const = 0;

    // The colour (0xRRGGBB) scaled by the pulse, for blinking highlights.
    virtual uint32_t PulseColour(uint32_t colour) const = 0;
    virtual float PulseAlpha() const = 0;
    // The duration as a number and a translated unit: seconds with 3
    // decimals, from a minute on minutes with 5, from an hour on hours with 7.
    virtual std::string FormatDuration(float seconds) const = 0;
};
