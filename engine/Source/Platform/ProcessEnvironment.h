#pragma once
// Platform layer: the process and its surroundings.
// Provides: headless mode (no window may appear, nothing waits for a person),
// the main-thread test, whether standard input is a terminal, and the start of
// the process (line-buffered standard output, SDL told to leave signals alone).

#include <string>

namespace platform {

// BLINKVALE_HEADLESS=1, or CI set to anything but "", "0" or "false".
bool IsHeadless();

// True on the thread that called PrepareProcess (or first asked, when nobody did).
bool IsMainThread();

bool StdinIsTerminal();

// Reads an environment variable; an unset variable gives "".
std::string EnvironmentValue(const char* name);

// First step of main: line-buffered stdout, main thread recorded, quit signals
// installed and SDL told not to install its own, and a crash's stack written
// to stderr (Platform/CrashStack.h).
void PrepareProcess();

} // namespace platform
