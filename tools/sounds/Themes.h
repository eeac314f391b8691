#pragma once

#include "Sound.h"

// The two looping music themes.
namespace sounds {

// The menus: cheerful and bouncy, C major, 120 beats a minute, 32 seconds.
Sound MakeMainMenuTheme();
// The race: sneaking on tiptoe in A minor, 116 beats a minute, 33 seconds; the
// race plays it faster when the player falls behind.
Sound MakeSuspiciousTheme();

} // namespace sounds
