#include "Platform/FileSystem.h"

#include "Platform/FileSteps.h"
#include "Platform/UserFolders.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
bool StatPath(const std::string& path, struct stat& info)
{
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

constexpr const char* kTemporarySuffix = ".tmp";
// mkostemps puts six of these before the suffix.
constexpr size_t kTemporaryRandomLength = 6;
constexpr const char* kUnreadableSuffix = ".unreadable";
// Copies kept beside one file; past these, it is not replaced.
constexpr int kMostKeptCopies = 99;

// The user's files that are there but could not be read or used. Readers run
// on the main thread and on the start-up loader's workers.
std::mutex g_unreadableLock;
std::set<std::string> g_unreadable;

void Remember(const std::string& path, bool unreadable)
{
    const std::lock_guard<std::mutex> lock(g_unreadableLock);
    if (unreadable) {
        g_unreadable.insert(path);
    } else {
        g_unreadable.erase(path);
    }
}

bool IsRememberedUnreadable(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(g_unreadableLock);
    return g_unreadable.count(path) != 0;
}

// A rename that fails (EEXIST) rather than replace an existing target.
bool RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (!TakeFileStep(FileStep::Rename)) {
        return false;
    }
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    struct stat info {};
    // File systems without RENAME_NOREPLACE: link refuses an existing target.
    if ((errno != EINVAL && errno != ENOSYS) || lstat(from.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    if (link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    return unlink(from.c_str()) == 0;
}

// "<path>.unreadable" for the first copy, "<path>.<number>.unreadable" for
// those after it.
std::string KeptCopyPath(const std::string& path, int number)
{
    return number == 1 ? path + kUnreadableSuffix : path + "." + std::to_string(number) + kUnreadableSuffix;
}

// A file that could not be read may still hold what the player cares about
// (best times behind a damaged line): it goes aside before anything replaces
// it, under the first free name, as a copy kept earlier may be the one that
// still holds them. Fails only when it is there and could not be moved.
bool KeepUnreadableBeside(const std::string& path)
{
    struct stat info {};
    if (!IsRememberedUnreadable(path) || lstat(path.c_str(), &info) != 0) {
        return true;
    }
    errno = EEXIST;
    for (int number = 1; number <= kMostKeptCopies && errno == EEXIST; ++number) {
        const std::string kept = KeptCopyPath(path, number);
        if (RenameWithoutReplacing(path, kept)) {
            std::printf("Kept %s, which could not be read, as %s.\n", path.c_str(), kept.c_str());
            Remember(path, false);
            return true;
        }
    }
    const int error = errno;
    std::printf("Not replaced: %s could not be read and could not be kept beside it (%s).\n", path.c_str(),
                std::strerror(error));
    errno = error;
    return false;
}

bool ReadAll(int fd, std::string& contents, size_t maxBytes, bool& tooLarge)
{
    char buffer[65536];
    tooLarge = false;
    while (!tooLarge) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0;
        }
        const auto count = static_cast<size_t>(n);
        tooLarge = count > maxBytes - contents.size();
        if (!tooLarge) {
            contents.append(buffer, count);
        }
    }
    return true;
}

// Only a regular file is opened: a named pipe, a device or a folder in place
// of a file could block the open or the read for good, or never end. The
// open cannot block, and what it opened is looked at again, as the path may
// have been swapped after the first look.
ReadOutcome ReadFile(const std::string& path, std::string& contents, size_t maxBytes, bool& notRegular)
{
    contents.clear();
    notRegular = false;
    struct stat info {};
    if (!StatPath(path, info)) {
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    notRegular = !S_ISREG(info.st_mode);
    if (notRegular) {
        return ReadOutcome::Failed;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    notRegular = fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
    bool tooLarge = false;
    const bool read = !notRegular && ReadAll(fd, contents, maxBytes, tooLarge);
    const int error = errno;
    close(fd);
    if (!read || tooLarge) {
        contents.clear();
        errno = error;
        return tooLarge ? ReadOutcome::TooLarge : ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

// Makes a rename inside the folder of path durable. File systems that cannot
// flush a folder say EINVAL; there the rename is as durable as it gets.
bool SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!TakeFileStep(FileStep::Flush)) {
        return false;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

bool WriteAll(int fd, const std::string& contents)
{
    if (!TakeFileStep(FileStep::Write)) {
        return false;
    }
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool PathExists(const std::string& path)
{
    struct stat info {};
    return StatPath(path, info);
}

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return StatPath(path, info) && S_ISREG(info.st_mode);
}

bool MakeDirectory(const std::string& path, unsigned mode)
{
    if (path.empty() || IsBehindUserLink(path)) {
        return false;
    }
    // A folder that is there already takes no step.
    if (IsDirectory(path)) {
        return true;
    }
    if (!TakeFileStep(FileStep::MakeFolder)) {
        return false;
    }
    if (mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) {
        return true;
    }
    return errno == EEXIST && IsDirectory(path);
}

std::vector<DirectoryEntry> ListDirectory(const std::string& path)
{
    std::vector<DirectoryEntry> entries;
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        return entries;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // The type the folder gives spares a stat; a link is followed.
        const bool isDirectory = entry->d_type == DT_DIR || ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) &&
                                                             IsDirectory(path + "/" + name));
        entries.push_back({name, isDirectory});
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return entries;
}

bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes)
{
    bool notRegular = false;
    return ReadFile(path, contents, maxBytes, notRegular) == ReadOutcome::Read;
}

ReadOutcome ReadUserFile(const std::string& path, std::string& contents, size_t maxBytes)
{
    bool notRegular = false;
    const ReadOutcome outcome = ReadFile(path, contents, maxBytes, notRegular);
    if (outcome == ReadOutcome::TooLarge) {
        std::printf("Not read: %s holds more than %zu bytes.\n", path.c_str(), maxBytes);
    } else if (notRegular) {
        std::printf("Not read: %s is not a regular file.\n", path.c_str());
    } else if (outcome == ReadOutcome::Failed) {
        std::printf("Not read: %s (%s).\n", path.c_str(), std::strerror(errno));
    }
    if (outcome != ReadOutcome::Missing) {
        Remember(path, outcome != ReadOutcome::Read);
    }
    return outcome;
}

void MarkUnreadable(const std::string& path)
{
    Remember(path, true);
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, unsigned mode)
{
    if (path.empty() || IsBehindUserLink(path)) {
        return false;
    }
    // A fresh name made with O_EXCL: nothing planted beforehand can be
    // followed, and two writers never share a temporary. It ends in ".tmp", so
    // a folder listing never takes it for a level or a score file.
    std::string temporary = path + ".XXXXXX" + kTemporarySuffix;
    if (!TakeFileStep(FileStep::MakeFile)) {
        return false;
    }
    const int fd = mkostemps(temporary.data(), static_cast<int>(std::strlen(kTemporarySuffix)), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool written = fchmod(fd, static_cast<mode_t>(mode)) == 0 && WriteAll(fd, contents) &&
                         TakeFileStep(FileStep::Flush) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || !KeepUnreadableBeside(path) || !TakeFileStep(FileStep::Rename) ||
        rename(temporary.c_str(), path.c_str()) != 0) {
        // The caller may tell why: the failure's errno, not the clean-up's.
        const int error = errno;
        if (TakeFileStep(FileStep::Remove)) {
            unlink(temporary.c_str());
        }
        errno = error;
        return false;
    }
    // The file holds the new contents from here on: a caller told otherwise
    // would undo a change that was made. Only a power loss could still lose
    // it.
    if (!SyncFolderOf(path)) {
        std::printf("Not flushed: the folder of %s (%s).\n", path.c_str(), std::strerror(errno));
    }
    return true;
}

bool IsAtomicWriteTemporary(const std::string& name)
{
    const size_t suffix = std::strlen(kTemporarySuffix);
    if (name.size() <= suffix + kTemporaryRandomLength + 1 ||
        name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0) {
        return false;
    }
    const size_t random = name.size() - suffix - kTemporaryRandomLength;
    return name[random - 1] == '.' && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(random),
                                                  name.end() - static_cast<std::ptrdiff_t>(suffix),
                                                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool MoveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || !PathExists(from) || IsBehindUserLink(from) || IsBehindUserLink(to)) {
        return false;
    }
    return RenameWithoutReplacing(from, to);
}

bool RemoveFile(const std::string& path)
{
    return !path.empty() && !IsBehindUserLink(path) && TakeFileStep(FileStep::Remove) && unlink(path.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, size_t maxBytes)
{
    std::string contents;
    if (!ReadWholeFile(from, contents, maxBytes)) {
        return false;
    }
    struct stat info {};
    const unsigned mode = StatPath(from, info) ? (info.st_mode & 0777) : 0644;
    return WriteFileAtomically(to, contents, mode);
}

} // namespace platform
