#pragma once

#include <string>
#include <vector>

// File access of the map store. Paths are relative to the user data folder
// ("Maps/...", "Cache/...").

enum class BvReadResult { Read, Missing, Failed };

// The user data folder + relative.
std::string UserPath(const std::string& relative);

// The data lines of a map-store file (BvMapText). Missing: there is no such
// file; Failed: it is there but could not be read.
BvReadResult ReadDataFile(const std::string& relative, std::vector<std::string>& lines);

// Writes the marker and the scrambled lines through a temporary file.
bool WriteDataFile(const std::string& relative, const std::vector<std::string>& lines, bool endLastLine);

// First start, when the user's "Maps" does not exist yet: the shipped maps
// folder is copied into it file by file, and only then a missing
// "Maps/Downloads" made. A missing "Cache" is made at every start. Nothing of
// the user's is ever overwritten.
void PrepareUserMaps(const std::string& shippedMaps);
