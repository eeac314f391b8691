#pragma once

#include <cstdint>
#include <string>

// "profile.dat" in the user data folder: the skin index of the user's
// character, "%i" without a newline, not scrambled.
namespace BvProfile {

std::string FilePath();

// The stored skin when it names a loaded character of the block size (whose
// 3D view uses the size-64 texture); else 0, the default character, as for a
// missing or unreadable profile.
int32_t LoadSkin(int32_t blockSize);

// Replaces the profile; false when it could not be written (the old one stays).
bool SaveSkin(int32_t skin);

// Whether the character tables hold a character of that index for the block size.
bool IsLoadedSkin(int32_t skin, int32_t blockSize);

} // namespace BvProfile
