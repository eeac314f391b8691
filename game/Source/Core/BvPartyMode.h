#pragma once

#include <cstdint>

// The party's kind of round, held by the coordinator beside the game mode.
enum BvPartyMode : int32_t {
    BvPartyVersus = 0,
    BvPartyMarathon = 1,
};
