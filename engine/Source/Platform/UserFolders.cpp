#include "Platform/UserFolders.h"

#include "Platform/FileSystem.h"
#include "Platform/MessageWindow.h"
#include "Platform/ProcessEnvironment.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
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

void CreateUserDataFolder()
{
    const std::string base = RequiredApplicationDataFolder();
    for (size_t slash = base.find('/', 1); slash != std::string::npos; slash = base.find('/', slash + 1)) {
        MakeDirectory(base.substr(0, slash), 0700);
    }
    MakeDirectory(base, 0700);
    MakeDirectory(UserDataFolder(), 0700);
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
    for (; r != root.end() && !r->empty(); ++r, ++t) {
        if (t == target.end() || *r != *t) {
            return false;
        }
    }
    // Strictly inside: something must follow the root's parts.
    return t != target.end() && !t->empty();
}

bool RemoveTreeInsideUserData(const std::string& path)
{
    if (!IsInsideUserDataFolder(path)) {
        return false;
    }
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}

} // namespace platform
