#pragma once
// The shared palette: the five plain block colours (the same values the 3D
// view tints its background with), the forest's earth, wood and leaf tones,
// and the inks and accents that the icons and menus share.

#include "Colour.h"

namespace pictures::palette {

inline constexpr Rgb kOrange = Hex(0xE99209);
inline constexpr Rgb kBlue = Hex(0x1678D6);
inline constexpr Rgb kGreen = Hex(0x1ADE0C);
inline constexpr Rgb kYellow = Hex(0xE6D514);
inline constexpr Rgb kRed = Hex(0xE1120C);
inline constexpr Rgb kBlank = Hex(0xD5DAE1);

inline constexpr Rgb kWhite = Hex(0xFFFFFF);
inline constexpr Rgb kBlack = Hex(0x000000);
inline constexpr Rgb kInk = Hex(0x1B1E24);
inline constexpr Rgb kSlate = Hex(0x3C4656);
inline constexpr Rgb kGrey = Hex(0x8A919C);
inline constexpr Rgb kLightGrey = Hex(0xC9CED6);
inline constexpr Rgb kCyan = Hex(0x00FFFF);
inline constexpr Rgb kGold = Hex(0xFFC629);
inline constexpr Rgb kPink = Hex(0xF59AB4);
inline constexpr Rgb kPurple = Hex(0x8B4FD8);
inline constexpr Rgb kSky = Hex(0x5BC8F5);

// The Finish shows exactly this where its rainbow runs.
inline constexpr Rgb kRainbowStart = Hex(0xFE0000);

// The tiled backdrop behind every level and menu.
inline constexpr Rgb kBackdrop = Hex(0x2E7A69);
inline constexpr Rgb kBackdropLight = Hex(0x368A77);
inline constexpr Rgb kBackdropDark = Hex(0x266A5B);

inline constexpr Rgb kGrass = Hex(0x5CC43A);
inline constexpr Rgb kGrassLight = Hex(0x94E35E);
inline constexpr Rgb kGrassDark = Hex(0x3A932A);
inline constexpr Rgb kDirt = Hex(0x9C6B40);
inline constexpr Rgb kDirtLight = Hex(0xBC8A5C);
inline constexpr Rgb kDirtDark = Hex(0x6D4828);
inline constexpr Rgb kStone = Hex(0x9BA2AC);
inline constexpr Rgb kStoneLight = Hex(0xC3C9D1);
inline constexpr Rgb kStoneDark = Hex(0x69707B);
inline constexpr Rgb kBark = Hex(0x7C4F2C);
inline constexpr Rgb kBarkDark = Hex(0x553418);
inline constexpr Rgb kWood = Hex(0xCD9352);
inline constexpr Rgb kWoodLight = Hex(0xE6B676);
inline constexpr Rgb kWoodDark = Hex(0x93622F);
inline constexpr Rgb kLeaf = Hex(0x3DAF4B);
inline constexpr Rgb kLeafLight = Hex(0x6CD462);
inline constexpr Rgb kLeafDark = Hex(0x25803A);
inline constexpr Rgb kMoss = Hex(0x7BC143);

} // namespace pictures::palette
