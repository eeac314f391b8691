#pragma once

#include <cstdint>

// The frame-rate overlay's colours: one pair while vertical synchronisation is
// off, the other while it is on. Set them by name:
//   screen->SetFpsOverlay(true, {.text = kRed, .vsyncText = kGreen}, frameTime);
struct KeFpsOverlayColours {
    uint32_t text = 0;
    uint32_t background = 0;
    uint32_t vsyncText = 0;
    uint32_t vsyncBackground = 0;
};
