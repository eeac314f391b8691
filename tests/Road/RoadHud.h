#pragma once

#include "Road/RoadPicture.h"

#include <cstdint>
#include <vector>

namespace road {

// The rows of the race's HUD band (the top rows of the window) in which its
// texts leave white or gold pixels: the race time, the best time and the
// random levels' count.
std::vector<int32_t> HudTextRows(const RoadPicture& picture);

} // namespace road
