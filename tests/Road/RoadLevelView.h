#pragma once

#include "Road/RoadPicture.h"
#include "Road/RoadTracker.h"

#include <optional>
#include <vector>

namespace road {

// What a player makes of a 2D level at a glance: the racer (the largest
// opaque white square), the Finish (the cell framed in black), and whether
// the racer stands on something drawn.
struct Square {
    Point at;
    int32_t size = 0;
};

std::optional<Square> FindRacer(const RoadPicture& picture);
// The Finish of a level, in 2D and 3D alike, from looks a second or so
// apart: the one thing whose colour runs through the rainbow (what only moves
// a little shows two colours at most); the middle of those pixels.
std::optional<Point> FindFinish(const std::vector<RoadPicture>& looks);
// Whether the row under the racer shows a block rather than the background:
// a racer at rest stands on something it can see.
bool StandsOnSomethingDrawn(const RoadPicture& picture, const Square& racer);

} // namespace road
