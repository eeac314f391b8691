#pragma once

#include <cstdint>

// What the coordinator shows each frame. 0 exists only until the
// coordinator's initialisation sets Menus.
enum BvAppState : int32_t {
    BvAppStateNone = 0,
    BvAppStateMenus = 1,
    BvAppStateLevelEditor = 2,
    BvAppStateRace = 3,
    BvAppStateResults = 4,
};
