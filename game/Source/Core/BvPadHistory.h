#pragma once

#include <cstdint>

// The pad inputs as they were down at the last capture of an input-action
// object; all clear until then.
struct BvPadHistory {
    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t up = 0;
    uint8_t down = 0;
    uint8_t a = 0;
    uint8_t b = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t start = 0;
};
