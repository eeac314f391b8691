/*
 * Plays generated WAV files through KeAudioManager and checks voice handles, volumes, sound
 * lifetime and error exits. In the fixture tests mixing happens only when Pump is called, and each
 * call returns the next buffer of 1024 stereo frames, so a test can look at a voice between a
 * request and the mix that carries it out. Stop and StopAll detach handles at once, while
 * StopByName leaves them valid until the next mix. The last two tests open the system device
 * instead.
 */
#include "Audio/KeAudioManager.h"

#include "engine/Audio/AudioTestFixture.h"
#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class KeAudioManagerTest : public AudioTestFixture {
protected:
    // 3000 frames outlast two buffers of 1024, so an unlooped voice is still playing after two
    // pumps. Each sample tells its frame: left is 1000 + 2k.
    void LoadRamp(const std::string& name) { Load(name, TestWav::Stereo(3000, RampLeft, RampRight)); }
};

int16_t Left(const std::vector<int16_t>& buffer, int frame)
{
    // Samples alternate left and right, so the left one of frame 3 is element 6.
    return buffer[2 * frame];
}

} // namespace

TEST_F(KeAudioManagerTest, StopDetachesTheHandleAtOnce)
{
    LoadRamp("Jump");
    const KeVoiceHandle voice = Play("Jump");
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(m_audio->Stop(voice));
    EXPECT_FALSE(m_audio->IsPlaying(voice));
    // The voice may still wait for the mixer, but its handle no longer finds it, so a second stop
    // reports false.
    EXPECT_FALSE(m_audio->Stop(voice));
    Pump(); // the mixer deletes it
    EXPECT_FALSE(m_audio->Stop(voice));
    EXPECT_FALSE(m_audio->SetPaused(voice, true));
    EXPECT_FALSE(m_audio->SetSpeed(voice, 1.5f));
}

TEST_F(KeAudioManagerTest, StopAllDetachesEveryVoice)
{
    LoadRamp("Jump");
    LoadRamp("Music");
    const KeVoiceHandle jump = Play("Jump");
    const KeVoiceHandle music = Play("Music", true);
    m_audio->StopAll();
    EXPECT_FALSE(m_audio->IsPlaying(jump));
    EXPECT_FALSE(m_audio->IsPlaying(music));
    Pump();
    // The count of stopped voices is 0 because the mix has already removed them.
    EXPECT_EQ(m_audio->StopByName("Music"), 0);
}

TEST_F(KeAudioManagerTest, StopByNameKeepsHandlesUntilTheNextMix)
{
    LoadRamp("Click");
    LoadRamp("Music");
    const KeVoiceHandle first = Play("Click");
    const KeVoiceHandle second = Play("Click");
    const KeVoiceHandle music = Play("Music", true);
    // The result counts both Click voices and leaves Music out.
    EXPECT_EQ(m_audio->StopByName("Click"), 2);
    EXPECT_TRUE(m_audio->IsPlaying(first));
    EXPECT_TRUE(m_audio->IsPlaying(second));
    Pump();
    EXPECT_FALSE(m_audio->IsPlaying(first));
    EXPECT_FALSE(m_audio->IsPlaying(second));
    EXPECT_TRUE(m_audio->IsPlaying(music));
}

TEST_F(KeAudioManagerTest, PlaySingleCutsTheEarlierVoiceOfItsName)
{
    LoadRamp("Select");
    const KeVoiceHandle old = m_audio->PlaySingle("Select", {});
    // Mixes the old voice once, so that it is really playing when the next call cuts it.
    Pump();
    const KeVoiceHandle fresh = m_audio->PlaySingle("Select", {});
    EXPECT_NE(old, fresh);
    Pump();
    EXPECT_FALSE(m_audio->IsPlaying(old));
    EXPECT_TRUE(m_audio->IsPlaying(fresh));
    // Frame 0 of the fresh voice's second buffer is frame 1024 of the sound, 1000 + 2 * 1024 =
    // 3048. An old voice still sounding would add to that.
    EXPECT_EQ(Left(Pump(), 0), RampLeft(1024)); // only the fresh voice, in its second buffer
}

TEST_F(KeAudioManagerTest, HandleZeroFindsNothing)
{
    LoadRamp("Jump");
    // With a voice playing, handle 0 fails for its own sake and not because there is nothing to
    // find.
    Play("Jump");
    float speed = 7.0f;
    EXPECT_FALSE(m_audio->IsPlaying(0));
    EXPECT_FALSE(m_audio->Stop(0));
    EXPECT_FALSE(m_audio->SetPaused(0, true));
    EXPECT_FALSE(m_audio->SetSpeed(0, 1.0f));
    EXPECT_FALSE(m_audio->GetSpeed(0, speed));
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(speed, 7.0f);
}

TEST_F(KeAudioManagerTest, TheSpeedOfAPlayingVoiceReadsBack)
{
    LoadRamp("Music");
    const KeVoiceHandle music = Play("Music", true);
    float speed = 0.0f;
    ASSERT_TRUE(m_audio->GetSpeed(music, speed));
    EXPECT_EQ(speed, 1.0f);
    ASSERT_TRUE(m_audio->SetSpeed(music, 1.25f));
    ASSERT_TRUE(m_audio->GetSpeed(music, speed));
    EXPECT_EQ(speed, 1.25f);
    const KeVoiceHandle backwards = m_audio->Play("Music", {.loop = true, .speed = -2.0f});
    ASSERT_TRUE(m_audio->GetSpeed(backwards, speed));
    // A negative speed is held at 0, not played in reverse.
    EXPECT_EQ(speed, 0.0f);
}

TEST_F(KeAudioManagerTest, TheDefaultVolumeIsClampedAndTheVolumeArgumentIgnored)
{
    // Load volumes are held between 0 and 1: samples of 1000 come out as 1000 for 1.5, as 0 for
    // -0.5 and as 500 for 0.5. If the 0.1 passed to Play counted, the first would be 100.
    Load("Loud", TestWav::Mono(2048, [](int) { return int16_t(1000); }), 1.5f);
    Load("Muted", TestWav::Mono(2048, [](int) { return int16_t(1000); }), -0.5f);
    Load("Half", TestWav::Mono(2048, [](int) { return int16_t(1000); }), 0.5f);
    const KeVoiceHandle loud = m_audio->Play("Loud", {.volume = 0.1f});
    EXPECT_EQ(Left(Pump(), 0), 1000);
    m_audio->Stop(loud);
    // Lets the mixer drop the stopped voice, so the next buffer holds one sound only.
    Pump();
    const KeVoiceHandle muted = Play("Muted");
    EXPECT_EQ(Left(Pump(), 0), 0);
    m_audio->Stop(muted);
    Pump();
    m_audio->Play("Half", {.volume = 2.0f});
    EXPECT_EQ(Left(Pump(), 0), 500);
}

TEST_F(KeAudioManagerTest, AReplacedSoundStaysValidForTheVoicesStillPlayingIt)
{
    // Large enough that freeing it would hand its pages back to the system.
    Load("Music", TestWav::Stereo(
                      60000, [](int k) { return int16_t(k % 3000); }, [](int) { return int16_t(5); }));
    Play("Music", true);
    Pump();
    // Loading under the same name replaces the sound for later plays only. The looping voice is in
    // its second buffer, so frame 3 must read 1027 from the old samples and not 7000.
    Load("Music", TestWav::Mono(2048, [](int) { return int16_t(7000); }));
    EXPECT_EQ(Left(Pump(), 3), 1024 + 3); // the old voice plays on from its own sound
    m_audio->StopAll();
    Pump();
    Play("Music");
    EXPECT_EQ(Left(Pump(), 0), 7000);
}

TEST_F(KeAudioManagerTest, DebugLoadingPrintsOneLinePerFile)
{
    // The first argument turns on the loading messages; the fixture's own manager is made without
    // them.
    KeAudioManager audio(true, "", std::make_unique<ManualAudioDevice>());
    TestWav::Mono(4, [](int) { return int16_t(0); }).Write(PathOf("mono"));
    TestWav::Stereo(
        4, [](int) { return int16_t(0); }, [](int) { return int16_t(0); })
        .Write(PathOf("stereo"));
    testing::internal::CaptureStdout();
    audio.LoadWav("Mono", PathOf("mono"), 0.8f);
    audio.LoadWav("Stereo", PathOf("stereo"), 0.8f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading WAV file \"" + PathOf("mono") +
                                                          "\".. Converted to 2 channels. Loaded.\n"
                                                          "Loading WAV file \"" +
                                                          PathOf("stereo") + "\".. Loaded.\n");
}

TEST_F(KeAudioManagerTest, MissingMalformedAndUnloadedSoundsEndTheProgram)
{
    // The second argument is a suffix that the loading errors add to their text. Each EXPECT_EXIT
    // runs its statement in a child process, so this manager survives in the parent for the next
    // check.
    m_audio = std::make_unique<KeAudioManager>(false, " [suffix]", std::make_unique<ManualAudioDevice>());
    TestWav notWave = TestWav::Mono(4, [](int) { return int16_t(0); });
    notWave.waveTag = "AVI ";
    notWave.Write(PathOf("notwave"));
    TestWav eightBit = TestWav::Mono(4, [](int) { return int16_t(0); });
    eightBit.bitsPerSample = 8;
    eightBit.Write(PathOf("eightbit"));

    EXPECT_EXIT(m_audio->LoadWav("A", PathOf("absent"), 1.0f), testing::ExitedWithCode(1),
                "Error: Audio file not found: Failed to open audio file: '.*absent.wav'\\. \\[suffix\\]");
    EXPECT_EXIT(m_audio->LoadWav("A", PathOf("notwave"), 1.0f), testing::ExitedWithCode(1),
                "Error: Audio file invalid: Could not load audio file: '.*notwave.wav'\\. "
                "The file is not a valid wave file\\. \\[suffix\\]");
    EXPECT_EXIT(m_audio->LoadWav("A", PathOf("eightbit"), 1.0f), testing::ExitedWithCode(1),
                "Error: Audio file invalid: Could not load audio file: '.*eightbit.wav'\\. Invalid format\\. "
                "\\[suffix\\]");
    // Here the newline follows "loaded" directly, so this message carries no suffix.
    EXPECT_EXIT(Play("Nope"), testing::ExitedWithCode(1),
                "Error: Audio file not loaded: Failed to play audio: 'Nope'\\. The file was not loaded\n");
}

TEST(KeAudioManagerDevice, TheSystemDeviceMixesUnderTheDummyDriver)
{
    testenv::ScopedFolder folder("audio-device");
    const std::string path = (folder.Path() / "short.wav").string();
    TestWav::Mono(100, [](int) { return int16_t(1000); }).Write(path);
    KeAudioManager audio(false, "");
    audio.LoadWav("Short", path, 1.0f);
    const KeVoiceHandle voice = audio.Play("Short", {});
    // Nothing is pumped here: the 100 frames run out only if the device asks for buffers by
    // itself, so the test waits with a time limit.
    EXPECT_TRUE(boundedwait::BecomesTrue(boundedwait::kHang, [&] { return !audio.IsPlaying(voice); }));
}

TEST(KeAudioManagerDevice, ADeviceThatCannotOpenEndsTheProgram)
{
    // The variable is set inside the statement, so it changes only the child process and later
    // tests keep the dummy driver.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            KeAudioManager audio(false, " [suffix]");
        },
        testing::ExitedWithCode(1), "Error: Failed to start Audio Manager: .*\\. \\[suffix\\]");
}
