#pragma once

#include "Platform/AudioDevice.h"

#include <cstdint>
#include <string>
#include <vector>

// A device that mixes only when the test pumps it.
class ManualAudioDevice : public platform::AudioDevice {
public:
    bool Start(FillFunction fill, std::string&) override
    {
        m_fill = std::move(fill);
        return true;
    }
    void Stop() override { m_fill = nullptr; }

    // One buffer of frames stereo frames, as the device would play it.
    std::vector<int16_t> Pump(int frames = platform::kAudioBufferFrames)
    {
        std::vector<int16_t> buffer(2 * static_cast<size_t>(frames), 12345); // not silence: the fill must clear it
        m_fill(buffer.data(), frames);
        return buffer;
    }

private:
    FillFunction m_fill;
};
