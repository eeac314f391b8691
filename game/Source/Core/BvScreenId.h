#pragma once

#include <cstdint>

// The screen the menu manager runs in each frame. Screens leave by writing
// another id into the menu manager; any value outside these shows the
// background alone.
enum BvScreenId : int32_t {
    // No menu manager to ask.
    BvScreenNone = -1,
    BvScreenSplash = 0,
    BvScreenMainMenu = 1,
    BvScreenLevelBrowser = 2,
    BvScreenTourEditor = 3,
    BvScreenLogin = 4,
    BvScreenRegister = 5,
    BvScreenRules = 6,
    BvScreenOnlineMenu = 7,
    BvScreenParty = 8,
    BvScreenPartyResults = 9,
    BvScreenHighscores = 10,
    BvScreenCharacterSelect = 11,
    BvScreenOptions = 12,
    BvScreenCredits = 13,
};
