/*
 * Plays generated sounds through the audio manager and compares the mixed 16-bit samples with
 * values worked out by hand. A test loads a sound under a name, starts voices, and pumps one
 * buffer of 1024 stereo frames at a time, so it decides what happens between two buffers. Repeats
 * depend on a clock that the test moves itself, while a playing voice moves on with the frames
 * mixed. The last test builds its own manager on a ManualAudioDevice and holds it against
 * ReferenceMix, sample for sample.
 */
#include "Audio/KeMixer.h"
#include "Audio/KeMixKernels.h"

#include "engine/Audio/AudioTestFixture.h"
#include "engine/Audio/ReferenceMix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace {

class KeMixerTest : public AudioTestFixture {};

// Buffers are interleaved, so frame 5 has its left sample at index 10 and its right one at 11.
int16_t Left(const std::vector<int16_t>& buffer, int frame)
{
    return buffer[2 * frame];
}
int16_t Right(const std::vector<int16_t>& buffer, int frame)
{
    return buffer[2 * frame + 1];
}

} // namespace

TEST_F(KeMixerTest, WithoutVoicesEveryBufferIsSilent)
{
    for (int buffer = 0; buffer < 3; ++buffer) {
        const std::vector<int16_t> out = Pump();
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    }
}

TEST_F(KeMixerTest, RepeatsStartAtTheirTimesAndWaitWithoutAdvancing)
{
    Load("Ramp", TestWav::Stereo(3000, RampLeft, RampRight));
    // The three repeats start 500 ms apart: the first is heard at once, and the second is due when
    // the clock has moved 499 + 1 ms, with the exact moment counting as due.
    const KeVoiceHandle first = m_audio->Play("Ramp", {.count = 3});
    EXPECT_TRUE(m_audio->IsPlaying(first));
    EXPECT_EQ(Left(Pump(), 0), RampLeft(0));
    m_clock.Advance(499);
    EXPECT_EQ(Left(Pump(), 0), RampLeft(1024)); // the second voice is not due yet
    m_clock.Advance(1);
    // The first voice is in its third buffer here, at source frame 2 * 1024 = 2048. The second sat
    // through two buffers without using up frames, so it enters at 0.
    const std::vector<int16_t> both = Pump();
    EXPECT_EQ(Left(both, 0), RampLeft(2048) + RampLeft(0)); // the second starts at its first frame
    EXPECT_EQ(Right(both, 5), RampRight(2053) + RampRight(5));
    EXPECT_FALSE(m_audio->IsPlaying(first)); // its 3000 frames ended in that buffer
    // The first voice has ended, so the count covers the second, which is playing, and the third,
    // which is still waiting for its time.
    EXPECT_EQ(m_audio->StopByName("Ramp"), 2);
}

// Output frame i of a voice reads the source frames below, averaged.
struct PitchCase {
    uint32_t rate;
    float speed;
    // One inner list for each output frame from 0 on. It holds as many consecutive frames as the
    // speed rounded up, so 1.25 and 1.5 both average two.
    std::vector<std::vector<int>> sourceFrames;
};

TEST_F(KeMixerTest, EveryRateAndSpeedReadsWholeFramesWithTheChannelsInPlace)
{
    // An output frame moves the source by rate / 44100 * speed, and the whole part of the position
    // picks the first frame read. At 22050 Hz and speed 1.5 the step is 0.75: positions 0, 0.75,
    // 1.5, 2.25, 3 start at frames 0, 0, 1, 2, 3, and each reads the next frame as well.
    const std::vector<PitchCase> cases = {
        {22050, 1.0f, {{0}, {0}, {1}, {1}, {2}, {2}, {3}}},
        {44100, 1.25f, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}}},
        {44100, 1.5f, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {6, 7}, {7, 8}, {9, 10}}},
        {22050, 1.5f, {{0, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 4}, {4, 5}}},
        {11025, 0.5f, {{0}, {0}, {0}, {0}, {0}, {0}, {0}, {0}, {1}}},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz at speed " << c.speed);
        Load("Tone", TestWav::Stereo(200, RampLeft, RampRight, c.rate));
        const KeVoiceHandle voice = Play("Tone", false, c.speed);
        const std::vector<int16_t> out = Pump();
        for (size_t i = 0; i < c.sourceFrames.size(); ++i) {
            int left = 0;
            int right = 0;
            for (int frame : c.sourceFrames[i]) {
                left += RampLeft(frame);
                right += RampRight(frame);
            }
            const int count = static_cast<int>(c.sourceFrames[i].size());
            // Integer division drops the fraction toward zero, as ReferenceMix::Source does, so
            // the averages can be compared exactly.
            EXPECT_EQ(Left(out, static_cast<int>(i)), left / count) << "frame " << i;
            EXPECT_EQ(Right(out, static_cast<int>(i)), right / count) << "frame " << i;
        }
        // The next case loads another sound under the same name and needs a buffer with its own
        // voice alone, so this one is stopped and a buffer is run in between.
        m_audio->Stop(voice);
        Pump();
    }
}

TEST_F(KeMixerTest, AMonoLowRateSoundPlaysAtItsOwnPitchOnBothChannels)
{
    Load("Mono", TestWav::Mono(100, RampLeft, 22050));
    Play("Mono");
    const std::vector<int16_t> out = Pump();
    for (int i = 0; i < 200; ++i) {
        // At half the output rate a source frame lasts two output frames: outputs 6 and 7 both
        // give frame 3. The 100 frames therefore fill outputs 0 to 199, and 200 is silent.
        ASSERT_EQ(Left(out, i), RampLeft(i / 2)) << i;
        ASSERT_EQ(Right(out, i), RampLeft(i / 2)) << i;
    }
    EXPECT_EQ(Left(out, 200), 0);
}

TEST_F(KeMixerTest, AVoiceEndsInTheBufferOfItsLastFrame)
{
    Load("Short", TestWav::Stereo(100, RampLeft, RampRight));
    const KeVoiceHandle voice = Play("Short");
    const std::vector<int16_t> out = Pump();
    EXPECT_EQ(Left(out, 99), RampLeft(99));
    EXPECT_EQ(Right(out, 99), RampRight(99));
    // Index 200 is the left sample of frame 100, the first one after the sound.
    EXPECT_TRUE(std::all_of(out.begin() + 200, out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_FALSE(m_audio->IsPlaying(voice));
}

TEST_F(KeMixerTest, ASlowVoiceOfAnotherRateEnds)
{
    // About 1830 output frames each at half speed, most of them ending on half
    // a frame of position.
    for (int frames = 990; frames < 1010; ++frames) {
        SCOPED_TRACE(testing::Message() << frames << " frames");
        Load("Slow", TestWav::Stereo(frames, RampLeft, RampRight, 48000));
        const KeVoiceHandle voice = Play("Slow", false, 0.5f);
        // Two buffers hold 2048 output frames. The longest sound here, 1009 frames, needs about
        // 1009 * 44100 / 48000 / 0.5 = 1854, so the voice has to be gone after the second; a
        // position rounded just short of the end would keep it alive.
        Pump();
        Pump();
        EXPECT_FALSE(m_audio->IsPlaying(voice));
        const std::vector<int16_t> after = Pump();
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
    }
}

TEST_F(KeMixerTest, ALoopWrapsByFrameAndGoesOnWithoutASeam)
{
    // 101 frames at half rate: the wrap falls on odd output positions too.
    Load("Loop", TestWav::Stereo(101, RampLeft, RampRight, 22050));
    const KeVoiceHandle voice = Play("Loop", true);
    for (int buffer = 0; buffer < 3; ++buffer) {
        const std::vector<int16_t> out = Pump();
        for (int i = 0; i < 1024; ++i) {
            // The position runs on across buffers instead of restarting. Buffer 1 opens at output
            // frame 1024, which is source frame 512, or 7 after five full rounds of 101. One round
            // takes 202 output frames, so the three buffers cross the seam fifteen times.
            const int frame = ((buffer * 1024 + i) / 2) % 101;
            ASSERT_EQ(Left(out, i), RampLeft(frame)) << "buffer " << buffer << " frame " << i;
            ASSERT_EQ(Right(out, i), RampRight(frame)) << "buffer " << buffer << " frame " << i;
        }
    }
    EXPECT_TRUE(m_audio->IsPlaying(voice));
}

TEST_F(KeMixerTest, TheLimiterScalesALoudMixAndRecoversSlowly)
{
    Load("Loud", TestWav::Mono(1024, [](int) { return int16_t(20000); }));
    Load("Quiet", TestWav::Mono(4096, [](int) { return int16_t(1000); }));
    Play("Loud");
    Play("Loud");
    const std::vector<int16_t> loud = Pump();
    const float divisor = 40000.0f / 32767.0f; // the two voices' peak
    EXPECT_NEAR(Left(loud, 0), 32767, 1);
    // Both channels hold one constant value, so the smallest sample equals the first. A wrapped
    // sum of 40000 would show up as -25536.
    EXPECT_EQ(*std::min_element(loud.begin(), loud.end()), Left(loud, 0)); // scaled, not wrapped

    Pump(); // a buffer without voices leaves the divisor where it is
    Play("Quiet");
    // The divisor falls by at most 0.01 for each voice mixed, and one voice plays here. From about
    // 1.2207 it goes to 1.2107 and then 1.2007, which turns 1000 into roughly 826 and then 833.
    EXPECT_NEAR(Left(Pump(), 0), 1000 / (divisor - 0.01f), 1);
    EXPECT_NEAR(Left(Pump(), 0), 1000 / (divisor - 0.02f), 1);
}

TEST_F(KeMixerTest, ASumTheLimiterMissedSaturatesInsteadOfWrapping)
{
    // At double speed the voice reads frames the peak pass never looked at:
    // silent for the frames it checks, full scale beyond.
    Load("Base", TestWav::Mono(1024, [](int) { return int16_t(20000); }));
    Load("Hidden", TestWav::Mono(2048, [](int k) { return int16_t(k < 1024 ? 0 : 32000); }));
    Play("Base");
    // The peak is measured as if the voice ran at speed 1, over its frames 0 to 1023, which are
    // silent here. The loudest sum found is 20000 and the divisor stays at 1.
    Play("Hidden", false, 2.0f);
    const std::vector<int16_t> out = Pump();
    EXPECT_EQ(Left(out, 0), 20000);
    // Output 600 averages source frames 1200 and 1201, both 32000. The sum of 52000 does not fit
    // in 16 bits and is clamped to 32767.
    EXPECT_EQ(Left(out, 600), 32767);
    EXPECT_EQ(Right(out, 1023), 32767);
}

// A source position and the sample expected on each side. The sound is constant, so it does not
// matter which output frame is checked.
struct PanCase {
    glm::vec3 where;
    int16_t left;
    int16_t right;
};

TEST_F(KeMixerTest, APositionalVoiceIsPannedByTheListenersRightHandSide)
{
    // The game's listener: right-hand side along +x.
    m_audio->SetListener({0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
    Load("Blip", TestWav::Stereo(
                     1024, [](int) { return int16_t(1200); }, [](int) { return int16_t(800); }));
    // With side as the cosine between the right-hand side and the direction to the source, the
    // gains are 0.5 - 0.5 * side on the left and 0.5 + 0.5 * side on the right. They add up to 1,
    // so distance changes nothing: 2.5 units to the left still gives the full 1000. A source on
    // the listener has no direction to normalise and counts as side 0.
    const std::vector<PanCase> cases = {
        {{1.5f, 0.5f, 0.0f}, 0, 1000},   // straight right; mixed as mono (1200 + 800) / 2
        {{-2.0f, 0.5f, 0.0f}, 1000, 0},  // straight left
        {{0.5f, 0.5f, -3.0f}, 500, 500}, // straight ahead
        {{0.5f, 0.5f, 0.0f}, 500, 500},  // on the listener: no direction
    };
    for (const PanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where.x << ", " << c.where.y << ", " << c.where.z);
        // The sound is exactly one buffer long, so it has ended before the next case starts.
        m_audio->PlayAt("Blip", c.where.x, c.where.y, c.where.z);
        const std::vector<int16_t> out = Pump();
        EXPECT_EQ(Left(out, 10), c.left);
        EXPECT_EQ(Right(out, 10), c.right);
    }
}

TEST_F(KeMixerTest, APausedOrStillVoiceKeepsItsPlace)
{
    Load("Ramp", TestWav::Stereo(3000, RampLeft, RampRight));
    const KeVoiceHandle voice = Play("Ramp");
    Pump();
    ASSERT_TRUE(m_audio->SetPaused(voice, true));
    EXPECT_EQ(Left(Pump(), 0), 0);
    ASSERT_TRUE(m_audio->SetPaused(voice, false));
    EXPECT_EQ(Left(Pump(), 0), RampLeft(1024));

    ASSERT_TRUE(m_audio->SetSpeed(voice, -1.0f));
    // A value that GetSpeed must overwrite: the 0 below then shows both that it wrote and that the
    // negative speed was raised to 0.
    float speed = -5.0f;
    ASSERT_TRUE(m_audio->GetSpeed(voice, speed));
    EXPECT_EQ(speed, 0.0f);
    EXPECT_EQ(Left(Pump(), 0), 0);
    ASSERT_TRUE(m_audio->SetSpeed(voice, 1.0f));
    // The still buffer used up no frames, so the voice resumes after the 2048 it has played in two
    // moving buffers.
    EXPECT_EQ(Left(Pump(), 0), RampLeft(2048));
}

TEST_F(KeMixerTest, PositionsKeepTheirFractionAfterMinutesOfMusic)
{
    // Past 2^22 output frames (about 95 s) a single-precision position can no
    // longer hold the quarter frames of speed 1.25.
    const int sourceFrames = 2'300'000; // 104 s at 22050 Hz
    auto value = [](int k) { return static_cast<int16_t>(k % 20000); };
    Load("Music", TestWav::Mono(sourceFrames, value, 22050));
    Play("Music", false, 1.25f);
    const int buffers = 3500; // 1280 output frames of position each
    std::vector<int16_t> out;
    // The loop runs once more than buffers, so the buffer kept in out has 3500 before it and
    // starts at position 3500 * 1280 = 4480000, past 2^22 = 4194304. The last frame read is about
    // 2240640, well inside the sound.
    for (int b = 0; b <= buffers; ++b) {
        out = Pump();
    }
    for (int i = 0; i < 1024; ++i) {
        const double position = 1280.0 * buffers + 1.25 * i;
        const int frame = static_cast<int>(position * 0.5);
        // Speed 1.25 averages two source frames. The sum is formed in int, so two values near
        // 20000 do not overflow before the division.
        ASSERT_EQ(Left(out, i), (value(frame) + value(frame + 1)) / 2) << "frame " << i;
    }
}

TEST_F(KeMixerTest, EveryVectorWidthMixesBitForBitAsThePlainPerFrameLoop)
{
    const std::vector<mixkernels::Width> widths = mixkernels::Supported();
    for (const mixkernels::Width& width : widths) {
        SCOPED_TRACE(width.name);
        mixkernels::Use(&width);
        const glm::vec3 position{0.5f, 0.5f, 0.0f};
        const glm::vec3 front{0.0f, 0.0f, -1.0f};
        const glm::vec3 up{0.0f, 1.0f, 0.0f};
        auto device = std::make_unique<ManualAudioDevice>();
        // The manager takes ownership of the device, so this pointer is good only as long as audio
        // lives.
        ManualAudioDevice* pump = device.get();
        KeAudioManager audio(false, "", std::move(device));
        audio.SetListener(position, front, up);
        ReferenceMix reference(position, front, up);
        // The fixed seed gives each width the same sounds and voices, so a mismatch can be
        // repeated and compared between widths.
        std::mt19937 random(20261219);
        auto pick = [&random](auto const& values) { return values[random() % std::size(values)]; };
        const uint32_t rates[] = {8000, 11025, 22050, 32000, 44100, 48000};
        const float speeds[] = {0.0f, 0.25f, 0.5f, 1.0f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.7f};
        // 1023 and 1025 end one frame to either side of a buffer at normal pitch, and the shortest
        // sounds end or loop after a few frames.
        const int lengths[] = {1, 2, 3, 7, 100, 1023, 1025, 3001};
        for (int v = 0; v < 40; ++v) {
            const std::string name = "Sound" + std::to_string(v);
            const int frames = pick(lengths);
            std::uniform_int_distribution<int> sample(-32768, 32767);
            auto value = [&](int) { return static_cast<int16_t>(sample(random)); };
            const TestWav wav = random() % 2 ? TestWav::Mono(frames, value, pick(rates))
                                             : TestWav::Stereo(frames, value, value, pick(rates));
            wav.Write(PathOf(name));
            audio.LoadWav(name, PathOf(name), std::uniform_real_distribution<float>(0.05f, 1.0f)(random));
            const KePlayOptions options{.loop = random() % 3 == 0,
                                        .positional = random() % 2 == 0,
                                        .x = std::uniform_real_distribution<float>(-2.0f, 3.0f)(random),
                                        .y = 0.5f,
                                        .z = std::uniform_real_distribution<float>(-1.0f, 1.0f)(random),
                                        .speed = pick(speeds)};
            audio.Play(name, options);
            // Mirrors the voice that Play has just started, field by field. Both sides must get
            // their voices in the same order, because ReferenceMix scales and stores to 16 bits
            // after each voice, so order changes the result.
            KeVoice voice;
            voice.sound = audio.FindSound(name);
            voice.volume = voice.sound->defaultVolume;
            voice.loop = options.loop;
            voice.positional = options.positional;
            voice.x = options.x;
            voice.y = options.y;
            voice.z = options.z;
            voice.speed = options.speed;
            reference.Add(voice);
            // Mixes after voices 7, 15, 23, 31 and 39, three buffers each time, so new voices join
            // loops and long sounds that are already part way through.
            if (v % 8 == 7) {
                for (int buffer = 0; buffer < 3; ++buffer) {
                    ASSERT_EQ(pump->Pump(), reference.Mix(platform::kAudioBufferFrames))
                        << "voice " << v << ", buffer " << buffer;
                }
            }
        }
        // Shows that the mix became loud enough to be scaled down; with a divisor of 1 throughout,
        // the limiter's division would go untested.
        EXPECT_GT(reference.Limiter(), 1.0f);
    }
    // The kernels in use were chosen through a pointer into widths, so that choice is dropped
    // before the vector goes away.
    mixkernels::Use(nullptr);
}
