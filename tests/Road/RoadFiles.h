#pragma once

#include <filesystem>
#include <string>

namespace road {

// The first line of a scrambled file the game keeps, as the game reads it; "" when there is none.
std::string FirstLineOf(const std::filesystem::path& scrambledFile);
// Waits for the file's first line to hold the text.
bool FileComesToHold(const std::filesystem::path& scrambledFile, const std::string& text, int timeoutMs);

} // namespace road
