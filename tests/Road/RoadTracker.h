#pragma once

#include "Road/RoadPicture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace road {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Where something of a known size is drawn, found by its pixels alone: the
// top-left corner of the size × size square that holds the most pixels of its
// kind, when it holds at least share of them.
std::optional<Point> FindSquare(const RoadPicture& picture, int32_t size, double share,
                                const std::function<bool(int32_t x, int32_t y)>& ofItsKind);

// The racer of the 2D view at block size 64: an opaque white square.
std::optional<Point> FindRacer2D(const RoadPicture& picture);
// The ghost of the 2D view at block size 64: the racer's square laid over
// the scene at alpha 0.3; before is the same scene without it.
std::optional<Point> FindGhost2D(const RoadPicture& picture, const RoadPicture& before);

// A position seen at a moment of the race, in milliseconds from the first
// movement.
struct Sighting {
    int64_t ms = 0;
    Point at;
};

// The distance from p to the nearest point of the path through the sightings.
double DistanceToPath(const std::vector<Sighting>& path, Point p);

// The paths as lines of "name ms x y", to read beside the frames.
void WritePaths(const std::filesystem::path& file,
                const std::vector<std::pair<std::string, std::vector<Sighting>>>& paths);

} // namespace road
