#pragma once
// Platform layer: the failing thread's stack on a crash.
// Provides: handlers for an abort and for the faults (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) that write the stack of the thread that failed to stderr, one frame
// a line, and then end the process by the signal's default action, so its
// exit status stays what the crash gives (134 for an abort, 139 for a
// segmentation fault).
// The frames name their functions as the linker does (mangled), since the C++
// runtime's demangler builds its names on the heap, which a crashed process
// cannot be trusted with; tools/crash-stack.sh reads such a stack back with
// readable names and source lines.

namespace platform {

// Once, early in main: everything the handlers need is loaded here, since a
// crashing process cannot be trusted to load anything. The calling thread
// gets a stack of its own for the handlers (GiveThisThreadACrashStack).
void InstallCrashStackHandlers();

// A stack of the calling thread's own for the handlers, so that an overflow
// of its stack is reported too: made at the first call on a thread, freed
// when the thread ends. Every thread that runs the project's code calls it
// first (KwThread's start does).
void GiveThisThreadACrashStack();

} // namespace platform
