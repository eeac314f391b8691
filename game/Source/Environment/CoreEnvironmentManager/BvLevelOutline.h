#pragma once

#include "Environment/CoreEnvironmentManager/BvBlockSize.h"

#include <cstdint>

// What a random draw of levels needs to know of a level, from its file alone.
struct BvLevelOutline {
    // 32 only for a readable 20 x 20 level, as reading it would give.
    int32_t blockSize = kBigBlockSize;
    // It has a Start and a Finish inside its grid, so it can be finished.
    bool raceable = false;
};
