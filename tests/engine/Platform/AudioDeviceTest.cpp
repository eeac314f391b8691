/*
 * Opens the system's audio device and checks that its callback gets whole buffers until Stop()
 * returns. The callback may run on a thread of its own, so it counts in atomics that the test
 * reads.
 */
#include "Platform/AudioDevice.h"

#include "engine/Threads/BoundedWait.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(AudioDevice, TheDummyDriverOpensAndAsksForWholeBuffersUntilStopped)
{
    std::unique_ptr<platform::AudioDevice> device = platform::CreateSystemAudioDevice();
    std::atomic<int> calls{0};
    std::atomic<int> otherSizes{0};
    std::string error;
    ASSERT_TRUE(device->Start(
        [&](int16_t* samples, int frames) {
            if (frames != platform::kAudioBufferFrames) {
                ++otherSizes;
            }
            samples[2 * frames - 1] = 0; // the whole stereo buffer is writable
            ++calls;
        },
        error))
        << error;
    EXPECT_TRUE(boundedwait::BecomesTrue(boundedwait::kHang, [&] { return calls.load() >= 3; }));
    device->Stop();
    const int afterStop = calls.load();
    // A callback that outlived Stop() gets the chance to raise the count before it is compared.
    boundedwait::LetOthersRun();
    EXPECT_EQ(calls.load(), afterStop);
    EXPECT_EQ(otherSizes.load(), 0);
}
