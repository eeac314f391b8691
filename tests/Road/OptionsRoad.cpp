// The player's choices kept over a restart: Dutch chosen on the options
// screen and saved, the game closed and started again; the character chosen
// and saved, the game closed and started again.
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace road {
namespace {
// The options screen's Dutch flag, the first of the row, and its SAVE;
// character select's SAVE, at the same place.
constexpr int32_t kDutchFlagX = 200;
constexpr int32_t kFlagsY = 150;
constexpr int32_t kSaveX = 425;
constexpr int32_t kSaveY = 598;

// A plain file of the user folder, whole; "" when there is none.
std::string TextOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// From the splash after a start to the main menu, in Dutch.
bool ToTheDutchMainMenu(RoadPlayer& player)
{
    if (!player.WaitForScreen(screens::kSplashDutch)) {
        return false;
    }
    player.Press("Return");
    return player.WaitForScreen(screens::kMainMenuDutch);
}
} // namespace

TEST(OptionsRoad, DutchSavedAndTheChosenCharacterAreKeptOverARestart)
{
    RoadPlayer player("Options");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    player.Click(steps::kMenuX, steps::kOptionsY);
    ASSERT_TRUE(player.WaitForScreen(screens::kOptions));
    player.Click(kDutchFlagX, kFlagsY);
    player.Shot("DutchChosen");
    player.Click(kSaveX, kSaveY);
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenuDutch));
    const std::filesystem::path options = player.UserFolder() / "options.dat";
    EXPECT_EQ(FirstLine(TextOf(options)), "Dutch");

    ASSERT_TRUE(player.RestartGame());
    ASSERT_TRUE(ToTheDutchMainMenu(player));
    EXPECT_EQ(FirstLine(TextOf(options)), "Dutch");

    // A fresh profile plays the first character, and the game loads no other.
    const std::filesystem::path profile = player.UserFolder() / "profile.dat";
    EXPECT_FALSE(std::filesystem::exists(profile));
    player.Click(steps::kMenuX, steps::kCharacterY);
    ASSERT_TRUE(player.WaitForScreen(screens::kCharacterSelectDutch));
    ASSERT_TRUE(player.WaitForScreen(screens::kOnlyCharacterChosen));
    player.Press("Right");
    EXPECT_TRUE(player.WaitForScreen(screens::kOnlyCharacterChosen, 0)) << "the choice left the only character";
    player.Click(kSaveX, kSaveY);
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenuDutch));
    EXPECT_EQ(TextOf(profile), "0");

    ASSERT_TRUE(player.RestartGame());
    ASSERT_TRUE(ToTheDutchMainMenu(player));
    player.Click(steps::kMenuX, steps::kCharacterY);
    ASSERT_TRUE(player.WaitForScreen(screens::kCharacterSelectDutch));
    EXPECT_TRUE(player.WaitForScreen(screens::kOnlyCharacterChosen));
    EXPECT_EQ(TextOf(profile), "0");
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
