#pragma once

#include <cstdint>

// What the online menu shows (BvScreenOnlineMenu): its own menu, one of the
// two user lists, or the level browser on a user's shared levels or on the
// player's own levels to upload. Other values show nothing.
enum BvOnlineView : int32_t {
    // Not in the online menu.
    BvOnlineViewNone = 0,
    BvOnlineViewMenu = 1,
    BvOnlineViewUserList = 2,
    BvOnlineViewSharedMaps = 3,
    BvOnlineViewUploadChoice = 4,
    BvOnlineViewAltUserList = 5,
};
