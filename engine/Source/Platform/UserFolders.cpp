/*
 * Works out the game's data folder from the environment, creates it, and decides which paths below
 * it may be changed. The folder is derived anew on each call and never cached. Two different tests
 * guard a removal: IsInsideUserDataFolder compares resolved paths, while IsBehindUserLink walks
 * the path as written and looks for links. RemoveTreeInsideUserData needs both to agree before
 * RemoveTree touches the disk. The set of links already logged is shared between threads under a
 * lock.
 */
#include "Platform/UserFolders.h"

#include "Platform/FileSteps.h"
#include "Platform/FileSystem.h"
#include "Platform/MessageWindow.h"
#include "Platform/ProcessEnvironment.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {
std::string WithoutTrailingSlashes(std::string path)
{
    // The size test keeps a lone "/" whole, while "/data//" becomes "/data".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The parts of the user data folder whose links make a path read only.
constexpr const char* kLinkGuardedFolders[] = {"Maps", "Cache"};

std::mutex g_loggedLinksLock;
std::set<std::string> g_loggedLinks;

void LogLinkOnce(const std::string& relative)
{
    const std::lock_guard<std::mutex> lock(g_loggedLinksLock);
    // insert reports true only for a new entry, so each link is printed once per run.
    if (g_loggedLinks.insert(relative).second) {
        std::printf("%s is a symbolic link: the game reads through it but changes nothing there.\n", relative.c_str());
    }
}

bool IsGuardedFolder(const std::string& part)
{
    for (const char* folder : kLinkGuardedFolders) {
        if (part == folder) {
            return true;
        }
    }
    return false;
}

// Entry by entry, each removal one step of the file layer, so that a process
// ended on the way leaves what it had not reached yet. A link is removed
// itself, never what it leads to. False when anything is left.
bool RemoveTree(const fs::path& path)
{
    std::error_code error;
    bool removed = true;
    if (fs::is_directory(fs::symlink_status(path, error))) {
        // The entries are gathered before the first removal, so the folder does not change while
        // it is being read.
        std::vector<fs::path> entries;
        for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
            entries.push_back(entry->path());
        }
        removed = !error;
        for (const fs::path& entry : entries) {
            // The call stands before the && so that one failed entry does not keep its siblings
            // from being removed.
            removed = RemoveTree(entry) && removed;
        }
    }
    return removed && TakeFileStep(FileStep::Remove) && fs::remove(path, error) && !error;
}

fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::path() : resolved;
}
} // namespace

std::string ApplicationDataFolder()
{
    const std::string xdg = EnvironmentValue("XDG_DATA_HOME");
    // A relative value is passed over as if unset, and HOME is tried next.
    if (!xdg.empty() && xdg.front() == '/') {
        return WithoutTrailingSlashes(xdg);
    }
    const std::string home = EnvironmentValue("HOME");
    if (!home.empty() && home.front() == '/') {
        return WithoutTrailingSlashes(home) + "/.local/share";
    }
    return "";
}

std::string RequiredApplicationDataFolder()
{
    const std::string base = ApplicationDataFolder();
    if (base.empty()) {
        ShowMessage("Error: No user data folder",
                    "Neither XDG_DATA_HOME nor HOME names a folder, so there is no place for "
                    "the game's files. Set HOME (or XDG_DATA_HOME) to an absolute path.",
                    MessageKind::Fatal);
    }
    return base;
}

std::string UserDataFolder()
{
    return RequiredApplicationDataFolder() + "/Blinkvale/";
}

bool CreateUserDataFolder()
{
    const std::string base = RequiredApplicationDataFolder();
    // Parents come first: for "/home/a/.local/share" the loop makes "/home", "/home/a" and
    // "/home/a/.local". Starting at 1 skips the root's slash. These results are ignored; only the
    // last call below decides.
    for (size_t slash = base.find('/', 1); slash != std::string::npos; slash = base.find('/', slash + 1)) {
        MakeDirectory(base.substr(0, slash), 0700);
    }
    MakeDirectory(base, 0700);
    return MakeDirectory(UserDataFolder(), 0700);
}

bool IsInsideUserDataFolder(const std::string& path)
{
    if (path.empty() || ApplicationDataFolder().empty()) {
        return false;
    }
    const fs::path root = Resolved(UserDataFolder());
    const fs::path target = Resolved(path);
    if (root.empty() || target.empty()) {
        return false;
    }
    auto r = root.begin();
    auto t = target.begin();
    // Comparing whole parts keeps a sibling such as "Blinkvale2" out, which a text prefix would
    // let in. The root may end in an empty part from its trailing slash, and the loop stops there.
    for (; r != root.end() && !r->empty(); ++r, ++t) {
        if (t == target.end() || *r != *t) {
            return false;
        }
    }
    // Strictly inside: something must follow the root's parts.
    return t != target.end() && !t->empty();
}

bool IsBehindUserLink(const std::string& path)
{
    const std::string base = ApplicationDataFolder();
    if (base.empty()) {
        return false;
    }
    const std::string user = base + "/Blinkvale/";
    // The prefix includes the closing slash and is compared as text, so the path must be spelled
    // as UserDataFolder gives it.
    if (path.compare(0, user.size(), user) != 0) {
        return false;
    }
    std::string relative;
    size_t start = user.size();
    while (start < path.size()) {
        size_t end = path.find('/', start);
        end = end == std::string::npos ? path.size() : end;
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        // Only the first part is held against the guarded names; for "Maps/a/b" the links are then
        // looked for at "Maps", "Maps/a" and "Maps/a/b".
        if (relative.empty() && !IsGuardedFolder(part)) {
            return false;
        }
        relative += (relative.empty() ? "" : "/") + part;
        struct stat info {};
        // A part that cannot be examined, such as one not made yet, ends the walk as not linked.
        if (lstat((user + relative).c_str(), &info) != 0) {
            return false;
        }
        if (S_ISLNK(info.st_mode)) {
            // Logging comes before errno is set, because the print may change errno.
            LogLinkOnce(relative);
            // What a caller that asks why is told.
            errno = EROFS;
            return true;
        }
    }
    return false;
}

bool RemoveTreeInsideUserData(const std::string& path)
{
    if (!IsInsideUserDataFolder(path) || IsBehindUserLink(path)) {
        return false;
    }
    std::error_code error;
    // A tree that is already gone counts as removed. The link's own status is asked, so a link
    // with a missing target still counts as there and is removed.
    return !fs::exists(fs::symlink_status(path, error)) || RemoveTree(path);
}

} // namespace platform
