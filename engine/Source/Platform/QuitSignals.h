#pragma once
// Platform layer: the console control handler.
// Provides: SIGINT and SIGTERM handlers that only raise a flag; the run loop's
// quit test reads it, so the orderly shut-down runs on the main thread.

namespace platform {

void InstallQuitSignalHandlers();
bool QuitSignalReceived();
void ClearQuitSignal();

} // namespace platform
