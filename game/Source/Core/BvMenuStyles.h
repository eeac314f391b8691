#pragma once

#include <cstdint>
#include <memory>

class KeButtonStyle;
class KeTextStyle;

// The one look of the menus' buttons: dark grey with a black frame, a red
// frame of four pixels and a white label when focused, and the "Hover" sound;
// offsetY moves every button of a list after layout.
std::unique_ptr<KeButtonStyle> MakeMenuButtonStyle(int32_t width, int32_t height, float offsetY);

// A white text style of that size, weight and letter spacing; the other values are the defaults.
std::unique_ptr<KeTextStyle> MakeWhiteTextStyle(int32_t size, int32_t weight, int32_t letterSpacing);
