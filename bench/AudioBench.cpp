// Mixing one 1024-frame buffer with 16 playing voices at mixed speeds, rates
// and pans, as a race with its hurry music and effects mixes it.
#include "Audio/KeAudioManager.h"
#include "Audio/KeMixKernels.h"
#include "Platform/AudioDevice.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The benchmark drives the mix itself.
class SilentDevice : public platform::AudioDevice {
public:
    bool Start(FillFunction, std::string&) override { return true; }
    void Stop() override {}
};

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A stereo or mono tone of the given length, in a canonical WAV file.
void WriteTone(const std::string& path, uint16_t channels, uint32_t rate, uint32_t frames)
{
    const uint32_t dataSize = frames * channels * 2;
    std::string out = "RIFF";
    Put(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataSize, 4);
    for (uint32_t i = 0; i < frames * channels; ++i) {
        Put(out, static_cast<uint16_t>(static_cast<int16_t>((i * 37) % 12000 - 6000)), 2);
    }
    std::ofstream(path, std::ios::binary) << out;
}

void MixSixteenVoices(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("blinkvale-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    KeAudioManager audio(false, "", std::make_unique<SilentDevice>());
    audio.SetListener({0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    const std::string music = (folder / "music.wav").string();
    const std::string effect = (folder / "effect.wav").string();
    WriteTone(music, 2, 44100, 441000);
    WriteTone(effect, 1, 22050, 220500);
    audio.LoadWav("Music", music, 0.8f);
    audio.LoadWav("Effect", effect, 0.8f);
    const float speeds[] = {1.0f, 1.25f, 1.5f, 0.5f};
    for (int i = 0; i < 16; ++i) {
        const bool positional = i % 2 == 1;
        audio.Play(i < 8 ? "Music" : "Effect", {.loop = true,
                                                .positional = positional,
                                                .x = 0.1f * static_cast<float>(i),
                                                .y = 0.5f,
                                                .speed = speeds[i % 4]});
    }
    std::vector<int16_t> buffer(2 * platform::kAudioBufferFrames);
    for (auto _ : state) {
        audio.MixNextBuffer(buffer.data(), platform::kAudioBufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
    std::filesystem::remove_all(folder);
}

// The same mix with each vector width this processor runs, the narrower ones
// as a processor without the wider instructions would mix.
void MixSixteenVoicesByWidth(benchmark::State& state)
{
    static const std::vector<mixkernels::Width> s_widths = mixkernels::Supported();
    const mixkernels::Width& width = s_widths[static_cast<size_t>(state.range(0)) % s_widths.size()];
    state.SetLabel(width.name);
    mixkernels::Use(&width);
    MixSixteenVoices(state);
    mixkernels::Use(nullptr);
}

} // namespace

BENCHMARK(MixSixteenVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixSixteenVoicesByWidth)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
