#include "Environment/CoreEnvironmentManager/BvMapText.h"

#include "App/KeScrambler.h"
#include "App/KeUtilities.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

const char* const BvMapMarker = "e9238472395760202363405873";

namespace {
constexpr const char* kLineEnd = "\r\n";
// A first line with at least this many of the marker's 26 characters in
// their places is a marker that lost the others: no plain line of the store's
// files comes near it.
constexpr size_t kMostOfTheMarker = 20;

bool IsMarker(const std::string& line)
{
    return line.compare(0, std::strlen(BvMapMarker), BvMapMarker) == 0;
}

// A scrambled line holds none; a plain one may, and they would not survive
// the line being written again (a name would change when its level is saved).
void DropControlBytes(std::string& line)
{
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
               line.end());
}
} // namespace

std::vector<std::string> ReadDataLines(const std::string& contents)
{
    std::vector<std::string> data;
    bool scrambled = false;
    for (std::string& line : SplitTextLines(contents)) {
        if (scrambled) {
            line = DescrambleText(kDataFileScrambleLevel, line);
        }
        if (IsMarker(line)) {
            scrambled = true;
            continue;
        }
        DropControlBytes(line);
        data.push_back(std::move(line));
    }
    return data;
}

BvMarker MarkerOf(const std::string& contents)
{
    const std::string first = contents.substr(0, contents.find('\n'));
    if (IsMarker(first)) {
        return BvMarker::Intact;
    }
    const size_t length = std::strlen(BvMapMarker);
    size_t same = 0;
    for (size_t i = 0; i < length && i < first.size(); ++i) {
        same += first[i] == BvMapMarker[i] ? 1 : 0;
    }
    return same >= kMostOfTheMarker ? BvMarker::Damaged : BvMarker::Absent;
}

std::string FormatDataLines(const std::vector<std::string>& lines, bool endLastLine)
{
    std::string text = std::string(BvMapMarker) + kLineEnd;
    for (size_t i = 0; i < lines.size(); ++i) {
        int32_t count = 0;
        text += ScrambleText(kDataFileScrambleLevel, count, lines[i]);
        if (endLastLine || i + 1 < lines.size()) {
            text += kLineEnd;
        }
    }
    return text;
}

std::string JoinTexts(const std::vector<std::string>& pieces, const std::string& separator)
{
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            joined += separator;
        }
        joined += pieces[i];
    }
    return joined;
}

std::string KeyedValue(const std::vector<std::string>& lines, char key)
{
    std::string value;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == key) {
            value = line.substr(1);
        }
    }
    return value;
}
