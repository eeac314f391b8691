#pragma once
// Platform layer: the console control handler.
// Provides: SIGINT and SIGTERM handlers that only raise a flag; the run loop's
// quit test reads it, so the orderly shut-down runs on the main thread; while a
// message box blocks the main thread, they end the process instead.

namespace platform {

void InstallQuitSignalHandlers();
bool QuitSignalReceived();
void ClearQuitSignal();

// While one lives, SIGINT and SIGTERM end the process at once: a blocked main
// thread would never reach the quit test.
class QuitSignalsEndProcess {
public:
    QuitSignalsEndProcess();
    ~QuitSignalsEndProcess();
    QuitSignalsEndProcess(const QuitSignalsEndProcess&) = delete;
    QuitSignalsEndProcess& operator=(const QuitSignalsEndProcess&) = delete;
};

} // namespace platform
