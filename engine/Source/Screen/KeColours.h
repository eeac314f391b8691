#pragma once

#include <cstdint>

// The plain colours as the surfaces' 0x00RRGGBB words, named once for the
// screens, the editor and the race that draw with them. A colour of another
// value (with alpha, or another shade) takes a name of its own.
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kCyan = 0x00FFFF;
inline constexpr uint32_t kBlue = 0x0000FF;
// The greys of the menus: the buttons' and the name fields' face, disabled
// buttons and frames, and the dark fill and labels beside them.
inline constexpr uint32_t kLightGrey = 0xCCCCCC;
inline constexpr uint32_t kPaleGrey = 0xAAAAAA;
inline constexpr uint32_t kDarkGrey = 0x333333;
