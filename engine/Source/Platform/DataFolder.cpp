/*
 * Picks the folder that holds "Assets" and makes it the working directory, so relative paths
 * resolve there. The executable's path comes from /proc/self/exe and leads to two candidates,
 * tried in order. The current folder is the last resort, and without data there the game halts
 * with a message.
 */
#include "Platform/DataFolder.h"

#include "Platform/FileSystem.h"
#include "Platform/MessageWindow.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {
namespace {

bool HoldsData(const fs::path& folder)
{
    return IsDirectory((folder / "Assets").string());
}

[[noreturn]] void HaltWithoutData(const fs::path& beside, const fs::path& shared, const fs::path& current)
{
    ShowFatalMessage("Error: Data folder not found",
                     "The game's data folder (Assets/, Audio/, Lang/, Maps/, Shaders/) was not found. Looked in " +
                         beside.string() + ", in " + shared.string() + " and in the current folder " +
                         current.string() +
                         ". Start the game where it was built (build/bin/blinkvale), or install it with "
                         "\"cmake --install build --prefix <prefix>\" and start <prefix>/bin/blinkvale.");
}

} // namespace

std::string EnterDataFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return EnterDataFolderOf(error ? std::string() : executable.parent_path().string());
}

std::string EnterDataFolderOf(const std::string& executableFolder)
{
    const fs::path folder = fs::path(executableFolder).lexically_normal();
    // For /opt/game/bin this gives /opt/game/share/blinkvale: the ".." is folded in the text
    // alone.
    const fs::path shared = (folder / ".." / "share" / "blinkvale").lexically_normal();
    std::error_code error;
    // An empty folder, as after a failed link read, would make both candidates relative to the
    // current folder.
    if (!executableFolder.empty()) {
        for (const fs::path& candidate : {folder, shared}) {
            if (HoldsData(candidate)) {
                fs::current_path(candidate, error);
                // A candidate that holds the data but cannot be entered is passed over for the
                // next.
                if (!error) {
                    return candidate.string();
                }
            }
        }
    }
    const fs::path current = fs::current_path(error);
    if (!HoldsData(".")) {
        HaltWithoutData(folder, shared, current);
    }
    return "";
}

} // namespace platform
