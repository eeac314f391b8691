#pragma once

#include "Audio/KeSound.h"

#include <memory>
#include <string>

// Reading RIFF/WAVE files of signed 16-bit PCM samples, mono or stereo, at any
// sample rate but 0: a "fmt " chunk of 16, 18 or 40 bytes, then a "data" chunk,
// with chunks of other kinds anywhere among them.

enum class KeWavResult {
    Loaded,
    NotRiff, // does not begin with "RIFF"
    NotWave, // no "WAVE" after the RIFF size
    Invalid, // chunks the reader cannot trust or play: no "fmt " or "data", more
             // bytes claimed than the file holds, not 16-bit PCM, not mono or
             // stereo, or a rate of 0
};

// Fills sound's format fields and samples from the whole file's bytes; a mono
// file stays mono (the mixer plays it on both channels). On anything but
// Loaded sound is unusable.
KeWavResult ReadWav(const std::string& bytes, KeSound& sound);

// A file read and parsed without halting, so it can be done on any thread;
// KeAudioManager::LoadWav reports the failures.
struct KePreparedWav {
    bool opened = false;
    KeWavResult result = KeWavResult::Invalid;
    std::unique_ptr<KeSound> sound;
    bool mono = false; // played on both channels
};

KePreparedWav PrepareWav(const std::string& path);
