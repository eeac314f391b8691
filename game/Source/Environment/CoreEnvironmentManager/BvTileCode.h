#pragma once

#include <cstdint>

// The content of one grid cell. Solid blocks index the block sprites,
// decorations (code - 150) the decoration sprites; the specials follow.
using BvTileCode = int32_t;

namespace BvTile {
inline constexpr BvTileCode Blank = 0;
inline constexpr BvTileCode FirstBlock = 1;
inline constexpr BvTileCode LastBlock = 149;
inline constexpr BvTileCode FirstDecoration = 150;
inline constexpr BvTileCode LastDecoration = 245;
inline constexpr BvTileCode DiscoConfusion = 246;
inline constexpr BvTileCode RedGate = 247;
inline constexpr BvTileCode RedGateKey = 248;
inline constexpr BvTileCode FlipVision = 249;
inline constexpr BvTileCode SpeedUp = 250;
inline constexpr BvTileCode JumpImpulse = 251;
inline constexpr BvTileCode Enemy = 252;
inline constexpr BvTileCode Fire = 253;
inline constexpr BvTileCode Finish = 254;
inline constexpr BvTileCode Start = 255;
// The largest code a level file may hold; anything else reads as Blank.
inline constexpr BvTileCode Last = 255;

constexpr bool IsSolid(BvTileCode code)
{
    return code >= FirstBlock && code <= LastBlock;
}
} // namespace BvTile
