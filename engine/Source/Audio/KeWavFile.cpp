#include "Audio/KeWavFile.h"

#include "Audio/KeSound.h"
#include "Platform/FileSystem.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kRiffHeaderSize = 12; // "RIFF", size, "WAVE"
constexpr size_t kChunkHeaderSize = 8; // tag, size
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kExtensibleFmtSize = 40;
constexpr size_t kSubFormatOffset = 24; // in an extensible fmt chunk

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

// Where the two chunks the reader needs begin (their bodies) and how long they say they are.
struct Chunks {
    size_t fmt = 0;
    uint32_t fmtSize = 0;
    size_t data = 0;
    uint32_t dataSize = 0;
    bool hasFmt = false;
    bool hasData = false;
};

// Walks the chunks after the RIFF header, passing over every other kind
// ("LIST", "fact", ...) with its pad byte; the first of each kind counts. A
// chunk that claims more than the file holds ends the walk.
Chunks FindChunks(const std::string& bytes)
{
    Chunks found;
    size_t at = kRiffHeaderSize;
    while (!found.hasData && bytes.size() - at >= kChunkHeaderSize) {
        const uint32_t size = Read32(bytes, at + 4);
        const size_t body = at + kChunkHeaderSize;
        if (size > bytes.size() - body) {
            break;
        }
        if (!found.hasFmt && TagAt(bytes, at, "fmt ")) {
            found.fmt = body;
            found.fmtSize = size;
            found.hasFmt = true;
        } else if (TagAt(bytes, at, "data")) {
            found.data = body;
            found.dataSize = size;
            found.hasData = true;
        }
        at = body + size;
        if (size % 2 != 0 && at < bytes.size()) {
            ++at;
        }
    }
    return found;
}

bool IsFmtSizeKnown(uint32_t size)
{
    return size == 16 || size == 18 || size == kExtensibleFmtSize;
}

void ReadFormat(const std::string& bytes, const Chunks& chunks, KeSound& sound)
{
    const size_t at = chunks.fmt;
    sound.riffSize = Read32(bytes, 4);
    sound.fmtSize = chunks.fmtSize;
    sound.format = Read16(bytes, at);
    sound.channels = Read16(bytes, at + 2);
    sound.sampleRate = Read32(bytes, at + 4);
    sound.byteRate = Read32(bytes, at + 8);
    sound.blockAlign = Read16(bytes, at + 12);
    sound.bitsPerSample = Read16(bytes, at + 14);
    sound.dataSize = chunks.dataSize;
}

// Plain PCM, or the extensible form of it (its sub-format's first two bytes
// hold the format code).
bool IsPcm(const std::string& bytes, const Chunks& chunks, const KeSound& sound)
{
    if (sound.format == kFormatPcm) {
        return true;
    }
    return sound.format == kFormatExtensible && chunks.fmtSize == kExtensibleFmtSize &&
           Read16(bytes, chunks.fmt + kSubFormatOffset) == kFormatPcm;
}

// What the mixer plays: 16-bit PCM, mono or stereo, at a rate it can step by.
bool FormatIsPlayable(const std::string& bytes, const Chunks& chunks, const KeSound& sound)
{
    return IsPcm(bytes, chunks, sound) && sound.bitsPerSample == 16 && (sound.channels == 1 || sound.channels == 2) &&
           sound.sampleRate != 0;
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
    const Chunks chunks = FindChunks(bytes);
    if (!chunks.hasFmt || !chunks.hasData || !IsFmtSizeKnown(chunks.fmtSize)) {
        return KeWavResult::Invalid;
    }
    ReadFormat(bytes, chunks, sound);
    if (!FormatIsPlayable(bytes, chunks, sound)) {
        return KeWavResult::Invalid;
    }
    const size_t sampleCount = static_cast<size_t>(sound.dataSize) / 2;
    sound.samples.resize(sampleCount);
    for (size_t i = 0; i < sampleCount; ++i) {
        sound.samples[i] = static_cast<int16_t>(Read16(bytes, chunks.data + 2 * i));
    }
    return KeWavResult::Loaded;
}

KePreparedWav PrepareWav(const std::string& path)
{
    KePreparedWav wav;
    std::string bytes;
    wav.opened = platform::ReadWholeFile(path, bytes);
    if (!wav.opened) {
        return wav;
    }
    wav.sound = std::make_unique<KeSound>();
    wav.result = ReadWav(bytes, *wav.sound);
    wav.mono = wav.result == KeWavResult::Loaded && wav.sound->channels == 1;
    return wav;
}
