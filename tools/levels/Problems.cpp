/*
 * Formats each fault as it is reported and keeps the messages in that order, without removing
 * duplicates.
 */
#include "Problems.h"

namespace levels {

void Problems::Add(const std::string& file, int line, const std::string& text)
{
    m_messages.push_back(file + ":" + std::to_string(line) + ": " + text);
}

void Problems::Add(const std::string& file, const std::string& text)
{
    m_messages.push_back(file + ": " + text);
}

} // namespace levels
