#pragma once

#include "Platform/MessageWindow.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// What every fuzz target shares: a process set up like a headless game in a
// scratch folder of its own, fatal reports taken as refusals, and a way to
// report a broken property as a finding.
namespace fuzz {

// Headless, and XDG_DATA_HOME inside a new scratch folder (removed at exit).
// Call from LLVMFuzzerInitialize.
void PrepareProcess();

// The scratch folder, without a trailing '/'.
const std::string& ScratchFolder();

// A fatal report throws in fuzz builds: the reader refused the input, which
// is a correct answer to it.
template <typename Body>
void Refusable(Body&& body)
{
    try {
        body();
    } catch (const platform::FatalHaltInFuzzing&) {
    }
}

// A property the reader must keep did not hold: a finding.
[[noreturn]] inline void Broken(const std::string& what)
{
    std::fprintf(stderr, "Fuzz property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline std::string Bytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Whether text holds a byte below 0x20, which no line of the game's files keeps.
inline bool HasControlByte(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Writes bytes to path (made if missing, replaced otherwise).
void WriteFile(const std::string& path, const std::string& bytes);

// Takes the first byte off bytes (0 when there is none).
uint8_t TakeByte(std::string& bytes);

// A publisher's Ed25519 key pair made from a fixed seed, so that the seeds
// and the target that checks them agree: its raw public key, and the 64-byte
// detached signature of bytes.
std::array<uint8_t, 32> FixedPublicKey();
std::string SignWithFixedKey(const std::string& bytes);

} // namespace fuzz
