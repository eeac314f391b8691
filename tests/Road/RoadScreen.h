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
    // Only the light strokes of a text in the region count, so that the
    // dimmed falling blocks behind it do not (see RoadPicture::InkAlike).
    bool textOnly = false;
};

} // namespace road
