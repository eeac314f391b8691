#pragma once
// Platform layer: the failing thread's stack on a crash.
// Provides: handlers for an abort and for the faults (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) that write the stack of the thread that failed to stderr, one frame
// a line, and then end the process by the signal's default action, so its
// exit status stays what the crash gives (134 for an abort, 139 for a
// segmentation fault).

namespace platform {

// Once, early in main: everything the handlers need is loaded here, since a
// crashing process cannot be trusted to load anything. The calling thread
// gets a stack of its own for the handlers, so an overflow of its stack is
// reported too.
void InstallCrashStackHandlers();

} // namespace platform
