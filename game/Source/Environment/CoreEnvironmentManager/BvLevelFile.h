#pragma once

#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvTileGrid.h"

#include <cstdint>
#include <string>
#include <vector>

// The content of one level file (".map"): keyed lines "i" block size, "n"
// name, "u" level id, "l" locked, "e" editable, "t" tour id (in any order; an
// "o" line is accepted and means nothing), and one grid line per column, each
// code followed by ",".
struct BvLevelFile {
    static constexpr size_t NameLength = 15;

    int32_t blockSize = kBigBlockSize;
    bool hasName = false;
    std::string name;
    std::string levelId;
    bool locked = false;
    bool editable = true;
    bool hasTourId = false;
    std::string tourId;
    BvTileGrid grid;
    // The last Start cell met, column by column.
    bool hasStart = false;
    int32_t startX = 0;
    int32_t startY = 0;

    // Reads the data lines of a level file. Levels are shared, so nothing in
    // them is trusted: grid lines past the 20th and pieces past the 20th of a
    // line are ignored, and a piece that is not a tile code leaves its cell Blank.
    static BvLevelFile Parse(const std::vector<std::string>& lines);
    // Whether the data lines hold every grid line the level's size needs
    // (10 for blocks of 64, 20 for blocks of 32), each with all of its cells:
    // a file cut short is no level, though Parse makes one of it.
    static bool IsWhole(const std::vector<std::string>& lines);

    // The data lines as the game writes them: the keyed lines, then all 20 x 20 cells.
    std::vector<std::string> Lines() const;
};
