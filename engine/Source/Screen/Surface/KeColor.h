#pragma once

#include <cstdint>

// Colour helpers for 0xAARRGGBB words.

// Red, green and blue each multiplied by factor, clamped to 0..255 and
// truncated; the alpha byte stays.
uint32_t ScaleColor(uint32_t colour, float factor);

// Float to int32 truncated toward zero, saturating at the int32 range (NaN gives
// 0), so that a wild factor never makes an undefined conversion.
int32_t TruncateToInt(float value);
