/*
 * Plays sound through SDL by passing each buffer request from SDL's audio thread to the owner's
 * fill function. Start stores that function, opens the device and sets it running; Stop closes it
 * and allows another Start.
 */
#include "Platform/AudioDevice.h"

#include "Platform/CrashStack.h"

#include <SDL.h>

namespace platform {
namespace {

class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override { Stop(); }

    bool Start(FillFunction fill, std::string& error) override
    {
        if (m_device != 0) {
            error = "the device is already open";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Stored before the device is opened, because the callback reads it from another thread.
        m_fill = std::move(fill);
        SDL_AudioSpec wanted{};
        wanted.freq = kAudioFrameRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kAudioChannels;
        wanted.samples = kAudioBufferFrames;
        wanted.callback = &SdlAudioDevice::Callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the hardware plays.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0) {
            error = SDL_GetError();
            // Each successful SDL_InitSubSystem needs its own quit, here on failure and otherwise
            // in Stop.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // SDL opens a device paused; the callbacks begin with this call.
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void Stop() override
    {
        // A device that never opened, or is already stopped, has nothing to undo, so the
        // destructor can call this at any time.
        if (m_device == 0) {
            return;
        }
        // Returns only after a running callback has finished.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    // On SDL's audio thread, where the mixer runs.
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes)
    {
        GiveThisThreadACrashStack();
        // SDL counts bytes but fill wants frames: two channels of 2 bytes make 4 bytes a frame, so
        // 4096 bytes are 1024 frames.
        const int frameBytes = kAudioChannels * static_cast<int>(sizeof(int16_t));
        static_cast<SdlAudioDevice*>(self)->m_fill(reinterpret_cast<int16_t*>(stream), bytes / frameBytes);
    }

    SDL_AudioDeviceID m_device = 0;
    FillFunction m_fill;
};

} // namespace

std::unique_ptr<AudioDevice> CreateSystemAudioDevice()
{
    return std::make_unique<SdlAudioDevice>();
}

} // namespace platform
