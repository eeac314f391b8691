#pragma once

#include "Gameplay/BvControls.h"

class BvInputActions;
class KeInput;

// Everything of the player's input the race screen reads in one frame,
// gathered in one place (BvClientGameplayManager::RaceInput) so that no step
// of the frame picks its own source. Borrowed: each points into the race, the
// coordinator or the application, or a test's stand-in for one of them.
struct BvRaceInput {
    // The keys and the mouse: the application's unless a test gives its own.
    KeInput* keys = nullptr;
    // The race's own actions, never captured, so that a held pad A jumps at
    // every landing like a held stick: they steer the live player.
    const BvInputActions* controls = nullptr;
    // The coordinator's actions, whose pad history is captured every frame:
    // the pad's new presses (the race's own without a coordinator's).
    const BvInputActions* padPresses = nullptr;

    // The live player's jump, left and right, read in that order.
    BvControls Controls() const;
};
