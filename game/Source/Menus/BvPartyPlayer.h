#pragma once

#include <cstdint>
#include <string>

// One player of a party: the name typed for them (up to 15 characters, may be
// empty) and the character picture they race as.
struct BvPartyPlayer {
    std::string name;
    int32_t skin = 0;

    bool operator==(const BvPartyPlayer&) const = default;
};
