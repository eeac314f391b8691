#pragma once

#include <cstdint>

// Copies of the screen's size, set by the coordinator's start-up: the bounds
// of the play area for entity movement.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
