#pragma once

#include <cstdint>

// The party's kind of round, held by the coordinator beside the game mode.
enum BvPartyMode : int32_t {
    BvPartyVersus = 0,
    BvPartyMarathon = 1,
};

// A Marathon turn races this many levels; the turn's time is their sum.
constexpr int32_t kMarathonLevels = 3;
