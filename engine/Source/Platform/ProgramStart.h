#pragma once
// Platform layer: starting another program.
// Provides: making a file executable by its owner alone, and starting a
// program file directly (no shell reads its path), without waiting for it.

#include <string>

namespace platform {

// Mode 0700; true when it was set.
bool MakeOwnerExecutable(const std::string& path);

// Runs the file with no arguments but its own path, in this process's
// environment; true when the new process was created.
bool StartProgram(const std::string& path);

} // namespace platform
