/*
 * Checks reading and writing of the chosen skin number against a real profile.dat in the test user
 * folder. The fixture swaps the global character tables for small ones, so the counts set there
 * decide which numbers LoadSkin accepts for a block size. The load test writes raw text and
 * expects the number or 0; the save test compares the raw bytes, then reads them back.
 */
#include "Gameplay/BvProfile.h"

#include "Core/BvCharacterTables.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {
// Three characters of block size 64 in the tables (no pictures behind them).
class ProfileTest : public testing::Test {
protected:
    ProfileTest() : m_images(std::move(PlayerImageTable)), m_textures(std::move(PlayerTextureTable))
    {
        PlayerImageTable = {{64, {nullptr, nullptr, nullptr}}, {32, {nullptr}}};
        PlayerTextureTable = {{64, {nullptr, nullptr, nullptr}}};
        fs::create_directories(testenv::UserDataFolder());
        fs::remove(Profile());
    }
    ~ProfileTest() override
    {
        // The tables are global, so they must go back before another test in the same process
        // reads them.
        PlayerImageTable = std::move(m_images);
        PlayerTextureTable = std::move(m_textures);
        fs::remove(Profile());
    }

    static fs::path Profile() { return testenv::UserDataFolder() / "profile.dat"; }

private:
    BvImageTable m_images;
    BvTextureTable m_textures;
};
} // namespace

TEST_F(ProfileTest, ReadsASkinOnlyWhenItNamesALoadedCharacter)
{
    EXPECT_EQ(BvProfile::LoadSkin(64), 0);
    // Blanks or a plus sign may lead, and text after the number is ignored. Three characters make
    // 0 to 2 valid, so 3 gives 0. Cut to 32 bits, -4294967295 would be 1, so its 0 shows that the
    // value is not wrapped.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"2abc", 2}, {"2\n7", 2}, {" 1", 1}, {"3", 0},           {"-1", 0},
        {"", 0},     {"x2", 0},   {"+2", 2}, {"99999999999", 0}, {"-4294967295", 0},
    };
    for (const auto& [contents, skin] : cases) {
        testenv::WriteTextFile(Profile(), contents);
        EXPECT_EQ(BvProfile::LoadSkin(64), skin) << contents;
    }
    // Block size 32 has one character only.
    testenv::WriteTextFile(Profile(), "2");
    EXPECT_EQ(BvProfile::LoadSkin(32), 0);
    testenv::WriteTextFile(Profile(), "0");
    EXPECT_EQ(BvProfile::LoadSkin(16), 0);
}

TEST_F(ProfileTest, WritesTheSkinAloneAndReadsItBack)
{
    ASSERT_TRUE(BvProfile::SaveSkin(0));
    EXPECT_EQ(testenv::ReadTextFile(Profile()), "0");
    ASSERT_TRUE(BvProfile::SaveSkin(2));
    EXPECT_EQ(testenv::ReadTextFile(Profile()), "2");
    EXPECT_EQ(BvProfile::LoadSkin(64), 2);
    EXPECT_FALSE(fs::exists(Profile().string() + ".tmp"));

    // More than a profile can be: the default character, and the file kept
    // beside when the next choice replaces it.
    testenv::WriteSparseFile(Profile(), "2", 5000);
    testing::internal::CaptureStdout();
    EXPECT_EQ(BvProfile::LoadSkin(64), 0);
    ASSERT_TRUE(BvProfile::SaveSkin(1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testenv::ReadTextFile(Profile()), "1");
    EXPECT_EQ(fs::file_size(Profile().string() + ".unreadable"), 5000u);
    fs::remove(Profile().string() + ".unreadable");
}
