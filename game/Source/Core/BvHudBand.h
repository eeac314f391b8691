#pragma once

// The share of the play area's height, from its top, that the race's HUD
// texts cover: the race lays its 2D band over the 3D view to this depth, and
// a generated level keeps its Start in the rows below it, where the racer is
// seen.
inline constexpr float BvHudBand = 0.08f;
