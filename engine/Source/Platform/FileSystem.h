#pragma once
// Platform layer: files and folders.
// Every change to the disk is a step of FileSteps.h, which tests can make
// fail or cut short.
// Provides: existence tests, folder creation with a mode, directory listings
// sorted byte-wise by name, whole-file reads (with an optional size cap),
// reads of the user's files that remember one that could not be read, writes
// that go through a unique temporary file and a rename (a crash never leaves
// half a file, and a file that could not be read is kept beside), and a move
// that never replaces an existing file. Nothing at or below the user data
// folder's "Maps" or "Cache" that is reached through a symbolic link is
// written, moved, made or removed (see IsBehindUserLink).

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

// The whole file; false when it cannot be opened or read, is not a regular
// file (checked before it is opened, and opened so that it cannot block: a
// named pipe or a device is never read), or holds more than maxBytes (then
// contents stays empty and nothing past the cap is read).
bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes = SIZE_MAX);

enum class ReadOutcome { Read, Missing, TooLarge, Failed };

// A file of the user's, read as ReadWholeFile reads it. One that is there but
// cannot be read, is not a regular file or holds more than maxBytes, is
// refused with a log line and remembered as unreadable (a read that succeeds forgets it again).
ReadOutcome ReadUserFile(const std::string& path, std::string& contents, size_t maxBytes);

// Remembers a file that could be read but not used (its form is damaged), as
// ReadUserFile remembers one it could not read.
void MarkUnreadable(const std::string& path);

// Writes contents to a new temporary file beside path ("<path>.<random>.tmp",
// given mode), flushes it, renames it over path and flushes the folder (true
// once renamed: a folder that could not be flushed is only logged). When
// path is remembered as unreadable, the old file is first moved beside it to
// "<path>.unreadable", or when that is taken to the first free one of
// "<path>.2.unreadable" to "<path>.99.unreadable" (an earlier copy is never
// replaced), and that is logged; when it cannot be moved, nothing is replaced.
bool WriteFileAtomically(const std::string& path, const std::string& contents, unsigned mode = 0644);

// What WriteFileAtomically makes and removes again: "<name>.<6 letters or
// digits>.tmp". One left behind belongs to a write that was cut short.
bool IsAtomicWriteTemporary(const std::string& name);

// Moves a file or folder; fails rather than replace an existing target.
bool MoveWithoutReplacing(const std::string& from, const std::string& to);

bool RemoveFile(const std::string& path);

// A copy through WriteFileAtomically of a file read as ReadWholeFile reads it,
// under the same cap as any read of its kind: false, with nothing written,
// when it holds more than maxBytes.
bool CopyFile(const std::string& from, const std::string& to, size_t maxBytes);

} // namespace platform
