#pragma once

#include <cstdint>

// How a KeText is laid out and drawn beside its colour. Set the fields that
// differ by name:
//   KeText(kWhite, {.size = 4, .weight = 2, .upperCase = true}, "READY")
struct KeTextLook {
    int32_t size = 1;
    int32_t weight = 1;
    int32_t letterSpacing = 1;
    // The text is upper-cased once, before it is laid out.
    bool upperCase = false;
    // Lower-case glyphs; in force only from size 2 on.
    bool mixedCase = false;
};
