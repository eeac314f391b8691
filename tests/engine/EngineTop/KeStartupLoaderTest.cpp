/*
 * Checks that what KeStartupLoader reads ahead comes out just as a direct load would give it. The
 * fixture fills a folder, a test starts the loader on it, and the results are taken with
 * TakePicture and TakeSound or loaded through KeImage and KeAudioManager. The loader is reached
 * through static calls and outlives a single test, so the fixture's destructor finishes it each
 * time.
 */
#include "EngineTop/KeStartupLoader.h"

#include "Audio/KeAudioManager.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "engine/Audio/ManualAudioDevice.h"
#include "engine/Audio/TestWav.h"
#include "engine/Screen/Surface/PngFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A data folder of two good pictures (one in a subfolder), a broken one, a
// mono sound and a file of another kind.
class KeStartupLoaderTest : public testing::Test {
protected:
    KeStartupLoaderTest()
    {
        // copy_file creates no directories, so both levels must exist before Place runs.
        std::filesystem::create_directories(m_folder.Path() / "Pictures" / "Sub");
        // One row of three RGB pixels: red, green, blue. Index 2 is the blue one, which the
        // KeImage check below expects as 0x000000FF.
        const pngfixture::Image image =
            pngfixture::Plain(PNG_COLOR_TYPE_RGB, 8, 3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255});
        Place(pngfixture::Write("loader.png", image), m_good);
        Place(pngfixture::Write("loader.png", image), m_nested);
        Place(pngfixture::WriteBytes("loader-broken.png", "not a picture"), m_broken);
        TestWav::Mono(
            64, [](int k) { return static_cast<int16_t>(100 * k); }, 22050)
            .Write(m_sound);
        Place(pngfixture::WriteBytes("loader.txt", "text"), m_other);
    }
    // Members are destroyed after this body, so the loader is finished while m_folder still
    // exists.
    ~KeStartupLoaderTest() override { KeStartupLoader::Finish(); }

    void Place(const std::filesystem::path& written, const std::string& at)
    {
        std::filesystem::copy_file(written, at, std::filesystem::copy_options::overwrite_existing);
    }

    // Stays first: the paths below are built from it in declaration order.
    testenv::ScopedFolder m_folder{"startup-loader"};
    const std::string m_root = m_folder.Path().string();
    const std::string m_good = m_root + "/Pictures/Good.png";
    const std::string m_nested = m_root + "/Pictures/Sub/Nested.png";
    const std::string m_broken = m_root + "/Broken.png";
    const std::string m_sound = m_root + "/Tone.wav";
    // Has .png inside its name but ends in .txt, so a match anywhere but at the end would take it
    // for a picture.
    const std::string m_other = m_root + "/Notes.png.txt";
};

} // namespace

TEST_F(KeStartupLoaderTest, HandsOutEachFileOnceAsItsLoaderWouldReadIt)
{
    KeStartupLoader::Start({m_root}, 2);
    // The broken file is handed out as well, with the status a direct Decode reports, rather than
    // as an empty optional.
    for (const std::string& path : {m_good, m_nested, m_broken}) {
        SCOPED_TRACE(path);
        const std::optional<KePNGDecoded> taken = KeStartupLoader::TakePicture(path);
        ASSERT_TRUE(taken.has_value());
        const KePNGDecoded direct = KePNGFile::Decode(path);
        EXPECT_EQ(taken->status, direct.status);
        EXPECT_EQ(taken->pixels, direct.pixels);
        EXPECT_EQ(taken->width, direct.width);
        EXPECT_FALSE(KeStartupLoader::TakePicture(path).has_value()); // given once
    }
    // Asking for the sound as a picture does not use it up: TakeSound still gets it below.
    EXPECT_FALSE(KeStartupLoader::TakePicture(m_sound).has_value()); // not as a picture
    EXPECT_FALSE(KeStartupLoader::TakePicture(m_other).has_value());
    const std::optional<KePreparedWav> sound = KeStartupLoader::TakeSound(m_sound);
    ASSERT_TRUE(sound.has_value());
    ASSERT_TRUE(sound->opened);
    EXPECT_EQ(sound->result, KeWavResult::Loaded);
    EXPECT_TRUE(sound->mono);
    EXPECT_EQ(sound->sound->samples, PrepareWav(m_sound).sound->samples);

    KeStartupLoader::Finish();
    EXPECT_FALSE(KeStartupLoader::TakeSound(m_sound).has_value());
}

TEST_F(KeStartupLoaderTest, LoadsThroughItLogAndHoldWhatTheyWouldWithoutIt)
{
    auto load = [this](KeAudioManager& audio) {
        testing::internal::CaptureStdout();
        audio.LoadWav("Tone", m_sound, 0.5f);
        const KeImage image(nullptr, 0, 0, nullptr, m_good);
        EXPECT_EQ(image.Pixels()[2], 0x000000FFu);
        return testing::internal::GetCapturedStdout();
    };
    KeAudioManager audio(true, "", std::make_unique<ManualAudioDevice>());
    // The reference run has to come before Start, while nothing has been read ahead.
    const std::string alone = load(audio);
    KeStartupLoader::Start({m_root}, 1);
    EXPECT_EQ(load(audio), alone);
    EXPECT_EQ(alone, "Loading WAV file \"" + m_sound + "\".. Converted to 2 channels. Loaded.\n");
}

TEST_F(KeStartupLoaderTest, ABrokenPictureHaltsWhereItIsLoaded)
{
    // The block runs in a child process, so the halt ends only that child, and the message is
    // matched against its stderr.
    EXPECT_EXIT(
        {
            KeStartupLoader::Start({m_root}, 2);
            const KeImage image(nullptr, 0, 0, nullptr, m_broken);
        },
        testing::ExitedWithCode(1), "Halt: Invalid Image Type");
}
