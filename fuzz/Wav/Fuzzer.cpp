// WAV files over any bytes, loaded and mixed: a sound the reader accepts is
// mixed at the speed the first byte picks, and a voice that does not loop
// ends in about the time its frames take.
#include "Audio/KeMixer.h"
#include "Audio/KeSound.h"
#include "Audio/KeVoice.h"
#include "Audio/KeWavFile.h"
#include "Platform/AudioDevice.h"
#include "Support/FuzzSupport.h"

#include <cmath>
#include <vector>

namespace {
constexpr float kSpeeds[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 7.5f};
// Mixing a longer voice to its end would make a slow run; it is mixed this many buffers.
constexpr double kMostBuffers = 64;

void Mix(const KeSound& sound, uint8_t choice)
{
    KeMixer mixer("");
    KeVoice voice;
    voice.sound = &sound;
    voice.speed = kSpeeds[choice % std::size(kSpeeds)];
    voice.loop = (choice & 0x40) != 0;
    voice.positional = (choice & 0x80) != 0;
    voice.x = 1.0f;
    const int frames = platform::kAudioBufferFrames;
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    const double step = voice.speed * sound.sampleRate / platform::kAudioFrameRate;
    const double buffers = step > 0 ? std::ceil(sound.FrameCount() / step / frames) + 1 : kMostBuffers + 1;
    const bool mustEnd = !voice.loop && buffers <= kMostBuffers;
    for (int b = 0; b < static_cast<int>(std::min(buffers, kMostBuffers)); ++b) {
        voice.position = mixer.MixVoice(out.data(), frames, voice);
        if (KeMixer::ReachedEnd(voice)) {
            return;
        }
    }
    if (mustEnd && sound.FrameCount() > 0) {
        fuzz::Broken("a voice does not end after its frames");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes = fuzz::Bytes(data, size);
    const uint8_t choice = fuzz::TakeByte(bytes);
    KeSound sound;
    if (ReadWav(bytes, sound) != KeWavResult::Loaded) {
        return 0;
    }
    Mix(sound, choice);
    return 0;
}
