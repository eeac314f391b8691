#pragma once
// One function per family of pictures; each adds its pictures to the set.

#include "PictureSet.h"

namespace pictures {

void AddMenuPictures(PictureSet& set);  // window icon, logo, tile backgrounds
void AddBlocks(PictureSet& set);        // plain blocks, border, Finish, fire, editor marks
void AddForestTileset(PictureSet& set); // the forest block types, six faces each
void AddForestDecorations(PictureSet& set);
void AddPickups(PictureSet& set);    // the five pickups and the red gate
void AddCharacters(PictureSet& set); // the block hero, its sides, eyes and blink
void AddCow(PictureSet& set);
void AddBadges(PictureSet& set);
void AddPartyPictures(PictureSet& set);
void AddFlags(PictureSet& set);
void AddEditorGui(PictureSet& set); // toolbar buttons, status and options-list icons

} // namespace pictures
