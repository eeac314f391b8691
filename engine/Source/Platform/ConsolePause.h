#pragma once
// Platform layer: the console pause.
// Provides: a wait for one key press on the console, which happens only when
// standard input is a terminal and the program is not headless, so nothing
// ever waits for a person in tests or CI.

namespace platform {

// Prints "Press any key to continue . . ." and waits for one key; returns at
// once without a terminal or in headless mode.
void PauseForKeyOnConsole();

} // namespace platform
