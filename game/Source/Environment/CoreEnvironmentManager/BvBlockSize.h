#pragma once

#include <cstdint>

// A block's side in pixels. The 640-pixel play area holds a level of
// kBigBlockCells x kBigBlockCells blocks of kBigBlockSize, or one of
// BvTileGrid::Size x BvTileGrid::Size blocks of kSmallBlockSize; the
// thumbnails draw blocks of kThumbnailBlockSize.
inline constexpr int32_t kBigBlockSize = 64;
inline constexpr int32_t kSmallBlockSize = 32;
inline constexpr int32_t kThumbnailBlockSize = 16;
inline constexpr int32_t kBigBlockCells = 10;

// The other of the two block sizes a level is drawn in.
constexpr int32_t OtherBlockSize(int32_t size)
{
    return size == kSmallBlockSize ? kBigBlockSize : kSmallBlockSize;
}
