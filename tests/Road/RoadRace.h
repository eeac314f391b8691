#pragma once

#include "Road/RoadPicture.h"
#include "Road/RoadScreen.h"
#include "Road/RoadTracker.h"

#include <vector>

namespace road {

class RoadPlayer;

// What a player saw of one attempt of a 2D race at block size 64, from the
// end of the countdown (the first frame without its digit) on.
struct RaceSeen {
    std::vector<Sighting> racer;
    std::vector<Sighting> ghost;
    // The level as drawn without the racer near the place, for finding the ghost.
    RoadPicture scene;
    bool countdownEnded = false;
    bool screenCame = false;
};

// Whether the countdown's digit stands in the middle of the screen.
bool ShowsCountdownDigit(const RoadPicture& picture);
// A look may fall between two digits: the countdown is over when this many
// looks in a row show none.
constexpr int kLooksWithoutDigit = 4;

// Ends the countdown with a jump straight up, then holds right and jumps
// every so often until the racer is past jumpsUntilX, tapping and holding the key by turns, looking at every
// frame it can, until the screen comes or the racer has been gone a while
// (or the time is out).
RaceSeen RaceRightAndJump(RoadPlayer& player, int32_t jumpsUntilX, const RoadScreen& until, int timeoutMs);
// Leaves the racer at the Start and watches the ghost for ms after the
// countdown, against the scene of an earlier attempt.
RaceSeen WatchTheGhost(RoadPlayer& player, const RoadPicture& scene, int ms);

} // namespace road
