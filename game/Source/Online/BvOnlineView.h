#pragma once

#include <cstdint>

// What the online menu shows (screen 7): its own menu, one of the two user
// lists, or the level browser on a user's shared levels or on the player's
// own levels to upload. Other values show nothing. Kept as a plain 32-bit
// number, as the level browser and the results screens pass it around.
enum BvOnlineView : int32_t {
    BvOnlineViewMenu = 1,
    BvOnlineViewUserList = 2,
    BvOnlineViewSharedMaps = 3,
    BvOnlineViewUploadChoice = 4,
    BvOnlineViewAltUserList = 5,
};
