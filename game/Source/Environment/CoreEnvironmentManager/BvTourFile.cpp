/*
 * Converts a tour's plain lines to a BvTourFile and back, one key letter per setting. Parse lets a
 * repeated key's last value win, while lines without a known key add up: their comma-separated
 * levels are appended in reading order. Lines joins all levels into one final line.
 */
#include "Environment/CoreEnvironmentManager/BvTourFile.h"

#include "App/KeUtilities.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"

namespace {
bool Flag(const std::string& value)
{
    // Only an exact "1" is true, so a bare "e" line turns editable off although it starts out
    // true.
    return value == "1";
}

std::string FlagText(bool value)
{
    return value ? "1" : "0";
}
} // namespace

BvTourFile BvTourFile::Parse(const std::vector<std::string>& lines)
{
    BvTourFile tour;
    for (const std::string& line : lines) {
        const std::string value = line.empty() ? std::string() : line.substr(1);
        switch (line.empty() ? '\0' : line[0]) {
        case 'o': tour.entry.fixed = Flag(value); break;
        case 'n': tour.entry.name = value; break;
        case 'l': tour.entry.locked = Flag(value); break;
        case 'e': tour.entry.editable = Flag(value); break;
        case 'a': tour.entry.autoAdd = Flag(value); break;
        case 'u': tour.entry.tourId = value; break;
        default:
            for (std::string& level : SplitString(line, ",")) {
                tour.levels.push_back(std::move(level));
            }
            break;
        }
    }
    return tour;
}

std::vector<std::string> BvTourFile::Lines() const
{
    return {
        "o" + FlagText(entry.fixed),   "n" + entry.name,   "l" + FlagText(entry.locked), "e" + FlagText(entry.editable),
        "a" + FlagText(entry.autoAdd), "u" + entry.tourId, JoinTexts(levels, ","),
    };
}
