#pragma once

#include "Audio/KeAudioManager.h"
#include "Support/TestEnvironment.h"
#include "engine/Audio/ManualAudioDevice.h"
#include "engine/Audio/TestWav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An audio manager on a hand-pumped device, a manual clock and a folder for
// the test's WAV files.
class AudioTestFixture : public testing::Test {
protected:
    AudioTestFixture()
    {
        auto device = std::make_unique<ManualAudioDevice>();
        m_device = device.get();
        m_audio = std::make_unique<KeAudioManager>(false, "", std::move(device));
    }

    std::string PathOf(const std::string& name) const { return (m_folder.Path() / (name + ".wav")).string(); }

    void Load(const std::string& name, const TestWav& wav, float volume = 1.0f)
    {
        wav.Write(PathOf(name));
        m_audio->LoadWav(name, PathOf(name), volume);
    }

    KeVoiceHandle Play(const std::string& name, bool loop = false, float speed = 1.0f)
    {
        return m_audio->Play(name, {.loop = loop, .speed = speed});
    }

    std::vector<int16_t> Pump() { return m_device->Pump(); }

    testenv::ScopedFolder m_folder{"audio"};
    testenv::ManualClock m_clock{1000000};
    ManualAudioDevice* m_device = nullptr;
    std::unique_ptr<KeAudioManager> m_audio;
};

// Left and right at frame k, for k below 3000: the two ranges never meet, so
// swapped channels show; two voices of them stay below full scale.
inline int16_t RampLeft(int k)
{
    return static_cast<int16_t>(1000 + 2 * k);
}
inline int16_t RampRight(int k)
{
    return static_cast<int16_t>(8000 + 2 * k);
}
