#include "Environment/CoreEnvironmentManager/BvMapText.h"

#include "App/KeScrambler.h"

#include <cstdint>
#include <cstring>

const char* const BvMapMarker = "e9238472395760202363405873";

namespace {
constexpr int32_t kScrambleLevel = 4;
constexpr const char* kLineEnd = "\r\n";

// A line end after the last line adds no empty line.
std::vector<std::string> SplitFileLines(const std::string& contents)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool IsMarker(const std::string& line)
{
    return line.compare(0, std::strlen(BvMapMarker), BvMapMarker) == 0;
}
} // namespace

std::vector<std::string> ReadDataLines(const std::string& contents)
{
    std::vector<std::string> data;
    bool scrambled = false;
    for (std::string& line : SplitFileLines(contents)) {
        if (scrambled) {
            line = DescrambleText(kScrambleLevel, line);
        }
        if (IsMarker(line)) {
            scrambled = true;
            continue;
        }
        data.push_back(std::move(line));
    }
    return data;
}

std::string FormatDataLines(const std::vector<std::string>& lines, bool endLastLine)
{
    std::string text = std::string(BvMapMarker) + kLineEnd;
    for (size_t i = 0; i < lines.size(); ++i) {
        int32_t count = 0;
        text += ScrambleText(kScrambleLevel, count, lines[i]);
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
