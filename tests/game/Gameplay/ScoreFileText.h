#pragma once

#include "App/KeScrambler.h"
#include "App/KeUtilities.h"

#include <string>
#include <vector>

// The text of score files for tests: written from plain lines, and read back
// as plain lines (scrambling adds random fillers, so only the plain form
// compares).
namespace scoretest {

inline std::string Scrambled(const std::string& line)
{
    int32_t count = 0;
    return ScrambleText(kDataFileScrambleLevel, count, line);
}

inline std::string ScoreText(const std::string& table, const std::string& recording, const std::string& lineEnd = "\n")
{
    return Scrambled(table) + lineEnd + Scrambled(recording);
}

// An empty last line included.
inline std::vector<std::string> PlainLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& line : SplitString(text, "\n")) {
        lines.push_back(DescrambleText(kDataFileScrambleLevel, line));
    }
    return lines;
}

} // namespace scoretest
