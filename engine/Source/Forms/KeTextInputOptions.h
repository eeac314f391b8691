#pragma once

#include "Screen/Surface/KeSurface.h"

#include <cstdint>
#include <string>

// Where a KeTextInput stands and how it behaves. Set the fields that differ
// by name:
//   KeTextInput name(&input, &style, {.x = 20.0f, .y = 30.0f, .width = 220, .maxLength = 19});
struct KeTextInputOptions {
    float x = 0.0f;
    float y = 0.0f;
    // Of the text area; the margins are added around it. Height -1 is that of
    // the label.
    int32_t width = 0;
    int32_t height = -1;
    float marginX = 0.0f;
    float marginY = 0.0f;
    // The transparent key fills nothing.
    uint32_t backgroundColour = KeSurface::KeyColor;
    // The most characters the text may hold (less when it wraps).
    int32_t maxLength = 0;
    // The key repeat timing while the input has the focus.
    int32_t repeatDelayMs = 300;
    int32_t repeatIntervalMs = 75;
    std::string initialText;
};
