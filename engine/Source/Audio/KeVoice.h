#pragma once

#include <cstdint>
#include <string>

struct KeSound;

// Names one playing voice; 0 names none. The handle of a stopped or ended
// voice finds nothing, so callers may keep old handles.
using KeVoiceHandle = uint32_t;

// One playing instance of a loaded sound. Read and written only under the
// audio manager's voice lock.
struct KeVoice {
    const KeSound* sound = nullptr; // not owned
    std::string name;
    // In frames of 44100 Hz output time, scaled by the speed. Double precision,
    // so a fractional step still counts after hours of music.
    double position = 0.0;
    float volume = 1.0f; // 0 to 1
    bool loop = false;
    bool positional = false; // mixed as mono and panned by (x, y, z)
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint64_t startTime = 0; // millisecond clock value before which it is not mixed
    bool paused = false;
    bool stopped = false;     // removed at the next mix
    float speed = 1.0f;       // never negative
    KeVoiceHandle handle = 0; // 0 once detached
};
