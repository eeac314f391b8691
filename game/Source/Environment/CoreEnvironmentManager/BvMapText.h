#pragma once

#include <string>
#include <vector>

// The common text form of tours.dat, tour.dat and level files: a plain marker
// line, after which every line is scrambled on its own. Lines are read up to
// LF with a CR dropped and written with CR LF.

// The plain line that says every line after it is scrambled.
extern const char* const BvMapMarker;

// The logical lines of a file, marker lines dropped: lines before the marker
// (or in a file without one) are taken as they are, lines after it are
// descrambled first. Bytes below 0x20 are dropped from every line: names,
// ids and file names are read here, and none of them may hold one.
std::vector<std::string> ReadDataLines(const std::string& contents);

// A file's first line: the marker, no marker at all (a file of plain lines),
// or a marker that was damaged: not the marker, yet holding most of its
// characters where the marker has them. The lines after a damaged marker are
// still scrambled, and read plain they mean nothing.
enum class BvMarker { Intact, Absent, Damaged };
BvMarker MarkerOf(const std::string& contents);

// The marker, then each line scrambled, every line ended with CR LF except
// the last one when endLastLine is false.
std::string FormatDataLines(const std::vector<std::string>& lines, bool endLastLine);

// The value of the last line that starts with key; "" without one.
std::string KeyedValue(const std::vector<std::string>& lines, char key);

// Joins pieces with a separator and no separator after the last.
std::string JoinTexts(const std::vector<std::string>& pieces, const std::string& separator);
