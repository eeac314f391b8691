/*
 * Checks the generated sound files against what the game needs of them. Most tests walk the two
 * path tables, read each file with the strict reader and measure its samples: length, loudness,
 * clipping, edges and loop seam. One test feeds the seam measure synthetic waves, so that its
 * limit of 1.5 is itself tested, and the last plays every file through the game's own audio
 * manager on a manually pumped device. Paths are relative, so the tests must run from the data
 * folder.
 */
#include "tools/sounds/WaveFileReader.h"

#include "Audio/KeAudioManager.h"
#include "engine/Audio/ManualAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using soundtest::ReadWaveFile;
using soundtest::WaveFile;

namespace {

// Longest each effect may last, from where the game plays it.
constexpr double kTick = 0.06;   // at every move of the selection
constexpr double kMenu = 0.25;   // menu and browser keys, pressed in quick succession
constexpr double kShort = 0.5;   // the race's own sounds
constexpr double kWarning = 0.7; // the race music pauses 700 ms for these
constexpr double kJingle = 1.5;

struct Effect {
    const char* path;
    // In seconds, compared with the length worked out from the sample count.
    double longest;
};

// Every effect the game loads at start-up (the working directory is the data folder).
const Effect kEffects[] = {
    {"Audio/Countdown.wav", kShort},     {"Audio/Finish.wav", kJingle},      {"Audio/Hit.wav", kShort},
    {"Audio/Fire.wav", kJingle},         {"Audio/EnemyHit.wav", kShort},     {"Audio/Jump.wav", kShort},
    {"Audio/RoofHit.wav", kShort},       {"Audio/Select.wav", kMenu},        {"Audio/Start.wav", kShort},
    {"Audio/SuperJump.wav", kShort},     {"Audio/SpeedUp.wav", kShort},      {"Audio/FlipScreen.wav", kShort},
    {"Audio/OpenGates.wav", kJingle},    {"Audio/Disabled.wav", kMenu},      {"Audio/Unlocked.wav", kJingle},
    {"Audio/UnlockedTour.wav", kJingle}, {"Audio/Hurry.wav", kWarning},      {"Audio/HurryMore.wav", kWarning},
    {"Audio/Cow.wav", kJingle},          {"Audio/CowHitPlayer.wav", kShort}, {"Audio/Click.wav", kMenu},
    {"Audio/DoubleClick.wav", kMenu},    {"Audio/Swap.wav", kMenu},          {"Audio/LongSwap.wav", kShort},
    {"Audio/Hover.wav", kTick},          {"Audio/Confusion.wav", kJingle},
};

const char* const kMusic[] = {"Audio/Music/Suspicious.wav", "Audio/Music/MainMenu.wav"};

std::vector<std::string> AllFiles()
{
    std::vector<std::string> paths;
    for (const Effect& effect : kEffects)
        paths.push_back(effect.path);
    paths.insert(paths.end(), std::begin(kMusic), std::end(kMusic));
    return paths;
}

// Largest absolute value in the half-open range from..to. The end is clamped to the number of
// samples, so a window longer than the sound is allowed; an empty range gives 0.
double PeakOf(const std::vector<double>& samples, std::size_t from, std::size_t to)
{
    double peak = 0.0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

} // namespace

TEST(SoundTable, EveryFileIsACanonicalPcmWaveThatIsNeitherSilentNorClipped)
{
    for (const std::string& path : AllFiles()) {
        SCOPED_TRACE(path);
        const WaveFile wave = ReadWaveFile(path);
        // An assertion rather than an expectation: a rejected file has no samples, and the
        // measurements below would mean nothing.
        ASSERT_EQ(wave.problem, "");
        ASSERT_FALSE(wave.samples.empty());
        EXPECT_GT(soundtest::Rms(wave.Channel(0)), 0.03);
        // One sample at full scale is allowed, two in a row are not. The run is counted over the
        // interleaved samples, so in a stereo file a left and a right sample next to each other
        // also make two.
        EXPECT_LT(soundtest::LongestRunAtFullScale(wave.samples), 2u);
    }
}

TEST(SoundTable, EffectsAreShortAndStartAndStopWithoutAClick)
{
    for (const Effect& effect : kEffects) {
        SCOPED_TRACE(effect.path);
        const WaveFile wave = ReadWaveFile(effect.path);
        ASSERT_EQ(wave.problem, "");
        EXPECT_LE(wave.Seconds(), effect.longest);
        const std::vector<double> samples = wave.Channel(0);
        // Turns milliseconds into a sample count, rounded down: at a rate of 22050, 10 ms is 220
        // samples and 2 ms is 44.
        const auto ms = [&wave](double milliseconds) {
            return static_cast<std::size_t>(wave.rate * milliseconds / 1000.0);
        };
        // Heard at once (a late start feels like lag), from silence, and faded
        // out rather than cut off.
        EXPECT_GT(PeakOf(samples, 0, ms(10)), 0.05);
        EXPECT_LT(std::fabs(samples.front()), 0.01);
        // The last 2 ms as a whole must be quiet, not just the last sample, which could be a
        // chance zero crossing in a loud wave.
        EXPECT_LT(PeakOf(samples, samples.size() - ms(2), samples.size()), 0.02);
    }
}

TEST(SoundTable, MusicLastsHalfAMinuteAndLoopsWithoutAClick)
{
    for (const char* path : kMusic) {
        SCOPED_TRACE(path);
        const WaveFile wave = ReadWaveFile(path);
        ASSERT_EQ(wave.problem, "");
        EXPECT_GE(wave.Seconds(), 30.0);
        // Channels are scored one by one because neighbours in the interleaved data belong to
        // different channels, and their difference is no step in the sound.
        for (int channel = 0; channel < wave.channels; ++channel) {
            const soundtest::SeamScore seam = soundtest::ScoreLoopSeam(wave.Channel(channel));
            EXPECT_LT(seam.step, 1.5);
            EXPECT_LT(seam.kink, 1.5);
        }
    }
}

TEST(LoopSeam, TellsAWholeNumberOfPeriodsFromACutOrAKink)
{
    const auto wave = [](double periods, bool folded) {
        // With 220 periods in 22050 samples a period is about 100 samples long, so neighbouring
        // samples lie close together and a jump at the seam stands out.
        std::vector<double> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double value = std::sin(2.0 * std::numbers::pi * periods * i / samples.size());
            samples[i] = 0.5 * (folded ? std::fabs(value) : value);
        }
        return samples;
    };
    // The seam falls on a rising zero crossing, where a sine is steepest, yet its step is only
    // about 1.01 times the 90th percentile. With 220.25 periods the wave ends near 0.5 and
    // restarts at 0, about 16 times the usual step.
    const soundtest::SeamScore whole = soundtest::ScoreLoopSeam(wave(220.0, false));
    EXPECT_LT(whole.step, 1.5);
    EXPECT_LT(whole.kink, 1.5);
    // Cut a quarter of the way through a period: the value jumps.
    EXPECT_GT(soundtest::ScoreLoopSeam(wave(220.25, false)).step, 1.5);
    // Continuous in value, but the slope turns over at the seam.
    const soundtest::SeamScore folded = soundtest::ScoreLoopSeam(wave(0.5, true));
    // Half a period folded is a single arch that ends one ordinary step above 0, so only the kink
    // can reveal the seam: the slope goes from falling to rising at once.
    EXPECT_LT(folded.step, 1.5);
    EXPECT_GT(folded.kink, 1.5);
}

TEST(SoundTable, TheGamesLoaderTakesEveryFileAndPlaysItAudibly)
{
    auto owned = std::make_unique<ManualAudioDevice>();
    // Kept because the manager takes over the device in the next line; the pointer is good only
    // while the manager keeps the device alive.
    ManualAudioDevice* device = owned.get();
    KeAudioManager audio(false, "", std::move(owned));
    for (const std::string& path : AllFiles()) {
        SCOPED_TRACE(path);
        audio.LoadWav(path, path, 1.0f);
        const KeVoiceHandle voice = audio.PlaySingle(path, {.volume = 1.0f});
        ASSERT_TRUE(audio.IsPlaying(voice));
        int16_t peak = 0;
        // The peak is taken over four buffers, so a sound that starts softly has time to rise.
        for (int buffer = 0; buffer < 4; ++buffer) {
            for (const int16_t sample : device->Pump()) {
                peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(sample)));
            }
        }
        audio.StopAll();
        // One more buffer is pumped and thrown away after the stop, so that whatever it holds is
        // not counted towards the next file's peak.
        device->Pump();
        // About 1.5 percent of full scale.
        EXPECT_GT(peak, 500);
    }
}
