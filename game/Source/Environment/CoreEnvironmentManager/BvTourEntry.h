#pragma once

#include <string>

// One tour of the tour list, as its tour.dat stores it. The levels of a tour
// are kept beside it by the map store.
struct BvTourEntry {
    // The tour keeps its place in the list; no other tour is swapped with it.
    bool fixed = false;
    std::string name;
    // Locked until the last level of the tour before it is finished.
    bool locked = false;
    // The order of its levels may be changed.
    bool editable = true;
    // Level files found in its folder join the tour when the store initialises.
    bool autoAdd = true;
    // Decimal digits, stamped into the tour's level files.
    std::string tourId;
};
