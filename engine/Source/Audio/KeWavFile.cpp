#include "Audio/KeWavFile.h"

#include "Audio/KeSound.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr size_t kHeaderSize = 44;

uint16_t Read16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint32_t Read32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(Read16(bytes, at)) | static_cast<uint32_t>(Read16(bytes, at + 2)) << 16;
}

bool TagAt(const std::string& bytes, size_t at, const char* tag)
{
    return bytes.size() >= at + 4 && bytes.compare(at, 4, tag) == 0;
}

void ReadFormat(const std::string& bytes, KeSound& sound)
{
    sound.riffSize = Read32(bytes, 4);
    sound.fmtSize = Read32(bytes, 16);
    sound.format = Read16(bytes, 20);
    sound.channels = Read16(bytes, 22);
    sound.sampleRate = Read32(bytes, 24);
    sound.byteRate = Read32(bytes, 28);
    sound.blockAlign = Read16(bytes, 32);
    sound.bitsPerSample = Read16(bytes, 34);
    sound.dataSize = Read32(bytes, 40);
}

// The fields the samples are read and widened by must hold what they say.
bool FormatIsTrustworthy(const KeSound& sound, size_t fileSize)
{
    if (sound.bitsPerSample != 16 || (sound.channels != 1 && sound.channels != 2)) {
        return false;
    }
    const size_t dataSize = sound.dataSize;
    if (dataSize > fileSize - kHeaderSize) {
        return false;
    }
    // Widening doubles the data size, which must still fit its field.
    return sound.channels == 2 || dataSize <= std::numeric_limits<uint32_t>::max() / 2;
}

} // namespace

KeWavResult ReadWav(const std::string& bytes, KeSound& sound)
{
    if (!TagAt(bytes, 0, "RIFF")) {
        return KeWavResult::NotRiff;
    }
    if (!TagAt(bytes, 8, "WAVE")) {
        return KeWavResult::NotWave;
    }
    if (bytes.size() < kHeaderSize) {
        return KeWavResult::Invalid;
    }
    ReadFormat(bytes, sound);
    if (!FormatIsTrustworthy(sound, bytes.size())) {
        return KeWavResult::Invalid;
    }
    const size_t sampleCount = static_cast<size_t>(sound.dataSize) / 2;
    sound.samples.resize(sampleCount);
    for (size_t i = 0; i < sampleCount; ++i) {
        sound.samples[i] = static_cast<int16_t>(Read16(bytes, kHeaderSize + 2 * i));
    }
    return KeWavResult::Loaded;
}

void WidenToStereo(KeSound& sound)
{
    const size_t frames = sound.samples.size();
    sound.samples.resize(2 * frames);
    for (size_t k = frames; k-- > 0;) {
        const int16_t sample = sound.samples[k];
        sound.samples[2 * k] = sample;
        sound.samples[2 * k + 1] = sample;
    }
    sound.channels = 2;
    sound.dataSize *= 2;
}
