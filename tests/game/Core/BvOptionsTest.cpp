/*
 * Writes and reads the options file in the test's user data folder and checks the values, the
 * exact bytes and what happens when the file is absent, short, huge or impossible to replace. Load
 * first puts the defaults in place and then takes eight values from the file, one per line, with
 * user name and password scrambled. Other options live in memory alone. The fixture removes the
 * file before and after each test, so each starts without one.
 */
#include "Core/BvOptions.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
// In the order of the lines in the file, which lets a test compare the result of SavedValues with
// the lines it wrote.
const std::vector<std::string> kSavedKeys = {
    "Language", "Fullscreen", "Music", "Username", "Password", "3DGraphics", "AnimatedMenuBackground", "AutoUpdates",
};

class BvOptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(testenv::UserDataFolder());
        // Removes a folder of that name too, which one of the tests puts in the place of the file.
        fs::remove_all(File());
    }

    void TearDown() override { SetUp(); }

    static fs::path File() { return testenv::UserDataFolder() / "options.dat"; }

    static std::vector<std::string> SavedValues(BvOptions& options)
    {
        std::vector<std::string> values;
        for (const std::string& key : kSavedKeys) {
            values.push_back(options.Get(key));
        }
        return values;
    }
};
} // namespace

TEST_F(BvOptionsTest, WithoutAFileTheDefaultsStand)
{
    BvOptions options;
    // Set before Load, to show that loading puts the default "1" back over a value already there.
    options.Set("HUD", "0");
    options.Load();
    const std::pair<const char*, const char*> defaults[] = {
        {"Language", "English"},
        {"Fullscreen", "0"},
        {"Music", "1"},
        {"Username", ""},
        {"Password", ""},
        {"FPS", "0"},
        {"VSYNC", "1"},
        {"HUD", "1"},
        {"UI", "1"},
        {"3DGraphics", "1"},
        {"AnimatedMenuBackground", "1"},
        {"AutoUpdates", "1"},
        {"ShadowsEnabled", ""},
        {"NeverSet", ""},
    };
    for (const auto& [key, value] : defaults) {
        EXPECT_EQ(options.Get(key), value) << key;
    }
    // Loading does not create the file.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(BvOptionsTest, SaveAndLoadGiveBackTheEightValuesAndOnlyThem)
{
    // Every value differs from its default, so none can come back right without having been read
    // from the file. The user name holds Latin-1 bytes, which must survive the scrambling.
    const std::vector<std::string> values = {
        "Norwegian", "1", "0", "\xc5se \xd8vre", "p@ss w0rd! ~{}", "0", "0", "0",
    };
    BvOptions saved;
    saved.Load();
    for (size_t i = 0; i < kSavedKeys.size(); ++i) {
        saved.Set(kSavedKeys[i], values[i]);
    }
    saved.Set("HUD", "0");
    saved.Save();

    BvOptions loaded;
    loaded.Load();
    EXPECT_EQ(SavedValues(loaded), values);
    // Not among the saved keys, so the "0" set above is lost and the default returns.
    EXPECT_EQ(loaded.Get("HUD"), "1");
    // Not saved either: once a file is read, it is "1" if 3DGraphics is "1" and "0" otherwise.
    EXPECT_EQ(loaded.Get("ShadowsEnabled"), "0");

    const std::string file = testenv::ReadTextFile(File());
    // Eight lines with seven line ends, as none follows the last value.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 7);
    EXPECT_EQ(file.find('\r'), std::string::npos);
    EXPECT_EQ(file.substr(0, 12), "Norwegian\n1\n");
    EXPECT_EQ(file.substr(file.size() - 6), "\n0\n0\n0");
    // Neither the password nor the user name may stand in the file as plain text.
    EXPECT_EQ(file.find("p@ss"), std::string::npos);
    EXPECT_EQ(file.find("se \xd8"), std::string::npos);
    EXPECT_TRUE(testenv::TemporariesIn(testenv::UserDataFolder()).empty());

    struct stat info {};
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(BvOptionsTest, ReadsHandWrittenFiles)
{
    // The values are in the order of kSavedKeys; shadows is the value expected for ShadowsEnabled,
    // which has no line of its own.
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::string> values;
        const char* shadows;
    };
    // "jClQpjp7dhnk" and "siqZjplq39" are level-4 scrambles of "Blinkvale" and
    // "hunter2"; "0" descrambles to "/".
    const Case cases[] = {
        {"LF",
         "French\n1\n0\njClQpjp7dhnk\nsiqZjplq39\n1\n0\n1",
         {"French", "1", "0", "Blinkvale", "hunter2", "1", "0", "1"},
         "1"},
        {"CR LF",
         "French\r\n1\r\n0\r\njClQpjp7dhnk\r\nsiqZjplq39\r\n1\r\n0\r\n1\r\n",
         {"French", "1", "0", "Blinkvale", "hunter2", "1", "0", "1"},
         "1"},
        {"extra lines", "Dutch\n0\n1\n\n\n0\n1\n0\nmore\nlines", {"Dutch", "0", "1", "", "", "0", "1", "0"}, "0"},
        {"three lines, no line end", "English\n1\n0", {"English", "1", "0", "/", "/", "0", "0", "0"}, "0"},
        {"three lines and a line end", "English\n1\n0\n", {"English", "1", "0", "", "", "", "", ""}, "0"},
        {"empty", "", {"", "", "", "", "", "", "", ""}, "0"},
    };
    // The two files of three lines differ by their last byte. Without a line end, the last line
    // read, "0", stands for all the missing ones, and as a user name it descrambles to "/". With a
    // line end, one more read gives an empty line, and the missing values are empty.
    for (const Case& c : cases) {
        testenv::WriteTextFile(File(), c.contents);
        BvOptions options;
        options.Load();
        EXPECT_EQ(SavedValues(options), c.values) << c.name;
        EXPECT_EQ(options.Get("ShadowsEnabled"), c.shadows) << c.name;
        EXPECT_EQ(options.Get("FPS"), "0") << c.name;
    }
}

TEST_F(BvOptionsTest, AFileFarLargerThanEightLinesGivesTheDefaultsAndIsKeptBesideByTheNextSave)
{
    // A gigabyte without a line end, which would be read into memory whole.
    testenv::WriteSparseFile(File(), "Dutch", uint64_t{1} << 30);
    // The peak never falls, so the growth after Load shows the most memory it held at once: under
    // 64 MiB for a file of 1 GiB.
    const uint64_t peak = testenv::PeakResidentBytes();
    BvOptions options;
    testing::internal::CaptureStdout();
    options.Load();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Not read: " + File().string() + " holds more than 65536 bytes.\n");
    EXPECT_LT(testenv::PeakResidentBytes() - peak, uint64_t{64} << 20);
    EXPECT_EQ(options.Get("Language"), "English");
    // Empty as in the case without a file, because no line was taken from this one.
    EXPECT_EQ(options.Get("ShadowsEnabled"), "");

    testing::internal::CaptureStdout();
    options.Save();
    testing::internal::GetCapturedStdout();
    // Save moved the file it could not read aside, whole, before writing a new one under the old
    // name.
    EXPECT_EQ(fs::file_size(File().string() + ".unreadable"), uint64_t{1} << 30);
    options.Load();
    EXPECT_EQ(SavedValues(options)[0], "English");
    // The fixture removes just the options file, so this copy has to go here.
    fs::remove(File().string() + ".unreadable");
}

// The player is told by the caller, in the game's own notice: no window of
// the system's opens.
TEST_F(BvOptionsTest, AFailedSaveLogsAndChangesNothing)
{
    testenv::WriteTextFile(File(), "Dutch\n0\n1\n\n\n1\n1\n1");
    BvOptions options;
    options.Load();
    options.Set("Language", "French");
    // Nothing can be renamed over a folder that holds a file.
    fs::remove(File());
    testenv::WriteTextFile(File() / "kept", "kept");

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(options.Save());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "Could not save options.\n");
    // The choice stays in memory although it did not reach the disk.
    EXPECT_EQ(options.Get("Language"), "French");
    EXPECT_EQ(testenv::ReadTextFile(File() / "kept"), "kept");
    // The temporary file written before the failed rename is gone as well.
    EXPECT_TRUE(testenv::TemporariesIn(testenv::UserDataFolder()).empty());
}

TEST_F(BvOptionsTest, EachFlagAndTextIsItsOwnKeyOfTheFile)
{
    using Flag = BvOptions::Flag;
    const std::pair<Flag, const char*> flags[] = {
        {Flag::Fullscreen, "Fullscreen"},
        {Flag::Music, "Music"},
        {Flag::ShowFps, "FPS"},
        {Flag::Vsync, "VSYNC"},
        {Flag::ShowHud, "HUD"},
        {Flag::ShowUi, "UI"},
        {Flag::ThreeD, "3DGraphics"},
        {Flag::Shadows, "ShadowsEnabled"},
        {Flag::AnimatedBackground, "AnimatedMenuBackground"},
        {Flag::AutoUpdates, "AutoUpdates"},
    };
    for (const auto& [flag, key] : flags) {
        BvOptions options;
        // Nothing has been loaded, so there are no defaults yet and a flag without a value is off.
        EXPECT_FALSE(options.IsOn(flag)) << key << " never set";
        options.SetOn(flag, true);
        EXPECT_EQ(options.Get(key), "1") << key;
        options.Toggle(flag);
        EXPECT_EQ(options.Get(key), "0") << key;
        options.Set(key, "yes");
        EXPECT_FALSE(options.IsOn(flag)) << key << " is on only as \"1\"";
        // "yes" counts as off, so toggling turns the flag on and replaces the text by "1".
        options.Toggle(flag);
        EXPECT_TRUE(options.IsOn(flag)) << key;
    }
    BvOptions options;
    options.SetLanguage("Dutch");
    options.SetUsername("ann");
    options.SetPassword("pw");
    EXPECT_EQ(options.Get("Language"), "Dutch");
    EXPECT_EQ(options.Get("Username"), "ann");
    EXPECT_EQ(options.Get("Password"), "pw");
    EXPECT_EQ(options.Language(), "Dutch");
}
