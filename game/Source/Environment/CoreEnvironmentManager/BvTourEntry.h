#pragma once

#include <cstdint>
#include <string>

// One tour of the tour list, as its tour.dat stores it. The levels of a tour
// are kept beside it by the map store.
struct BvTourEntry {
    // The tour keeps its place in the list; no other tour is swapped with it.
    uint8_t fixed = 0;
    std::string name;
    // Locked until the last level of the tour before it is finished.
    uint8_t locked = 0;
    // The order of its levels may be changed.
    uint8_t editable = 1;
    // Level files found in its folder join the tour when the store initialises.
    uint8_t autoAdd = 1;
    // Decimal digits, stamped into the tour's level files.
    std::string tourId;
};
