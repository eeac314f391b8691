#pragma once

#include "Sound.h"

// The race's signals and the little tunes of success and warning.
namespace sounds {

Sound MakeCountdown();
Sound MakeStart();
Sound MakeFinish();
Sound MakeHurry();
Sound MakeHurryMore();
Sound MakeUnlocked();
Sound MakeUnlockedTour();

} // namespace sounds
