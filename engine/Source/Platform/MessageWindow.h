#pragma once
// Platform layer: message boxes.
// Provides: a report that is always printed to stderr as "caption: text", shown
// in a window only on the main thread outside headless mode, and the end of
// the process for fatal reports (status 1, no exit-time destructors). SIGINT
// and SIGTERM end the process while a window is up. In fuzz builds a fatal
// report throws FatalHaltInFuzzing instead, so that a fuzz target counts it as
// a refusal and goes on.

#include <cstddef>
#include <string>

namespace platform {

// The widest line of a message window, in characters: its window takes the
// width of its longest line, and at this many it fits a screen 800 pixels
// wide.
inline constexpr size_t MessageWindowColumns = 80;

// The text as the window shows it: its lines broken at spaces so that none
// is longer than columns, a word longer than that broken where it must; its
// own line ends kept.
std::string WrapMessageText(const std::string& text, size_t columns = MessageWindowColumns);

enum class MessageKind { Information = 0, Warning = 1, Fatal = 2 };

void ShowMessage(const std::string& caption, const std::string& text, MessageKind kind);
// ShowMessage of a fatal report.
[[noreturn]] void ShowFatalMessage(const std::string& caption, const std::string& text);

[[noreturn]] void EndProcessWithFailure();

struct FatalHaltInFuzzing {};

} // namespace platform
