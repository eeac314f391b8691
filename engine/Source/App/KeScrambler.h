#pragma once

#include <cstdint>
#include <string>

// The scrambler of the game's data-file lines and of framed packet payloads.
//
// This is keyless obfuscation, not encryption: it only keeps a line from being
// read at a glance, and anyone with this code reads it back. Nothing it guards
// is secret because of it; the remembered password relies on the options file
// being readable by its owner only, and on never being printed.
//
// Levels 2, 3 and 4 scramble (each adding a step to the one before); every
// other level leaves the text unchanged. Every data file uses level 4,
// kDataFileScrambleLevel.
//
// Contract: the text copy gives back every byte from 0x20 up; the packet copy
// gives back printable ASCII (0x20 to 0x7E). Bytes below 0x20 do not survive,
// so writers never hand them in. Whatever the input, the output holds no byte
// below 0x20 (it stays one line of a text file), and the packet copy's output
// never holds the frame end byte 0x87.
//
// The constants that define the stored form live in KeScrambler.cpp and are
// fixed for good: shipped levels and every user file were written with them.

inline constexpr int32_t kDataFileScrambleLevel = 4;

// For levels 2 to 4, count receives the length of the result; otherwise it is
// left alone.
std::string ScrambleText(int32_t level, int32_t& count, const std::string& text);
std::string DescrambleText(int32_t level, const std::string& text);

// The packet copy: as above, and the result never holds the byte 0x87.
std::string EncryptPayload(int32_t level, int32_t& length, const std::string& payload);
std::string DecryptPayload(const std::string& payload, int32_t level);
