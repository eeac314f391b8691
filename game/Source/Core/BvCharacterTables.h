#pragma once

#include <cstdint>
#include <map>
#include <vector>

class KeImage;
class KeTexture;

// The character and enemy pictures and textures by block size (16, 32, 64),
// one entry per size: filled by the coordinator's start-up, emptied by its
// shut-down, and read by the race, the block renderer, the level editor and
// character select. The coordinator owns the entries.
using BvImageTable = std::map<int32_t, std::vector<KeImage*>>;
using BvTextureTable = std::map<int32_t, std::vector<KeTexture*>>;

// The character picture of each block size.
extern BvImageTable PlayerImageTable;
// Its texture: frame 0 the picture, frame 1 the side picture on faces 1 to 5.
extern BvTextureTable PlayerTextureTable;
// The first tile of the cow sheet of each block size.
extern BvImageTable EnemyImageTable;
// A texture whose frames are the tiles of the cow sheet's first row.
extern BvTextureTable EnemyTextureTable;
