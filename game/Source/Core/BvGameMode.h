/*
 * Numbers the four game modes from 0 to 3 as 32-bit values.
 */
#pragma once

#include <cstdint>

enum BvGameMode : int32_t {
    BvGameModeNormal = 0,
    BvGameModeParty = 1,
    BvGameModeNetwork = 2,
    BvGameModeRandomLevels = 3,
};
