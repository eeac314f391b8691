#include "Online/BvUserListEntry.h"

#include "Web/BvWebReply.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {
constexpr size_t kFields = 4;
constexpr int64_t kHighestId = std::numeric_limits<int32_t>::max();

// The parts of text between separators; the text after the last one is a
// part too, so a trailing separator gives an empty last part.
template <typename Visit>
void ForEachPart(std::string_view text, char separator, Visit visit)
{
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (!visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start))) {
            return;
        }
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

std::optional<BvUserListEntry> ParseRecord(std::string_view record)
{
    // One more than a record holds, so that a fifth field is seen.
    std::string_view fields[kFields + 1];
    size_t count = 0;
    ForEachPart(record, ',', [&](std::string_view field) {
        fields[count++] = field;
        return count <= kFields;
    });
    if (count != kFields || fields[1].empty()) {
        return std::nullopt;
    }
    const std::optional<int64_t> id = BvWebReply::ReadNumber(fields[0], kHighestId);
    const std::optional<int64_t> maps = BvWebReply::ReadNumber(fields[2], BvUserListEntry::kMostLevels);
    const std::optional<int64_t> marker = BvWebReply::ReadNumber(fields[3], 1);
    if (!id || !maps || !marker) {
        return std::nullopt;
    }
    return BvUserListEntry(static_cast<int32_t>(*id), std::string(fields[1].substr(0, BvUserListEntry::kLongestName)),
                           static_cast<int32_t>(*maps), *marker == 1);
}
} // namespace

std::optional<std::vector<BvUserListEntry>> BvUserListEntry::ParseList(std::string_view payload)
{
    if (payload.empty() || payload.front() != '1') {
        return std::nullopt;
    }
    std::vector<BvUserListEntry> entries;
    entries.reserve(static_cast<size_t>(std::count(payload.begin(), payload.end(), ';')) + 1);
    std::unordered_set<int32_t> ids;
    bool readable = true;
    ForEachPart(payload.substr(1), ';', [&entries, &ids, &readable](std::string_view record) {
        if (record.empty()) {
            return true;
        }
        std::optional<BvUserListEntry> entry = ParseRecord(record);
        // A user listed twice would be two rows of one cache folder.
        if (!entry || !ids.insert(entry->userId).second) {
            readable = false;
            return false;
        }
        entries.push_back(std::move(*entry));
        return true;
    });
    if (!readable) {
        return std::nullopt;
    }
    return entries;
}
