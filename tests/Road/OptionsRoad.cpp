// The player's choices kept over a restart: Dutch chosen on the options
// screen and saved, the game closed and started again; the character saved
// (and not by Back), and a stored character the game lacks read at the next
// start as the one it ships; a save that keeps the browser's tour, and one
// that fails, told in the game's own notice.
#include "Road/RoadPicture.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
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
// Two looks of the whole window this far apart differ while the game draws
// its falling blocks.
constexpr int kLooksApartMs = 1000;
constexpr int32_t kTolerance = 8;
// The game ships one character, of index 0.
constexpr char kUnshippedCharacter[] = "7";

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

void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// From the Dutch main menu to character select, its only character chosen.
bool ToTheCharacters(RoadPlayer& player)
{
    player.Click(steps::kMenuX, steps::kCharacterY);
    return player.WaitForScreen(screens::kCharacterSelectDutch) && player.WaitForScreen(screens::kOnlyCharacterChosen);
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

TEST(OptionsRoad, DutchAndTheCharacterAreSavedOnConfirmAndReadAtTheNextStart)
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

    // Back leaves no profile behind; SAVE writes the choice.
    const std::filesystem::path profile = player.UserFolder() / "profile.dat";
    ASSERT_TRUE(ToTheCharacters(player));
    player.Press("Right");
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenuDutch));
    EXPECT_FALSE(std::filesystem::exists(profile)) << "Back wrote the profile";
    ASSERT_TRUE(ToTheCharacters(player));
    player.Click(kSaveX, kSaveY);
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenuDutch));
    EXPECT_EQ(TextOf(profile), "0");

    // The next start reads a profile naming a character the game does not
    // ship as the first character: it is the one chosen, and saved as such.
    ASSERT_EQ(player.Game().Stop(), 0);
    WriteText(profile, kUnshippedCharacter);
    ASSERT_TRUE(player.StartGame());
    ASSERT_TRUE(ToTheDutchMainMenu(player));
    ASSERT_TRUE(ToTheCharacters(player));
    EXPECT_TRUE(player.WaitForScreen(screens::kOnlyCharacterChosen));
    EXPECT_EQ(TextOf(profile), kUnshippedCharacter) << "only a confirm writes the profile";
    player.Click(kSaveX, kSaveY);
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenuDutch));
    EXPECT_EQ(TextOf(profile), "0");
    EXPECT_EQ(player.Game().Stop(), 0);
}

// A save makes the front end anew: the browser still shows the tour it
// showed, by its number and its arrows.
TEST(OptionsRoad, ASaveKeepsTheTourTheBrowserShowed)
{
    RoadPlayer player("OptionsKeepTour");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    player.Press("Up");
    player.Press("Right");
    ASSERT_TRUE(player.WaitForScreen(screens::kDeepForestBanner));
    ASSERT_TRUE(player.WaitForScreen(screens::kSecondTourNumber));
    ASSERT_TRUE(player.WaitForScreen(screens::kLeftTourArrow));
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
    player.Click(steps::kMenuX, steps::kOptionsY);
    ASSERT_TRUE(player.WaitForScreen(screens::kOptions));
    player.Click(kSaveX, kSaveY);
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
    player.Click(steps::kMenuX, steps::kPlayY);
    ASSERT_TRUE(player.WaitForScreen(screens::kBrowser));
    EXPECT_TRUE(player.WaitForScreen(screens::kDeepForestBanner)) << "the banner does not read DEEP FOREST";
    EXPECT_TRUE(player.WaitForScreen(screens::kSecondTourNumber)) << "the banner does not number it 2.";
    EXPECT_TRUE(player.WaitForScreen(screens::kLeftTourArrow)) << "no left arrow leads to the first tour";
    EXPECT_EQ(player.Game().Stop(), 0);
}

// The game's own notice, over a game that keeps drawing; Return closes it,
// and a quit signal ends the game cleanly, the notice open or closed.
TEST(OptionsRoad, ASaveThatFailsIsToldInTheGamesNoticeAndTheGameRunsOn)
{
    RoadPlayer player("OptionsNotSaved");
    const std::filesystem::path options = player.UserFolder() / "options.dat";
    for (const bool closeIt : {true, false}) {
        SCOPED_TRACE(closeIt ? "closed" : "left open");
        if (!closeIt) {
            std::filesystem::remove_all(options);
            ASSERT_TRUE(player.StartGame());
            ASSERT_TRUE(player.WaitForScreen(screens::kSplash));
            player.Press("Return");
            ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
        } else {
            ASSERT_TRUE(steps::ToTheMainMenu(player));
        }
        // Nothing can be renamed over a folder that holds a file. Made once the
        // game runs, as it would be read at the start as a file to keep aside.
        std::filesystem::create_directories(options);
        WriteText(options / "kept", "kept");
        player.Click(steps::kMenuX, steps::kOptionsY);
        ASSERT_TRUE(player.WaitForScreen(screens::kOptions));
        player.Click(kSaveX, kSaveY);
        ASSERT_TRUE(player.WaitForScreen(screens::kOptionsNotSaved));
        const RoadPicture first = player.Look();
        RoadPlayer::Wait(kLooksApartMs);
        EXPECT_LT(player.Look().ShareAlike(first, kTolerance), 1.0) << "the game stopped drawing behind the notice";
        if (closeIt) {
            player.Press("Return");
            EXPECT_TRUE(player.LooksUntil([](const RoadPicture& picture) {
                return !RoadPlayer::Shows(picture, screens::kOptionsNotSaved);
            })) << "Return did not close the notice";
            EXPECT_TRUE(player.WaitForScreen(screens::kMainMenu));
        }
        EXPECT_EQ(TextOf(options / "kept"), "kept");
        EXPECT_EQ(player.Game().Stop(), 0);
    }
}

} // namespace road
