#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One block of PCM samples with the format fields of the file it came from:
// signed 16-bit, mono or stereo. A mono sound plays on both channels; kept as
// one sample a frame, it takes half the memory.
struct KeSound {
    std::vector<int16_t> samples; // interleaved left, right when stereo
    uint16_t format = 0;
    uint16_t channels = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint32_t riffSize = 0;
    uint32_t fmtSize = 0;
    uint32_t sampleRate = 0; // frames per second
    uint32_t byteRate = 0;
    uint32_t dataSize = 0; // bytes of sample data
    float defaultVolume = 0.0f;

    // Whole stereo frames held; the mixer never reads past them.
    size_t FrameCount() const { return channels == 1 ? samples.size() : samples.size() / 2; }
};
