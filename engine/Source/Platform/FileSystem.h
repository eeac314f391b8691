#pragma once
// Platform layer: files and folders.
// Provides: existence tests, folder creation with a mode, directory listings
// sorted byte-wise by name, whole-file reads (with an optional size cap),
// writes that go through a unique temporary file and a rename (a crash never
// leaves half a file), and a move that never replaces an existing file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

// Creates one folder; true when it exists afterwards.
bool MakeDirectory(const std::string& path, unsigned mode = 0755);

// Entries of the folder except "." and "..", sorted in strcmp order; empty when
// the folder cannot be read.
std::vector<DirectoryEntry> ListDirectory(const std::string& path);

// The whole file; false when it cannot be opened or read, or holds more than
// maxBytes (then contents stays empty and nothing past the cap is read).
bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes = SIZE_MAX);

// Writes contents to a new temporary file beside path ("<path>.<random>.tmp",
// given mode), flushes it, renames it over path and flushes the folder.
bool WriteFileAtomically(const std::string& path, const std::string& contents, unsigned mode = 0644);

// Moves a file or folder; fails rather than replace an existing target.
bool MoveWithoutReplacing(const std::string& from, const std::string& to);

bool RemoveFile(const std::string& path);

bool CopyFile(const std::string& from, const std::string& to);

} // namespace platform
