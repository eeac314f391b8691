#pragma once
// Platform layer: the process and its surroundings.
// Provides: headless mode (no window may appear, nothing waits for a person),
// the main-thread test, whether standard input is a terminal, the process's
// environment variables and the processors it may run on, and the start of
// the process (line-buffered standard output, SDL told to leave signals alone).

#include <cstdint>
#include <string>

namespace platform {

// BLINKVALE_HEADLESS=1, or CI set to anything but "", "0" or "false".
bool IsHeadless();

// True on the thread that called PrepareProcess (or first asked, when nobody did).
bool IsMainThread();

bool StdinIsTerminal();

// Reads an environment variable; an unset variable gives "".
std::string EnvironmentValue(const char* name);

// Sets an environment variable for this process and what it starts.
void SetEnvironmentValue(const char* name, const std::string& value);

// The processors this process may run on (its affinity), at least 1.
int32_t UsableProcessors();

// First step of main: line-buffered stdout, main thread recorded, quit signals
// installed and SDL told not to install its own.
void PrepareProcess();

} // namespace platform
