#pragma once

#include <cstdint>
#include <string>

// One player of a party: the name typed for them (as long as a score file
// keeps a name, may be empty) and the character picture they race as.
struct BvPartyPlayer {
    std::string name;
    int32_t skin = 0;

    bool operator==(const BvPartyPlayer&) const = default;
};
