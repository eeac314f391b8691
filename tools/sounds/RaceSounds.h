#pragma once

#include "Sound.h"

// What the racers and the pickups sound like.
namespace sounds {

Sound MakeJump();
Sound MakeSuperJump();
Sound MakeHit();
Sound MakeRoofHit();
Sound MakeFire();
Sound MakeEnemyHit();
Sound MakeCowHitPlayer();
Sound MakeCow();
Sound MakeConfusion();
Sound MakeOpenGates();
Sound MakeFlipScreen();
Sound MakeSpeedUp();

} // namespace sounds
