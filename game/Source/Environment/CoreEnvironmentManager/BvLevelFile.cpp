/*
 * Turns the plain lines of a level into a BvLevelFile and back. Parse goes by a line's first
 * character: a known key sets its field, and anything else, even an empty line, takes the next
 * grid column. IsWhole calls Parse for the block size alone, then counts commas in the raw lines,
 * because a parsed grid no longer shows whether a Blank cell was written or missing.
 */
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"

#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include <algorithm>
#include <charconv>
#include <string_view>

namespace {
bool IsFlag(const std::string& value)
{
    return value == "1";
}

// A whole piece of decimal digits naming a tile code, or Blank.
BvTileCode ParseCode(const std::string& piece)
{
    int32_t code = 0;
    const char* end = piece.data() + piece.size();
    const auto [stop, error] = std::from_chars(piece.data(), end, code);
    // from_chars stops at the first character it cannot use, so stop must reach the end: "12a",
    // "-1" and "256" all give Blank.
    if (piece.empty() || error != std::errc() || stop != end || code < BvTile::Blank || code > BvTile::Last) {
        return BvTile::Blank;
    }
    return code;
}

void ParseGridLine(BvLevelFile& level, int32_t x, const std::string& line)
{
    size_t start = 0;
    for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
        const size_t comma = line.find(',', start);
        // A piece counts only once a comma ends it: "1,2" sets row 0 and leaves row 1 untouched.
        if (comma == std::string::npos) {
            return;
        }
        const BvTileCode code = ParseCode(line.substr(start, comma - start));
        level.grid.Set(x, y, code);
        if (code == BvTile::Start) {
            level.hasStart = true;
            level.startX = x;
            level.startY = y;
        }
        start = comma + 1;
    }
}

// The letters must match the cases in Parse; a key missing here would be checked as a grid line
// and, short of commas, make IsWhole return false.
bool IsKeyLine(const std::string& line)
{
    return !line.empty() && std::string_view("inuleot").find(line[0]) != std::string_view::npos;
}

std::string Flag(bool value)
{
    return value ? "1" : "0";
}
} // namespace

BvLevelFile BvLevelFile::Parse(const std::vector<std::string>& lines)
{
    BvLevelFile level;
    int32_t column = 0;
    for (const std::string& line : lines) {
        const char key = line.empty() ? '\0' : line[0];
        const std::string value = line.empty() ? std::string() : line.substr(1);
        switch (key) {
        case 'i':
            // Any other value changes nothing, so an "i64" after an "i32" does not bring the big
            // size back.
            if (value == "32") {
                level.blockSize = kSmallBlockSize;
            }
            break;
        case 'n':
            level.hasName = true;
            level.name = value.substr(0, NameLength);
            break;
        case 'u': level.levelId = value; break;
        case 'l': level.locked = IsFlag(value); break;
        case 'e': level.editable = IsFlag(value); break;
        case 'o': break;
        case 't':
            level.hasTourId = true;
            level.tourId = value;
            break;
        default:
            if (column < BvTileGrid::Size) {
                ParseGridLine(level, column, line);
            }
            ++column;
            break;
        }
    }
    return level;
}

bool BvLevelFile::IsWhole(const std::vector<std::string>& lines)
{
    const int32_t needed = Parse(lines).blockSize == kBigBlockSize ? kBigBlockCells : BvTileGrid::Size;
    int32_t whole = 0;
    for (const std::string& line : lines) {
        if (IsKeyLine(line)) {
            continue;
        }
        if (std::count(line.begin(), line.end(), ',') < needed) {
            return false;
        }
        // Grid lines beyond the needed number are not checked: with big blocks, a short eleventh
        // line does no harm.
        if (++whole == needed) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> BvLevelFile::Lines() const
{
    // The name and tour lines are written even when hasName or hasTourId is false, so reading them
    // back sets both flags.
    std::vector<std::string> lines = {
        "i" + std::to_string(blockSize),
        "n" + name,
        "u" + levelId,
        "l" + Flag(locked),
        "e" + Flag(editable),
        "t" + tourId,
    };
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        std::string column;
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            column += std::to_string(grid.Get(x, y)) + ",";
        }
        lines.push_back(std::move(column));
    }
    return lines;
}
