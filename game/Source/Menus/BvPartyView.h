#pragma once

#include <cstdint>

// Which of its three views the party menu shows.
enum class BvPartyView : int32_t {
    ModeChoice = 0,
    MapSizes = 1,
    PlayerList = 2,
};
