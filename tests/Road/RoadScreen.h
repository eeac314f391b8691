#pragma once

#include "Road/RoadPicture.h"

#include <string>

namespace road {

// A screen as a player tells it from the others: a region of the window that
// only that screen shows, compared with its reference picture in
// tests/Road/Screens/<name>.png.
struct RoadScreen {
    std::string name;
    Rect region;
};

} // namespace road
