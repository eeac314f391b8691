#include "engine/Audio/TestWav.h"

#include <fstream>

namespace {

void Put16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

std::string TestWav::Bytes() const
{
    const uint32_t sampleBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t blockAlign = channels * bitsPerSample / 8u;
    std::string out = riffTag;
    Put32(out, 36 + sampleBytes);
    out += waveTag;
    out += "fmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, sampleRate);
    Put32(out, sampleRate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bitsPerSample);
    out += "data";
    Put32(out, dataSize.value_or(sampleBytes));
    for (int16_t sample : samples) {
        Put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

void TestWav::Write(const std::filesystem::path& path) const
{
    std::ofstream(path, std::ios::binary) << Bytes();
}

TestWav TestWav::Stereo(int frames, const std::function<int16_t(int)>& left, const std::function<int16_t(int)>& right,
                        uint32_t rate)
{
    TestWav wav;
    wav.sampleRate = rate;
    for (int k = 0; k < frames; ++k) {
        wav.samples.push_back(left(k));
        wav.samples.push_back(right(k));
    }
    return wav;
}

TestWav TestWav::Mono(int frames, const std::function<int16_t(int)>& sample, uint32_t rate)
{
    TestWav wav;
    wav.channels = 1;
    wav.sampleRate = rate;
    for (int k = 0; k < frames; ++k) {
        wav.samples.push_back(sample(k));
    }
    return wav;
}
