#pragma once

#include "Screen/KePixelRect.h"
#include "Screen/KeTileCut.h"

#include <cstdint>
#include <vector>

// What the 3D view's backdrop needs on a tile of the scene target.
enum class BvBackdropTile : uint8_t {
    // No caster's shadow can fall there: every shadow lookup would find it lit.
    Lit,
    // A caster's shadow can fall there.
    Shadowed,
    // The level's opaque cubes hide it.
    Hidden,
};

// The backdrop's draws, each scissored to a rectangle of the target: with the
// shadow lookups, and without them.
struct BvBackdropDraws {
    std::vector<KePixelRect> shadowed;
    std::vector<KePixelRect> lit;
};

// The tiles (in the cut's order) as draws. A short run of tiles between two
// runs of one kind is drawn as they are, where that gives the same pixels:
// lookups give a lit tile's pixels, and a hidden tile shows nothing either
// program draws. Each run of one kind in a row of tiles is then a rectangle,
// grown over the rows above while they have the same run; hidden ones are
// left out.
BvBackdropDraws BackdropDraws(std::vector<BvBackdropTile> tiles, const KeTileCut& cut);
