#pragma once

#include <cstddef>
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
    // The registration form takes no longer name, so the service holds none;
    // a longer one in a reply is cut to this, which bounds what a row costs.
    static constexpr size_t kLongestName = 19;
    // No user shares more levels; a larger count in a reply is no count, and
    // counting one more upload stays far from the 32-bit limit.
    static constexpr int32_t kMostLevels = 1000000;

    BvUserListEntry(int32_t id, std::string userName, int32_t count, bool isMarked)
        : userId(id), name(std::move(userName)), mapCount(count), marked(isMarked)
    {
    }

    // The entries of a MAPUSERLIST payload, in reply order. Records are
    // separated by ";" and hold id, name, count and marker separated by ",";
    // an empty record is skipped. None, the whole reply refused, when its
    // status (the first byte) is not "1" or a record cannot be read: other
    // than four fields, an id that is no service number of 32 bits, an empty
    // name, a count that is none from 0 to kMostLevels, a marker other than
    // 0 or 1, or an id listed before. A list read in part would show users the
    // service did not mean, or hide some it did. Names are cut to
    // kLongestName bytes.
    static std::optional<std::vector<BvUserListEntry>> ParseList(std::string_view payload);

    int32_t userId = 0;
    std::string name;
    int32_t mapCount = 0;
    std::vector<std::string> maps;
    bool marked = false;
};
