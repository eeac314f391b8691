#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeButtonList;
class KeButtonStyle;
class KeSurface;
class KeText;
class KeTextStyle;

// The one look of the menus' buttons: dark grey with a black frame, a red
// frame of four pixels and a white label when focused, and the "Hover" sound;
// offsetY moves every button of a list after layout.
std::unique_ptr<KeButtonStyle> MakeMenuButtonStyle(int32_t width, int32_t height, float offsetY);

// A white text style of that size, weight and letter spacing; the other values are the defaults.
std::unique_ptr<KeTextStyle> MakeWhiteTextStyle(int32_t size, int32_t weight, int32_t letterSpacing);

// size x factor + offset in single precision, truncated toward zero.
int32_t Scaled(int32_t size, float factor, float offset);

// The look of the account screens' menu buttons: 190 x 60, greyed when
// disabled.
std::unique_ptr<KeButtonStyle> MakeAccountButtonStyle();
// A row of buttons centred along the bottom edge, 10 pixels apart, inactive
// with its first button selected.
std::unique_ptr<KeButtonList> MakeAccountMenu(KeSurface* target, const KeButtonStyle* style,
                                              const KeTextStyle* labelStyle, const std::vector<std::string>& labels);

// A label drawn in white over a black copy one weight heavier and one spacing
// narrower, so that the black shows as an outline.
void DrawOutlinedLabel(KeSurface& target, const KeText& label, int32_t x, int32_t y);
// A text centred across the target at y.
void BlitCentred(KeSurface& target, const KeText& text, int32_t y, bool check);
// A rendered title centred at y over a black copy of it one weight heavier
// and one spacing narrower.
void BlitCentredOutlined(KeSurface& target, const KeText& text, int32_t y, bool mixedCase);
