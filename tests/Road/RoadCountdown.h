#pragma once

#include "Road/RoadPicture.h"

namespace road {

// Whether the race's countdown digit shows in the middle of the window: white
// strokes outlined in black, which nothing else there has (the racer's eyes
// are not black).
bool ShowsCountdownDigit(const RoadPicture& picture);
// A look may fall between two digits: the countdown is over when this many
// looks in a row show none.
constexpr int kLooksWithoutDigit = 4;

} // namespace road
