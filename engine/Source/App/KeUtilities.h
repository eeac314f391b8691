#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The millisecond clock behind all timing: race times, time-outs, key repeat,
// restart delays and keep-alives. Only differences are meaningful. Safe on
// every thread; tests replace it with platform::SetManualClock.
uint64_t GetMilliseconds();

void SleepMilliseconds(uint32_t ms);

// The application-data folder, without a trailing '/'. A missing one is fatal.
std::string GetAppDataPath();

// The game's own folder inside it, with a trailing '/': every user file lives here.
std::string GetUserDataPath();

bool DirectoryExists(const std::string& path);

// Deletes the folder with everything in it; silently refuses anything that is
// not a folder inside the user data folder.
void DeleteDirectoryTree(const std::string& path);

// One element more than delimiters found; the delimiter must not be empty.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);

// The lines of a text file: LF or CR LF ends a line, and a line end after the
// last line adds no empty line.
std::vector<std::string> SplitTextLines(const std::string& contents);

// The integer that text starts with: optional spaces, an optional sign and
// decimal digits; whatever follows is ignored. False when there are no digits
// (value 0); a value past the 64-bit range is clamped to its nearer end.
bool LeadingInteger(const std::string& text, int64_t& value);

// Prints the first count bytes with unprintable ones escaped (or as '?').
void PrintEscaped(int32_t count, bool questionMarks, const std::string& bytes);

// x + 0.5 truncated toward zero.
int32_t RoundToInt(float x);
