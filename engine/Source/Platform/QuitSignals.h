#pragma once
// Platform layer: the console control handler.
// Provides: SIGINT, SIGTERM and SIGHUP (the terminal closed) handlers that only
// raise a flag; the run loop's quit test reads it, so the orderly shut-down
// runs on the main thread; while a message box blocks the main thread, they
// end the process instead, and the process group that shows the box with it.

#include <sys/types.h>

namespace platform {

void InstallQuitSignalHandlers();
bool QuitSignalReceived();
void ClearQuitSignal();

// The process group showing a message box (0: none), ended with the process.
void SetMessageBoxProcessGroup(pid_t group);

// While one lives, those signals end the process at once: a blocked main
// thread would never reach the quit test.
class QuitSignalsEndProcess {
public:
    QuitSignalsEndProcess();
    ~QuitSignalsEndProcess();
    QuitSignalsEndProcess(const QuitSignalsEndProcess&) = delete;
    QuitSignalsEndProcess& operator=(const QuitSignalsEndProcess&) = delete;
};

} // namespace platform
