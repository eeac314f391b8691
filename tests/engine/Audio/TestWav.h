#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A WAV file as the tests write it: canonical unless a field is overridden.
struct TestWav {
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint16_t bitsPerSample = 16;
    std::vector<int16_t> samples;     // interleaved when stereo
    std::optional<uint32_t> dataSize; // the header's claim; the samples' size by default
    std::string riffTag = "RIFF";
    std::string waveTag = "WAVE";
    uint32_t fmtSize = 16;        // 18 adds an empty extension; 40 is the extensible form of PCM
    uint16_t format = 1;          // the extensible form's own code when fmtSize is 40
    std::string chunksBeforeData; // whole chunks, written between "fmt " and "data"

    std::string Bytes() const;
    void Write(const std::filesystem::path& path) const;

    // frames stereo frames of (left(k), right(k)).
    static TestWav Stereo(int frames, const std::function<int16_t(int)>& left, const std::function<int16_t(int)>& right,
                          uint32_t rate = 44100);
    static TestWav Mono(int frames, const std::function<int16_t(int)>& sample, uint32_t rate = 44100);
};
