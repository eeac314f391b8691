/*
 * Builds the whole wave file in memory, header first and then the samples, and writes it in one
 * go.
 */
#include "WavWriter.h"

#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace sounds {

namespace {

void PutLittleEndian(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Header(const Sound& sound, uint32_t dataSize)
{
    const auto rate = static_cast<uint32_t>(sound.Rate());
    std::string header = "RIFF";
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36.
    PutLittleEndian(header, 36 + dataSize, 4);
    header += "WAVEfmt ";
    PutLittleEndian(header, 16, 4); // format chunk size
    PutLittleEndian(header, 1, 2);  // PCM
    PutLittleEndian(header, 1, 2);  // mono
    PutLittleEndian(header, rate, 4);
    PutLittleEndian(header, rate * 2, 4); // bytes per second
    PutLittleEndian(header, 2, 2);        // bytes per frame
    PutLittleEndian(header, 16, 2);       // bits per sample
    header += "data";
    PutLittleEndian(header, dataSize, 4);
    return header;
}

} // namespace

void WriteWav(const std::filesystem::path& path, const Sound& sound)
{
    const auto dataSize = static_cast<uint32_t>(sound.Size() * 2);
    std::string bytes = Header(sound, dataSize);
    bytes.reserve(bytes.size() + dataSize);
    for (const double sample : sound.Samples()) {
        const double scaled = std::clamp(std::round(sample * 32767.0), -32767.0, 32767.0);
        // Going through int32_t keeps the two's complement bits of negative samples: -1 becomes
        // 0xFFFFFFFF, whose low two bytes FF FF are stored.
        PutLittleEndian(bytes, static_cast<uint32_t>(static_cast<int32_t>(scaled)), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check after it also catches a disk that fills up at the
    // last moment. A failed open ends up there too.
    file.close();
    if (!file)
        throw std::runtime_error("could not write " + path.string());
}

} // namespace sounds
