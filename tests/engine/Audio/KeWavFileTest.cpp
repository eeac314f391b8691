/*
 * Hands ReadWav byte strings that TestWav builds in memory and checks the result code and the
 * fields filled in on KeSound. Two tests read canonical files, one varies the format chunk and the
 * chunks before the data, and one breaks a header in a single way per case. TestWav writes its
 * header fields as told, whether or not they match the samples, which is what makes the broken
 * files possible.
 */
#include "Audio/KeWavFile.h"

#include "Audio/KeSound.h"
#include "engine/Audio/TestWav.h"

#include <gtest/gtest.h>

TEST(KeWavFile, ReadsACanonicalStereoFile)
{
    const TestWav wav = TestWav::Stereo(
        3, [](int k) { return int16_t(100 + k); }, [](int k) { return int16_t(-k); }, 22050);
    KeSound sound;
    // Three stereo frames of 16 bits: 2 * 16 / 8 = 4 bytes a frame, 22050 * 4 = 88200 a second and
    // 3 * 4 = 12 in all. The RIFF size adds 36: 4 for the WAVE tag, 24 for the format chunk and 8
    // for the data chunk's header.
    ASSERT_EQ(ReadWav(wav.Bytes(), sound), KeWavResult::Loaded);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleRate, 22050u);
    EXPECT_EQ(sound.bitsPerSample, 16);
    EXPECT_EQ(sound.blockAlign, 4);
    EXPECT_EQ(sound.byteRate, 88200u);
    EXPECT_EQ(sound.riffSize, 36u + 12u);
    EXPECT_EQ(sound.fmtSize, 16u);
    EXPECT_EQ(sound.format, 1);
    EXPECT_EQ(sound.dataSize, 12u);
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{100, 0, 101, -1, 102, -2}));
    EXPECT_EQ(sound.FrameCount(), 3u);
}

TEST(KeWavFile, AMonoFileStaysOneSampleAFrame)
{
    const TestWav wav = TestWav::Mono(
        3, [](int k) { return int16_t(-300 + k); }, 22050);
    KeSound sound;
    ASSERT_EQ(ReadWav(wav.Bytes(), sound), KeWavResult::Loaded);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.dataSize, 6u);
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{-300, -299, -298}));
    // Six bytes make three frames here, where the stereo file needed twelve.
    EXPECT_EQ(sound.FrameCount(), 3u);
    EXPECT_EQ(sound.sampleRate, 22050u);
}

TEST(KeWavFile, WalksTheChunksToTheFormatAndTheSamples)
{
    const TestWav plain = TestWav::Stereo(
        4, [](int k) { return int16_t(10 * k); }, [](int k) { return int16_t(-k); }, 48000);
    struct Case {
        const char* what;
        uint32_t fmtSize;
        std::string chunksBeforeData;
    };
    // An odd-sized chunk is followed by its pad byte.
    const std::string list = std::string("LIST\x05\0\0\0INFOx\0", 14);
    const std::string fact = std::string("fact\x04\0\0\0\x04\0\0\0", 12);
    const std::vector<Case> cases = {
        {"18-byte fmt", 18, ""},
        {"extensible 40-byte fmt", 40, ""},
        {"LIST chunk before data", 16, list},
        {"two chunks before data", 18, fact + list},
    };
    for (const Case& c : cases) {
        TestWav wav = plain;
        wav.fmtSize = c.fmtSize;
        wav.chunksBeforeData = c.chunksBeforeData;
        KeSound sound;
        ASSERT_EQ(ReadWav(wav.Bytes(), sound), KeWavResult::Loaded) << c.what;
        EXPECT_EQ(sound.samples, plain.samples) << c.what;
        EXPECT_EQ(sound.sampleRate, 48000u) << c.what;
        EXPECT_EQ(sound.fmtSize, c.fmtSize) << c.what;
    }
}

struct MalformedCase {
    const char* what;
    KeWavResult expected;
    std::string bytes;
};

TEST(KeWavFile, RefusesHeadersItCannotTrust)
{
    const TestWav stereo = TestWav::Stereo(
        8, [](int) { return int16_t(1); }, [](int) { return int16_t(2); });
    const TestWav mono = TestWav::Mono(8, [](int) { return int16_t(1); });
    // Takes the file by value, so a change made for one case does not reach the next.
    auto with = [](TestWav wav, auto change) {
        change(wav);
        return wav.Bytes();
    };
    // The canonical header is 44 bytes: cutting at 40 loses the data size, and cutting at 36
    // leaves nothing after the format chunk. The stereo samples take 32 bytes, so a claim of 34
    // runs 2 past the end. The claim near 4 GiB would wrap in 32-bit sums: 44 + 0xFFFFFFFE comes
    // out as 42, which looks as if it fits.
    const std::vector<MalformedCase> cases = {
        {"empty file", KeWavResult::NotRiff, ""},
        {"not RIFF", KeWavResult::NotRiff, with(stereo, [](TestWav& w) { w.riffTag = "RIFX"; })},
        {"not WAVE", KeWavResult::NotWave, with(stereo, [](TestWav& w) { w.waveTag = "AVI "; })},
        {"header cut short", KeWavResult::Invalid, stereo.Bytes().substr(0, 40)},
        {"8-bit mono", KeWavResult::Invalid, with(mono, [](TestWav& w) { w.bitsPerSample = 8; })},
        {"8-bit stereo", KeWavResult::Invalid, with(stereo, [](TestWav& w) { w.bitsPerSample = 8; })},
        {"0 bits", KeWavResult::Invalid, with(stereo, [](TestWav& w) { w.bitsPerSample = 0; })},
        {"4 bits", KeWavResult::Invalid, with(mono, [](TestWav& w) { w.bitsPerSample = 4; })},
        {"no channels", KeWavResult::Invalid, with(stereo, [](TestWav& w) { w.channels = 0; })},
        {"3 channels", KeWavResult::Invalid, with(stereo, [](TestWav& w) { w.channels = 3; })},
        {"data past the end", KeWavResult::Invalid, with(stereo, [](TestWav& w) { w.dataSize = 34; })},
        {"data size near 4 GiB", KeWavResult::Invalid, with(mono, [](TestWav& w) { w.dataSize = 0xFFFFFFFEu; })},
        {"no data chunk", KeWavResult::Invalid, stereo.Bytes().substr(0, 36)},
        {"rate 0", KeWavResult::Invalid, with(stereo, [](TestWav& w) { w.sampleRate = 0; })},
        {"float samples", KeWavResult::Invalid, with(stereo, [](TestWav& w) { w.format = 3; })},
        {"extensible float samples", KeWavResult::Invalid,
         with(stereo,
              [](TestWav& w) {
                  // With 40 bytes the main format field says extensible and the 3 goes into the
                  // sub-format, so the reader has to look there to refuse it.
                  w.fmtSize = 40;
                  w.format = 3;
              })},
    };
    for (const MalformedCase& c : cases) {
        KeSound sound;
        EXPECT_EQ(ReadWav(c.bytes, sound), c.expected) << c.what;
    }
    KeSound exact;
    // The other side of the 34-byte case: a claim that ends exactly with the file is accepted.
    EXPECT_EQ(ReadWav(with(stereo, [](TestWav& w) { w.dataSize = 32; }), exact), KeWavResult::Loaded);
}
