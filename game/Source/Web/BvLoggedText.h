#pragma once

#include <cstddef>
#include <string_view>

// How much of a peer's text the log shows, whether a reply of the web service
// or a message of the race server: a peer that sends megabytes must not put
// them all into the log.
inline constexpr size_t kLoggedTextLength = 200;

// Prints the start of a peer's text as the log shows it (shown: at most
// kLoggedTextLength bytes of it, masked where the caller must), escaped so that
// the peer's bytes cannot steer the terminal, then, for a text longer than that
// start, its whole length; and the line's end.
void PrintLoggedText(std::string_view shown, size_t wholeLength);
