#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testenv {

// A new empty folder under the system's temporary folder.
std::filesystem::path MakeTemporaryFolder(const std::string& tag);

// The game's user data folder for this test run (inside the temporary XDG_DATA_HOME).
std::filesystem::path UserDataFolder();

void WriteTextFile(const std::filesystem::path& path, const std::string& contents);
std::string ReadTextFile(const std::filesystem::path& path);

// The names in folder that end in ".tmp": what an atomic write left behind.
std::vector<std::string> TemporariesIn(const std::filesystem::path& folder);

// A file of size bytes that takes almost no room on disk: head, then a hole.
void WriteSparseFile(const std::filesystem::path& path, const std::string& head, uint64_t size);

// The most memory the process has held at once so far, in bytes.
uint64_t PeakResidentBytes();

// While alive, the game's millisecond clock is manual and starts at startMs.
class ManualClock {
public:
    explicit ManualClock(uint64_t startMs = 1000000);
    ~ManualClock();
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(uint64_t ms);
    void Set(uint64_t ms);
};

// A temporary folder removed with everything in it when the object goes.
class ScopedFolder {
public:
    explicit ScopedFolder(const std::string& tag) : m_path(MakeTemporaryFolder(tag)) {}
    ~ScopedFolder();
    ScopedFolder(const ScopedFolder&) = delete;
    ScopedFolder& operator=(const ScopedFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A file system of a few kilobytes over a folder while it lives, holding a
// copy of what the folder held: writes there run out of room once Fill has
// taken what is left. Only root may mount one, and not in every container:
// Mounted() is false where it could not be made (skip the test then).
class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path& folder, uint64_t kilobytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return m_mounted; }
    // Takes every byte that is left with one file; Free removes it again.
    void Fill();
    void Free();
    // Gives it another size, its files kept.
    void Resize(uint64_t kilobytes);

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

// A folder in which nothing can be made, renamed or removed while it lives
// (the files in it can still be read). Root ignores permissions, so for root
// the folder is made immutable instead, where its file system allows that.
// Made() is false where neither took (skip the test then).
class UnwritableFolder {
public:
    explicit UnwritableFolder(const std::filesystem::path& folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool Made() const { return m_made; }

private:
    void Undo();

    std::filesystem::path m_folder;
    bool m_immutable = false;
    std::filesystem::perms m_perms = std::filesystem::perms::none;
    bool m_made = false;
};

} // namespace testenv
