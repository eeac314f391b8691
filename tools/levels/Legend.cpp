/*
 * Reads the legend file into two tables indexed by character, one for the tile code and one for
 * whether the character was given at all. Faulty lines are reported and skipped and reading goes
 * on, so a returned legend may be incomplete and the caller has to look at the problems.
 */
#include "Legend.h"

#include "SourceText.h"

#include <charconv>

namespace levels {

Legend Legend::Read(const std::string& path, Problems& problems)
{
    Legend legend;
    std::vector<std::string> lines;
    if (!ReadSourceLines(path, lines)) {
        problems.Add(path, "cannot be read");
        return legend;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] != '#') {
            legend.ReadLine(path, static_cast<int>(i + 1), lines[i], problems);
        }
    }
    return legend;
}

std::optional<BvTileCode> Legend::Code(char c) const
{
    // A char may be negative; the cast keeps the index within 0 to 255.
    const auto index = static_cast<unsigned char>(c);
    if (!m_known[index]) {
        return std::nullopt;
    }
    return m_codes[index];
}

void Legend::ReadLine(const std::string& file, int number, const std::string& line, Problems& problems)
{
    const auto c = static_cast<unsigned char>(line[0]);
    const size_t start = line.find_first_not_of(' ', 1);
    // A start of 1 means that no space follows the character.
    if (c <= ' ' || c > '~' || start == 1 || start == std::string::npos) {
        problems.Add(file, number, "expected \"<character> <tile code> <what it is>\"");
        return;
    }
    int code = -1;
    const char* first = line.data() + start;
    const char* last = line.data() + line.size();
    const auto [end, error] = std::from_chars(first, last, code);
    // Parsing stops at the first non-digit, so "12 wall" is accepted but "12wall" is not.
    if (error != std::errc() || (end != last && *end != ' ') || code < BvTile::Blank || code > BvTile::Last) {
        problems.Add(file, number, "the tile code must be a number from 0 to 255");
        return;
    }
    // The first entry stays in force.
    if (m_known[c]) {
        problems.Add(file, number, std::string("'") + line[0] + "' is given twice");
        return;
    }
    m_known[c] = true;
    m_codes[c] = code;
}

} // namespace levels
