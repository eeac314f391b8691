#pragma once

#include "Environment/CoreEnvironmentManager/BvLevelFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace road {

// The first line of a scrambled file the game keeps, as the game reads it; "" when there is none.
std::string FirstLineOf(const std::filesystem::path& scrambledFile);
// The line at index (from 0) of a scrambled file the game keeps, as the game reads it; "" when there is none.
std::string LineOf(const std::filesystem::path& file, size_t index);
// The bytes of a file as they lie on the disk; "" when there is none.
std::string BytesOf(const std::filesystem::path& file);
// Writes the bytes as the file, as a player's tool would.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// Waits for the file's first line to hold the text.
bool FileComesToHold(const std::filesystem::path& scrambledFile, const std::string& text, int timeoutMs);
// A level file as the game reads it; none when it cannot be read.
std::optional<BvLevelFile> LevelOf(const std::filesystem::path& mapFile);

} // namespace road
