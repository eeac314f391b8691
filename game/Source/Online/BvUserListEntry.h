#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One user who shares levels, as the MAPUSERLIST reply names them: the id
// (which also names the user's cache folder), the name shown in the row, the
// number of levels as the reply states it, and the blue marker. The level
// file names are filled in once the user's levels were downloaded.
struct BvUserListEntry {
    BvUserListEntry(int32_t id, std::string userName, int32_t count, bool isMarked)
        : userId(id), name(std::move(userName)), mapCount(count), marked(isMarked)
    {
    }

    // The entries of a MAPUSERLIST payload, in reply order; none when its
    // status (the first byte) is not "1". Records are separated by ";" and
    // hold id, name, count and marker separated by ","; an empty record is
    // skipped, and so is one with fewer than four fields or whose id or count
    // is no number of 32 bits, so that a bad record costs only itself.
    static std::optional<std::vector<BvUserListEntry>> ParseList(std::string_view payload);

    int32_t userId = 0;
    std::string name;
    int32_t mapCount = 0;
    std::vector<std::string> maps;
    bool marked = false;
};
