#pragma once

#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Legend.h"
#include "Problems.h"
#include "TourSource.h"

#include <set>
#include <string>
#include <vector>

namespace levels {

// The shipped "Maps" folder as the map store keeps it: "tours.dat" with the
// tours in the order they were added, and per tour its folder (the tour name
// by the map store's name rule) with its "tour.dat" and one ".map" per level,
// named the same way after the level. Every tour and level gets an id of two
// pseudo-random values from a fixed seed, so every build writes the same
// bytes; a tour's levels carry its id, the first is open and the others are
// locked until the one before is finished.
class ShippedMaps {
public:
    explicit ShippedMaps(const Legend& legend);

    void Add(const TourSource& source, Problems& problems);

    // Writes "<data folder>/Maps/..."; false, with the path, when a file or
    // folder cannot be made.
    bool Write(const std::string& dataFolder, std::string& failedPath) const;

private:
    struct Level {
        std::string file;
        BvLevelFile content;
    };
    struct Tour {
        std::string folder;
        BvTourEntry entry;
        std::vector<Level> levels;
    };

    std::string NewId();
    void AddLevel(const TourSource& source, const LevelSource& level, Tour& tour, Problems& problems);
    void FillGrid(const TourSource& source, const LevelSource& level, BvLevelFile& content, Problems& problems) const;

    const Legend& m_legend;
    std::vector<Tour> m_tours;
    std::set<std::string> m_ids;
};

} // namespace levels
