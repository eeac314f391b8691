// The web service's MAPUSERLIST payload over any bytes: no list unless the
// status is "1", and every entry one the list can show and count, taken from
// a record of its own (a record that cannot be read refuses the whole list),
// each user once and with a name.
#include "Online/BvUserListEntry.h"
#include "Support/FuzzSupport.h"

#include <algorithm>
#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string payload = fuzz::Bytes(data, size);
    const std::optional<std::vector<BvUserListEntry>> entries = BvUserListEntry::ParseList(payload);
    if (entries.has_value() && payload.front() != '1') {
        fuzz::Broken("a list is taken without its status");
    }
    if (!entries) {
        return 0;
    }
    const auto records = static_cast<size_t>(std::count(payload.begin(), payload.end(), ';')) + 1;
    if (entries->size() > records) {
        fuzz::Broken("more entries than records");
    }
    std::set<int32_t> ids;
    for (const BvUserListEntry& entry : *entries) {
        if (!ids.insert(entry.userId).second) {
            fuzz::Broken("a user is listed twice");
        }
        if (entry.name.empty()) {
            fuzz::Broken("a row without a name");
        }
        if (entry.name.size() > BvUserListEntry::kLongestName) {
            fuzz::Broken("a name longer than the registration takes");
        }
        if (entry.name.find_first_of(",;") != std::string::npos) {
            fuzz::Broken("a name holds a separator of the list");
        }
        if (entry.mapCount < 0 || entry.mapCount > BvUserListEntry::kMostLevels) {
            fuzz::Broken("a level count outside what a user shares");
        }
        if (!entry.maps.empty()) {
            fuzz::Broken("an entry comes with levels before any was downloaded");
        }
    }
    return 0;
}
