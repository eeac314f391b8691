/*
 * Generates sample data and turns it into the bytes of a WAV file, in memory or on disk. Stereo
 * and Mono fill in the samples, tests may then override header fields, and Bytes writes whatever
 * the fields say.
 */
#include "engine/Audio/TestWav.h"

#include <fstream>

namespace {

// Low byte first whatever the host's byte order: 22050 is 0x5622 and becomes 22 56.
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
    // Whole bytes only: one channel of 4 bits gives 0.
    const uint32_t blockAlign = channels * bitsPerSample / 8u;
    std::string fmt;
    Put16(fmt, fmtSize == 40 ? 0xFFFE : format);
    Put16(fmt, channels);
    Put32(fmt, sampleRate);
    Put32(fmt, sampleRate * blockAlign);
    Put16(fmt, blockAlign);
    Put16(fmt, bitsPerSample);
    if (fmtSize == 18) {
        Put16(fmt, 0);
    } else if (fmtSize == 40) {
        // Counts the bytes that follow: 2 + 4 + 2 + 14.
        Put16(fmt, 22);
        Put16(fmt, bitsPerSample);
        Put32(fmt, channels == 1 ? 0x4 : 0x3); // front centre, or front left and right
        Put16(fmt, format);                    // the sub-format: its code, then the fixed rest of its id
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string out = riffTag;
    // Uses the real sample size, so a false dataSize leaves this field correct.
    Put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + chunksBeforeData.size() + 8) + sampleBytes);
    out += waveTag;
    out += "fmt ";
    Put32(out, static_cast<uint32_t>(fmt.size()));
    out += fmt;
    out += chunksBeforeData;
    out += "data";
    Put32(out, dataSize.value_or(sampleBytes));
    for (int16_t sample : samples) {
        Put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

void TestWav::Write(const std::filesystem::path& path) const
{
    // Binary mode keeps sample bytes that look like line ends unchanged.
    std::ofstream(path, std::ios::binary) << Bytes();
}

TestWav TestWav::Stereo(int frames, const std::function<int16_t(int)>& left, const std::function<int16_t(int)>& right,
                        uint32_t rate)
{
    TestWav wav;
    wav.sampleRate = rate;
    for (int k = 0; k < frames; ++k) {
        // Left is called before right, which matters when both draw from one random generator.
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
