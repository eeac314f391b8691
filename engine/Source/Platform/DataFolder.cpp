#include "Platform/DataFolder.h"

#include "Platform/FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string EnterDataFolder()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = executable.parent_path();
        for (const fs::path& candidate : {folder, folder / ".." / "share" / "blinkvale"}) {
            if (IsDirectory((candidate / "Assets").string())) {
                fs::current_path(candidate, error);
                if (!error) {
                    return candidate.lexically_normal().string();
                }
            }
        }
    }
    std::printf("Warning: data folder not found beside the executable; using the current folder.\n");
    return "";
}

} // namespace platform
