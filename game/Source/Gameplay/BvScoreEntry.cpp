/*
 * Converts score times between whole milliseconds and the decimal text that entries store.
 */
#include "Gameplay/BvScoreEntry.h"

#include "App/KeUtilities.h"

#include <cstdio>
#include <utility>

BvScoreEntry::BvScoreEntry(std::string name, std::string time) : m_name(std::move(name)), m_time(std::move(time)) {}

int64_t BvScoreEntry::TimeMs() const
{
    int64_t value = 0;
    LeadingInteger(m_time, value);
    return value;
}

std::string FormatScoreTime(int64_t timeMs)
{
    // The longest value needs 28 bytes: sign, 19 digits, point, six decimals, terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%Lf", static_cast<long double>(timeMs));
    return text;
}
