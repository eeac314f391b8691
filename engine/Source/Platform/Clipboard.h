#pragma once
// Platform layer: the clipboard.
// Provides: the clipboard's text as Latin-1 bytes (the system holds UTF-8;
// characters beyond Latin-1 and malformed sequences are dropped), that
// conversion on its own, and a stand-in clipboard text that tests switch on,
// so that pasting is tested without a display.

#include <string>

namespace platform {

// "" when the clipboard holds no text or cannot be read.
std::string ClipboardTextLatin1();

// Code points up to U+00FF become one byte each; everything else is dropped.
std::string Utf8ToLatin1(const std::string& utf8);

// While the stand-in is on, ClipboardTextLatin1 converts utf8Text instead of
// reading the system's clipboard.
void SetManualClipboard(bool enabled, std::string utf8Text = "");

} // namespace platform
