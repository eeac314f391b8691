// Whether the system's sound output opens as the game opens it: exit status 0
// when it does, else 1 with the reason on standard output. tools/run.sh asks
// it before it starts the game, which halts when its device fails to open.
#include "Platform/AudioDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

int main()
{
    const std::unique_ptr<platform::AudioDevice> device = platform::CreateSystemAudioDevice();
    std::string error;
    const bool opened = device->Start(
        [](int16_t* samples, int frames) { std::fill(samples, samples + platform::kAudioChannels * frames, 0); },
        error);
    if (!opened) {
        std::printf("%s\n", error.empty() ? "no reason given" : error.c_str());
        return 1;
    }
    device->Stop();
    return 0;
}
