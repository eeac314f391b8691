#pragma once

#include <cstdint>

// Channel arithmetic on packed colours 0xAARRGGBB: red, green and blue are
// worked on one by one and clamped to 0..255; the alpha byte is never changed.

// Every channel times factor, truncated toward zero.
void ScaleRgb(uint32_t& colour, float factor);
// The channels of addend added to (subtrahend taken from) those of colour.
uint32_t AddRgb(uint32_t colour, uint32_t addend);
uint32_t SubtractRgb(uint32_t colour, uint32_t subtrahend);
