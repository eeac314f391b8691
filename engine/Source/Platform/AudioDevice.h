#pragma once
// Platform layer: the sound output device.
// Provides: an output interface that asks its owner for every next buffer of
// 44100 Hz stereo signed 16-bit frames on the device's own thread, and the
// system's device behind it (SDL audio, 1024-frame buffers).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

inline constexpr int kAudioFrameRate = 44100;
inline constexpr int kAudioChannels = 2;
inline constexpr int kAudioBufferFrames = 1024;

class AudioDevice {
public:
    // Writes the next frames stereo frames (2 × frames interleaved samples).
    using FillFunction = std::function<void(int16_t* samples, int frames)>;

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    virtual ~AudioDevice() = default;

    // Opens the device and starts asking fill for buffers; false, with the
    // reason in error, when it cannot be opened.
    virtual bool Start(FillFunction fill, std::string& error) = 0;
    // Closes the device; once it returns, fill is never called again.
    virtual void Stop() = 0;
};

// The system's sound output (stopped when destroyed).
std::unique_ptr<AudioDevice> CreateSystemAudioDevice();

} // namespace platform
