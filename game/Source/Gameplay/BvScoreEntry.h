#pragma once

#include <string>
#include <utility>

// One row of a score table: a name and a time text (milliseconds as decimal
// text, read by its integer part).
class BvScoreEntry {
public:
    BvScoreEntry(std::string name, std::string time) : m_name(std::move(name)), m_time(std::move(time)) {}

    std::string GetName() const { return m_name; }
    std::string GetTime() const { return m_time; }

private:
    std::string m_name;
    std::string m_time;
};
