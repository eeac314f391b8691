#pragma once

#include <cstddef>
#include <string>

// How the map store turns level and tour names into file and folder names.

// The longest stem a name gives; with "_" and a number, ".map" and the tour
// folder, a level's relative path stays below 128 characters.
inline constexpr size_t BvFileStemLength = 48;

// Letters A to Z lower-cased, then the first character of every word upper-
// cased; words are the parts between spaces (empty ones dropped), joined
// without them. Every other byte passes unchanged: "ICE CAVE" gives "IceCave".
std::string ApplyNameRule(const std::string& name);

// The stem of the file or folder named after a name: path separators, ":",
// ",", control bytes, bytes from 0x80 up and leading dots dropped, then the
// name rule, then the length capped. May be empty. A name with none of those keeps the name
// rule's result.
std::string FileStemOf(const std::string& name);

// A tour folder name that names one folder directly inside "Maps": not empty,
// not "." or "..", without a path separator or a NUL.
bool IsSafeFolderName(const std::string& name);

// A level file name of a tour.dat that names one file directly inside the
// tour's folder: a safe folder name without control bytes, ending in ".map"
// after at least one character.
bool IsPlainLevelFileName(const std::string& name);

// A relative path whose parts are all names: not absolute, no empty, "." or
// ".." part, and no NUL.
bool IsPlainRelativePath(const std::string& path);

// What a delete moves a tour's folder or a level's file aside to before the
// list that names it is written, so that a delete cut short is finished, or
// undone, by the next start: ".<folder>.deleted" in "Maps" (no folder the name
// rule makes begins with a dot) and "<file>.deleted" beside a level (which
// ends in neither ".map" nor ".dat").
std::string DeletedTourName(const std::string& folder);
std::string DeletedLevelName(const std::string& file);
// The folder or level file such a name was moved aside from; "" for a name
// of another form.
std::string TourOfDeletedName(const std::string& name);
std::string LevelOfDeletedName(const std::string& name);

// Whether file is what a level of the name gets: the name's stem (or, for an
// empty stem, the fallback's) with ".map", or with "_", digits and ".map". A
// file's name that does not lead to it can only be a rename cut short.
bool IsFileNamedAfter(const std::string& file, const std::string& name, const std::string& fallback,
                      const std::string& suffix);

// The score file beside a level file: its last four characters (".map")
// replaced by ".dat".
std::string ScoreFileOf(const std::string& levelFile);
