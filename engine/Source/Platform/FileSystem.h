#pragma once
// Platform layer: files and folders.
// Provides: existence tests, folder creation with a mode, directory listings
// sorted byte-wise by name, whole-file reads, writes that go through a unique
// temporary file and a rename (a crash never leaves half a file), and a move
// that never replaces an existing file.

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

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

// Writes contents to a new temporary file beside path ("<path>.<random>.tmp",
// given mode), flushes it, renames it over path and flushes the folder.
bool WriteFileAtomically(const std::string& path, const std::string& contents, unsigned mode = 0644);

// Moves a file or folder; fails rather than replace an existing target.
bool MoveWithoutReplacing(const std::string& from, const std::string& to);

bool RemoveFile(const std::string& path);

bool CopyFile(const std::string& from, const std::string& to);

} // namespace platform
