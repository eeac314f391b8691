#pragma once

#include <string>

// The end of the program on an error it cannot go on from: the report is
// printed to stderr as "caption: text" (and shown in a window outside
// headless mode, on the main thread), then the process ends with status 1
// and runs no exit-time destructors. Recoverable reports use KeMessageBox.
[[noreturn]] void KeFatalHalt(const std::string& caption, const std::string& text);
