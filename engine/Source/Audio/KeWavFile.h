#pragma once

#include <string>

struct KeSound;

// Reading RIFF/WAVE files with the canonical 44-byte header and signed 16-bit
// PCM samples, mono or stereo, at any sample rate.

enum class KeWavResult {
    Loaded,
    NotRiff, // does not begin with "RIFF"
    NotWave, // no "WAVE" after the RIFF size
    Invalid, // a header the reader cannot trust: short, not 16-bit, not mono or
             // stereo, or more sample data than the file holds
};

// Fills sound's format fields and samples from the whole file's bytes; a mono
// file is left mono (see WidenToStereo). On anything but Loaded sound is unusable.
KeWavResult ReadWav(const std::string& bytes, KeSound& sound);

// Turns a mono sound into stereo with both channels equal; the data size doubles.
void WidenToStereo(KeSound& sound);
