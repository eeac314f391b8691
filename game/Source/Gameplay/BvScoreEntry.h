#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One row of a score table: a name and a time in milliseconds as decimal text
// (the game writes six decimals, "950.000000"). A table lists at most ten,
// fastest first; the same form holds a party round's standings.
class BvScoreEntry {
public:
    BvScoreEntry(std::string name, std::string time);

    std::string GetName() const { return m_name; }
    std::string GetTime() const { return m_time; }
    // The integer value of the time text's leading part; 0 without digits.
    int64_t TimeMs() const;

    bool operator==(const BvScoreEntry&) const = default;

private:
    std::string m_name;
    std::string m_time;
};

using BvScoreTable = std::vector<BvScoreEntry>;

// The time text the game writes: "%Lf" of the milliseconds.
std::string FormatScoreTime(int64_t timeMs);
