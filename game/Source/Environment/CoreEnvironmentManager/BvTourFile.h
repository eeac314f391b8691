#pragma once

#include "Environment/CoreEnvironmentManager/BvTourEntry.h"

#include <string>
#include <vector>

// The content of one tour.dat: keyed lines "o" fixed, "n" name, "l" locked,
// "e" editable, "a" auto-add, "u" tour id, and the level file names in play
// order joined by ",". Any line that is not keyed holds level names; several
// such lines add up.
struct BvTourFile {
    BvTourEntry entry;
    std::vector<std::string> levels;

    static BvTourFile Parse(const std::vector<std::string>& lines);

    // The data lines as written: the level line last, without a line end.
    std::vector<std::string> Lines() const;
};
