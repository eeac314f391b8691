#pragma once

#include "Sound.h"

// The sounds of the menus and the level browser: short, quiet and dry.
namespace sounds {

Sound MakeSelect();
Sound MakeDisabled();
Sound MakeHover();
Sound MakeClick();
Sound MakeDoubleClick();
Sound MakeSwap();
Sound MakeLongSwap();

} // namespace sounds
