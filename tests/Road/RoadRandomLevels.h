#pragma once

#include "Road/RoadLevelView.h"

#include <string>
#include <vector>

namespace road {

class RoadPlayer;

// What a player saw of one generated level.
struct GeneratedLevelSeen {
    bool countdownCame = false;
    // The racer at rest during the countdown, and whether it stood on a drawn block.
    std::optional<Square> racer;
    bool standsOnDrawn = false;
    std::optional<Point> finish;
    // From the first digit to the race's start, without a key pressed, and
    // how much slower than one with a processor to spare the machine ran then.
    int64_t countdownMs = 0;
    double countdownSlowdown = 1.0;
    bool tutorialTextsShown = false;
    // Reached the Finish (the next level's countdown came).
    bool finished = false;
};

// In the random-levels mode, from a level's countdown on: looks at the level
// at rest, lets the countdown run out, then, when playLevel, plays it as a
// person would (runs towards the Finish and keeps jumping, starts again after
// a death or when it gets no nearer) until the next level's countdown comes
// or it has given the level up after a few restarts.
// countdownSeen: the last level's play saw this one's countdown already (a
// jump pressed at the finish may end it at once).
GeneratedLevelSeen PlayGeneratedLevel(RoadPlayer& player, bool playLevel, bool countdownSeen);

} // namespace road
