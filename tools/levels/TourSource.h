#pragma once

#include "Environment/CoreEnvironmentManager/BvTourEntry.h"
#include "Problems.h"

#include <string>
#include <vector>

namespace levels {

struct LevelSource {
    // Where the level begins in its tour's source.
    int line = 0;
    std::string name;
    // Top row first, one character per cell.
    std::vector<std::string> rows;
};

// One tour's readable source:
//     tour <NAME>
//     fixed|locked|editable|autoadd <0 or 1>     (defaults 0, 0, 1, 1)
//     level <NAME>
//     <the level's rows, top row first, as many rows as columns: 10 or 20>
//     level <NAME> ...
// "#" lines and empty lines are ignored; a line with a space is a keyed line,
// one without is a grid row of the level above it.
struct TourSource {
    // Tour and level names: capitals and digits in single-spaced words,
    // beginning with a capital, so that their file names do too.
    static constexpr size_t LevelNameLength = 15;

    std::string file;
    BvTourEntry entry;
    std::vector<LevelSource> levels;

    static TourSource Read(const std::string& path, Problems& problems);
    static bool IsGoodName(const std::string& name);
};

} // namespace levels
