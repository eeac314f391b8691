#pragma once

#include "Environment/CoreEnvironmentManager/BvTileCode.h"

// What the block renderer reads of the race: the gameplay manager's first
// player and its flags. Without a gameplay manager or a player the fields
// keep these values.
struct BvRaceView {
    bool hasGameplay = false;
    bool clockRunning = false;
    bool flipVision = false;
    bool hasPlayer = false;
    // The first player's position in pixels.
    float playerX = 0.0f;
    float playerY = 0.0f;
    bool playerAlive = true;
    // The code of the tile under the player's feet; 0 in the air.
    BvTileCode tileUnderFeet = 0;
};
