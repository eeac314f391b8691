#pragma once

#include "Environment/CoreEnvironmentManager/BvMapText.h"

#include <cstddef>
#include <string>
#include <vector>

// File access of the map store. Paths are relative to the user data folder
// ("Maps/...", "Cache/...").

enum class BvReadResult { Read, Missing, Failed };

// The user data folder + relative.
std::string UserPath(const std::string& relative);

// The most a map-store file is read of; a larger one is refused unread, with
// a log line, as one that could not be read. Far beyond what the game
// writes: 80,000 tours of long names, a tour of 16,000 levels, a level whose
// lines are all ten times their longest.
inline constexpr size_t BvMaxToursFileBytes = size_t{4} << 20;
inline constexpr size_t BvMaxTourFileBytes = size_t{1} << 20;
inline constexpr size_t BvMaxLevelFileBytes = size_t{64} << 10;
// A level's score file, ten best times and the best run's recording.
inline constexpr size_t BvMaxScoreFileBytes = size_t{4} << 20;

// The most a file of the user's "Maps" or "Cache" is read (or copied) of, by
// its name: "tours.dat", "tour.dat", another ".dat" (a score file), else a
// level.
size_t BvMaxBytesOf(const std::string& path);

// The data lines of a map-store file (BvMapText), read up to the most of its
// kind (BvMaxBytesOf). Missing: there
// is no such file; Failed: it is there but could not be read, or is larger.
// With marker, the state of the file's marker line too (Absent when it was
// not read).
BvReadResult ReadDataFile(const std::string& relative, std::vector<std::string>& lines, BvMarker* marker = nullptr);

// Writes the marker and the scrambled lines through a temporary file.
bool WriteDataFile(const std::string& relative, const std::vector<std::string>& lines, bool endLastLine);

// What stops a start before any tour is read: the caption and text of the
// message that says what and where; an empty caption when nothing does.
struct BvStartProblem {
    std::string caption;
    std::string text;
};

// The report of a folder of the user's that could not be made, with the reason
// errno gives and what to do.
BvStartProblem FolderNotMade(const std::string& folder, int error);

// Every start: the user data folder made, and the temporaries that writes cut
// short left in it removed (the map store removes those below "Maps").
// First start, when the user's "Maps" does not exist yet: the shipped maps
// folder is copied file by file into a folder beside it, which becomes "Maps"
// only once complete, and only then a missing "Maps/Downloads" is made; a copy
// that fails leaves no "Maps", so the next start makes it again. A missing
// "Cache" is made at every start. Nothing of the user's is ever overwritten.
BvStartProblem PrepareUserMaps(const std::string& shippedMaps);
