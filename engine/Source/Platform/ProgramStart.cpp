/*
 * Sets a file's mode and spawns programs without a shell.
 */
#include "Platform/ProgramStart.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>

extern char** environ;

namespace platform {

bool MakeOwnerExecutable(const std::string& path)
{
    return chmod(path.c_str(), S_IRWXU) == 0;
}

bool StartProgram(const std::string& path)
{
    // argv takes pointers to writable characters, so the path is copied; a null ends the list.
    std::string argument = path;
    char* const argv[] = {argument.data(), nullptr};
    pid_t child = 0;
    return posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}

} // namespace platform
