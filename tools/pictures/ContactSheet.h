#pragma once
// One picture showing every generated picture at its own size, grouped by
// folder and labelled with its file name, for a person to review the set.
// Keyed pixels show the level backdrop, as they do in the game.

#include "PictureSet.h"

namespace pictures {

Canvas MakeContactSheet(const PictureSet& set);

} // namespace pictures
