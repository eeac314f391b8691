#pragma once

#include <filesystem>

namespace sounds {

class Sound;

// Writes the sound as a mono, signed 16-bit PCM wave file with exactly the
// canonical 44-byte header and nothing else (the smallest file the game's
// loader reads; it passes over chunks of other kinds). Samples are rounded and held to −32767 … 32767. Throws
// std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& path, const Sound& sound);

} // namespace sounds
