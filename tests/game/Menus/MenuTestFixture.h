#pragma once

#include "Audio/KeAudioManager.h"
#include "Core/BvActionMenu.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvTranslationTable.h"
#include "Platform/GamePad.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "engine/Audio/ManualAudioDevice.h"
#include "engine/Audio/TestWav.h"
#include "engine/Forms/InputFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

// The devices of a menu test: input fed frame by frame, an injected pad, the
// input actions on that input, and an audio manager on a hand-pumped device
// with the given sounds loaded. Derived fixtures publish a coordinator and
// call RearmPadLatch before it goes.
class MenuDevicesFixture : public testing::Test {
protected:
    explicit MenuDevicesFixture(std::initializer_list<const char*> sounds = {"Select", "Disabled", "Hover"})
    {
        platform::InjectGamePad(&m_pad);
        m_pad.state.connected = true;
        auto device = std::make_unique<ManualAudioDevice>();
        m_device = device.get();
        m_audio = std::make_unique<KeAudioManager>(false, "", std::move(device));
        for (const char* sound : sounds) {
            const auto path = m_folder.Path() / (std::string(sound) + ".wav");
            TestWav::Stereo(
                44100, [](int) { return int16_t{100}; }, [](int) { return int16_t{100}; })
                .Write(path);
            m_audio->LoadWav(sound, path.string(), 1.0f);
        }
    }

    ~MenuDevicesFixture() override { platform::InjectGamePad(nullptr); }

    // Leaves the program-wide pad latch armed for the next test: a question
    // that finds no button, asked with the pad let go, re-arms it. Needs the
    // coordinator still published.
    void RearmPadLatch()
    {
        m_pad.state = {};
        BvActionMenu(nullptr, nullptr).WasItemChosen("");
    }

    // One coordinator frame: the input update, the body, the pad history.
    void Frame(const std::function<void()>& body)
    {
        m_frames.Next();
        body();
        m_actions.CapturePadHistory();
    }

    // Voices of the sound started since the last ask.
    int Started(const std::string& sound)
    {
        const int started = m_audio->StopByName(sound);
        m_device->Pump();
        return started;
    }

    testenv::ScopedFolder m_folder{"menus"};
    testenv::ManualClock m_clock;
    InputFrames m_frames;
    platform::InjectedGamePad m_pad;
    BvInputActions m_actions{&m_frames.input};
    std::unique_ptr<KeAudioManager> m_audio;
    ManualAudioDevice* m_device = nullptr;
};

// What the menus reach through the coordinator, for a bare one: a language
// file whose popup lines (Confirm, Attention, Acknowledge, Refuse) are "Yes",
// "Message", "Ok" and "No", and the input actions on the test's input.
class MenuTestFixture : public MenuDevicesFixture {
protected:
    MenuTestFixture()
    {
        const std::map<BvLine, const char*> popupLines = {{BvLine::Confirm, "Yes"},
                                                          {BvLine::Attention, "Message"},
                                                          {BvLine::Acknowledge, "Ok"},
                                                          {BvLine::Refuse, "No"}};
        std::string lines;
        for (int32_t n = 1; n <= 80; ++n) {
            const auto found = popupLines.find(static_cast<BvLine>(n));
            lines += std::string(found != popupLines.end() ? found->second : "Line") + "\n";
        }
        testenv::WriteTextFile(m_folder.Path() / "Test.lang", lines);
        m_translations = std::make_unique<BvTranslationTable>(m_folder.Path().string(), "Test.lang");
        m_coordinator.SetTranslationsForTests(m_translations.get());
        m_coordinator.SetInputActionsForTests(&m_actions);
    }

    ~MenuTestFixture() override { RearmPadLatch(); }

    std::unique_ptr<BvTranslationTable> m_translations;
    BvCoordinator m_coordinator{nullptr, BvCoordinator::BareForTests{}};
};
