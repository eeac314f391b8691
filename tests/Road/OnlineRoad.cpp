// The online services as a new player meets them, against the project's test
// web service run as a program of its own: an account registered, logged out
// and logged in again with remember me, the fields filled after a restart; the
// shared levels of another player downloaded, one raced by PLAY, which saves
// it into the Downloads tour, another saved there and raced from there; one's
// own shared levels none before a first upload; levels of one's own uploaded,
// moved and deleted, the browser showing each change at once and the service
// holding the same; and the window taken away while another player's levels
// arrive, which ends the game as a quit does.
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"
#include "Road/RoadWebService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace road {
namespace {
const std::string kName = "newbie1";
const std::string kPassword = "secret9";
const std::string kEmail = "newbie1@example.org";
// A person's pace at the keys.
constexpr int kKeyMs = 100;

// The account screens' right button, and the fields' centres and top edges.
constexpr int32_t kRightButtonX = 520;
constexpr int32_t kFieldX = 400;
constexpr int32_t kLoginNameY = 297;
constexpr int32_t kLoginNameTop = 283;
constexpr int32_t kLoginPasswordY = 331;
constexpr int32_t kLoginPasswordTop = 317;
constexpr int32_t kRegisterNameY = 299;
constexpr int32_t kRegisterNameTop = 285;
// The middle of the login's REMEMBER ME box and of the registration's rules box.
constexpr int32_t kBoxX = 100;
constexpr int32_t kRememberBoxY = 375;
constexpr int32_t kAgreeBoxY = 385;
// The online menu's items.
constexpr int32_t kSharedLevelsY = 331;
constexpr int32_t kLogOutY = 517;
// The user list: its buttons, and its rows (a row's frame is drawn 3 pixels above its text).
constexpr int32_t kListButtonsY = 579;
constexpr int32_t kRefreshX = 320;
constexpr int32_t kMyLevelsX = 530;
constexpr int32_t kRowX = 400;
constexpr int32_t kFirstUserRowY = 157;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kRowFrameAbove = 10;
// The level browser: its four buttons, the next-level arrow, the preview and its focus frame.
constexpr int32_t kBrowserButtonsY = 599;
constexpr int32_t kThirdButtonX = 400;
constexpr int32_t kFourthButtonX = 560;
constexpr int32_t kNextArrowX = 510;
constexpr int32_t kArrowY = 320;
constexpr int32_t kPreviewX = 320;
constexpr int32_t kPreviewY = 200;
constexpr int32_t kPreviewFrameTop = 155;
// The popup's YES button.
constexpr int32_t kYesX = 375;
constexpr int32_t kYesY = 359;
constexpr int32_t kPopupButtonTop = 345;
// The highscores screen's MENU button.
constexpr int32_t kMenuButtonX = 110;
// The seeded levels are flat: held right, the racer runs to the Finish.
constexpr int kRaceLimitMs = 20000;
// The options file's lines of the remembered user name and password.
constexpr size_t kUserNameIndex = 3;
constexpr size_t kPasswordIndex = 4;

// A road with the web service of its own, which the game is pointed at.
struct OnlineRoad {
    explicit OnlineRoad(const std::string& road, const std::string& fault = "")
        : player(road), service(player.FrameFolder() / "server.log", fault)
    {
        service.ServeGame(player.Game());
    }

    RoadPlayer player;
    RoadWebService service;
};

// From the main menu through the login screen to the registration, the form
// filled and the rules accepted (and read first when asked), registered: the
// online menu shows the new player logged in.
testing::AssertionResult Register(RoadPlayer& player, bool readTheRules)
{
    player.Click(steps::kMenuX, steps::kOnlineY);
    if (!player.WaitForScreen(screens::kLogin) ||
        !steps::ClickButton(player, steps::kMiddleButtonX, steps::kAccountButtonsY) ||
        !player.WaitForScreen(screens::kRegister) ||
        !steps::ClickLit(player, kFieldX, kRegisterNameY, kRegisterNameTop)) {
        return testing::AssertionFailure() << "no registration form";
    }
    const testing::AssertionResult typed = steps::TypeInto(player, kName, screens::kRegisterNameTyped);
    if (!typed) {
        return typed;
    }
    player.Press("Return");
    if (const testing::AssertionResult password = steps::TypeInto(player, kPassword, screens::kRegisterPasswordTyped);
        !password) {
        return password;
    }
    player.Press("Return");
    if (const testing::AssertionResult email = steps::TypeInto(player, kEmail, screens::kRegisterEmailTyped); !email) {
        return email;
    }
    // A hand's click: the pointer comes to rest on the box before the button goes down.
    player.Click(kBoxX, kAgreeBoxY);
    if (!player.WaitForScreen(screens::kAgreeTicked)) {
        return testing::AssertionFailure() << "a click on the rules box did not tick it";
    }
    if (!player.WaitForScreen(screens::kRegistrationTyped)) {
        return testing::AssertionFailure() << "the form does not show what was typed";
    }
    if (readTheRules) {
        if (!steps::ClickButton(player, steps::kMiddleButtonX, steps::kAccountButtonsY) ||
            !player.WaitForScreen(screens::kRules) ||
            !steps::ClickButton(player, steps::kMiddleButtonX, steps::kAccountButtonsY) ||
            !player.WaitForScreen(screens::kRegister) || !player.WaitForScreen(screens::kRegistrationTyped)) {
            return testing::AssertionFailure() << "the rules were not shown, or their back lost the form";
        }
    }
    if (!steps::ClickButton(player, kRightButtonX, steps::kAccountButtonsY) ||
        !player.WaitForScreen(screens::kOnlineMenu)) {
        return testing::AssertionFailure() << "the registration did not lead to the online menu";
    }
    return player.WaitForScreen(screens::kLoggedInAsNewbie);
}

// Whether a file of the folder tree ends in ".part": a download under way, or one left behind.
bool HoldsPartFile(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".part") {
            return true;
        }
    }
    return false;
}

// The user list's row i (from 0) chosen with the pointer.
bool ChooseRow(RoadPlayer& player, int32_t i)
{
    const int32_t y = kFirstUserRowY + kRowHeight * i;
    return steps::ClickLit(player, kRowX, y, y - kRowFrameAbove);
}
} // namespace

TEST(OnlineRoad, RegisteredLoggedOutAndLoggedInRememberedTheFieldsAreFilledAfterARestart)
{
    OnlineRoad road("OnlineAccount");
    RoadPlayer& player = road.player;
    ASSERT_NE(road.service.Port(), 0) << "the test web service did not start";
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(Register(player, true));

    ASSERT_TRUE(steps::ClickButton(player, steps::kMenuX, kLogOutY));
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
    player.Click(steps::kMenuX, steps::kOnlineY);
    ASSERT_TRUE(player.WaitForScreen(screens::kLogin));
    EXPECT_TRUE(player.WaitForScreen(screens::kLoginEmpty)) << "the fields kept their text after the log-out";
    ASSERT_TRUE(steps::ClickLit(player, kFieldX, kLoginNameY, kLoginNameTop));
    ASSERT_TRUE(steps::TypeInto(player, kName, screens::kLoginNameTyped));
    ASSERT_TRUE(steps::ClickLit(player, kFieldX, kLoginPasswordY, kLoginPasswordTop));
    ASSERT_TRUE(steps::TypeInto(player, kPassword, screens::kLoginPasswordTyped));
    player.Click(kBoxX, kRememberBoxY);
    ASSERT_TRUE(player.WaitForScreen(screens::kRememberTicked));
    ASSERT_TRUE(steps::ClickButton(player, kRightButtonX, steps::kAccountButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kOnlineMenu));
    ASSERT_TRUE(player.WaitForScreen(screens::kLoggedInAsNewbie));

    const std::filesystem::path options = player.UserFolder() / "options.dat";
    EXPECT_EQ(LineOf(options, kUserNameIndex), kName);
    EXPECT_EQ(LineOf(options, kPasswordIndex), kPassword);
    EXPECT_EQ(BytesOf(options).find(kPassword), std::string::npos) << "the password lies in the clear in options.dat";
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::status(options).permissions() & others, std::filesystem::perms::none);

    ASSERT_TRUE(player.RestartGame());
    ASSERT_TRUE(player.WaitForScreen(screens::kSplash));
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
    player.Click(steps::kMenuX, steps::kOnlineY);
    ASSERT_TRUE(player.WaitForScreen(screens::kLogin));
    EXPECT_TRUE(player.WaitForScreen(screens::kLoginNameTyped)) << "the remembered user name is not filled in";
    EXPECT_TRUE(player.WaitForScreen(screens::kLoginPasswordTyped)) << "the remembered password is not filled in";
    ASSERT_TRUE(steps::ClickButton(player, kRightButtonX, steps::kAccountButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kOnlineMenu));
    EXPECT_TRUE(player.WaitForScreen(screens::kLoggedInAsNewbie));
    EXPECT_EQ(player.Game().Stop(), 0);
}

TEST(OnlineRoad, SharedLevelsDownloadedOneSavedAndRacedOnesOwnUploadedMovedAndDeletedTheBrowserShowsEachAtOnce)
{
    OnlineRoad road("OnlineLevels");
    RoadPlayer& player = road.player;
    const RoadWebService& service = road.service;
    ASSERT_NE(service.Port(), 0) << "the test web service did not start";
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(Register(player, false));

    // Another player's levels, downloaded into the browser.
    ASSERT_TRUE(steps::ClickButton(player, steps::kMenuX, kSharedLevelsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kRacer7Row));
    ASSERT_TRUE(player.WaitForScreen(screens::kBlueRow));
    ASSERT_TRUE(ChooseRow(player, 0));
    ASSERT_TRUE(player.WaitForScreen(screens::kCastleFirst));
    EXPECT_TRUE(player.WaitForScreen(screens::kSharedLevelsHeading));
    EXPECT_TRUE(player.WaitForScreen(screens::kPlayerTitle)) << "the title does not name the player as typed";

    // One saved into the Downloads tour, and raced there.
    ASSERT_TRUE(steps::PointAt(player, kPreviewX, kPreviewY, kPreviewFrameTop));
    player.Press("Right");
    ASSERT_TRUE(player.WaitForScreen(screens::kCavesSecond));
    player.Press("Return");
    ASSERT_TRUE(player.WaitForScreen(screens::kSavedNotice));
    const std::filesystem::path downloads = player.UserFolder() / "Maps" / "Downloads";
    EXPECT_TRUE(std::filesystem::exists(downloads / "Caves.map"));
    EXPECT_TRUE(std::filesystem::exists(downloads / "Caves.dat"));
    player.Press("Return");
    // PLAY on the first, not saved yet: it is saved beside the other and raced there.
    player.Press("Left");
    ASSERT_TRUE(player.WaitForScreen(screens::kCastleFirst));
    ASSERT_TRUE(steps::ClickButton(player, kFourthButtonX, kBrowserButtonsY));
    player.KeyDown("Right");
    const bool finished = player.WaitForScreen(screens::kNameEntry, kRaceLimitMs);
    player.KeyUp("Right");
    ASSERT_TRUE(finished) << "the racer did not reach the Finish of the shared level PLAY chose";
    EXPECT_TRUE(std::filesystem::exists(downloads / "Castle.map"));
    ASSERT_TRUE(steps::TypeInto(player, "Newbie", screens::kNameEntryTyped));
    player.Press("Return");
    EXPECT_TRUE(FileComesToHold(downloads / "Castle.dat", "@Newbie:", RoadPlayer::kScreenWaitMs))
        << FirstLineOf(downloads / "Castle.dat");
    ASSERT_TRUE(steps::ClickButton(player, kMenuButtonX, kBrowserButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kDownloadsBanner));
    ASSERT_TRUE(player.WaitForScreen(screens::kCastleSecond));
    // The level saved before is raced from there too.
    player.Press("Left");
    ASSERT_TRUE(player.WaitForScreen(screens::kCavesFirst));
    ASSERT_TRUE(steps::PointAt(player, kPreviewX, kPreviewY, kPreviewFrameTop));
    player.Press("Return");
    player.KeyDown("Right");
    const bool finishedSaved = player.WaitForScreen(screens::kNameEntry, kRaceLimitMs);
    player.KeyUp("Right");
    ASSERT_TRUE(finishedSaved) << "the racer did not reach the Finish of the downloaded level";
    // The name entered last is offered again.
    ASSERT_TRUE(player.WaitForScreen(screens::kNameEntryTyped));
    player.Press("Return");
    EXPECT_TRUE(FileComesToHold(downloads / "Caves.dat", "@Newbie:", RoadPlayer::kScreenWaitMs))
        << FirstLineOf(downloads / "Caves.dat");
    ASSERT_TRUE(steps::ClickButton(player, kMenuButtonX, kBrowserButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kCavesFirst));

    // Levels of one's own uploaded, one after another.
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kMainMenu));
    player.Click(steps::kMenuX, steps::kOnlineY);
    ASSERT_TRUE(player.WaitForScreen(screens::kOnlineMenu)) << "the player is no longer logged in";
    ASSERT_TRUE(steps::ClickButton(player, steps::kMenuX, kSharedLevelsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kRacer7Row));
    ASSERT_TRUE(steps::ClickButton(player, kMyLevelsX, kListButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kMyLevelsHeading));
    // Before a first upload the player's own shared levels are none, whoever
    // the user list's selection stands on.
    ASSERT_TRUE(steps::ClickButton(player, kFourthButtonX, kBrowserButtonsY));
    EXPECT_TRUE(player.WaitForScreen(screens::kSharedLevelsHeading));
    EXPECT_TRUE(player.WaitForScreen(screens::kNoSharedLevel)) << "levels show where the player shares none";
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kRacer7Row));
    ASSERT_TRUE(steps::ClickButton(player, kMyLevelsX, kListButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kMyLevelsHeading));
    const RoadScreen* const uploads[] = {&screens::kTutorialFirst, &screens::kMindTheGapSecond,
                                         &screens::kOverTheWallThird};
    for (const RoadScreen* level : uploads) {
        SCOPED_TRACE(level->name);
        if (level != uploads[0]) {
            player.Click(kNextArrowX, kArrowY);
        }
        ASSERT_TRUE(player.WaitForScreen(*level));
        ASSERT_TRUE(steps::ClickButton(player, kThirdButtonX, kBrowserButtonsY));
        ASSERT_TRUE(player.WaitForScreen(screens::kUploadedNotice));
        player.Press("Return");
    }
    EXPECT_EQ(service.LevelsOf(kName), (std::vector<std::string>{"Tutorial.map", "MindTheGap.map", "OverTheWall.map"}));

    // Moved and deleted among the uploaded ones.
    ASSERT_TRUE(steps::ClickButton(player, kFourthButtonX, kBrowserButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kSharedLevelsHeading));
    ASSERT_TRUE(player.WaitForScreen(screens::kTutorialFirst));
    ASSERT_TRUE(steps::PointAt(player, kPreviewX, kPreviewY, kPreviewFrameTop));
    player.HoldTogether({"Shift_L", "Right"}, kKeyMs);
    EXPECT_TRUE(player.WaitForScreen(screens::kTutorialSecond)) << "the move does not show";
    EXPECT_EQ(service.LevelsOf(kName), (std::vector<std::string>{"MindTheGap.map", "Tutorial.map", "OverTheWall.map"}));
    player.Press("Delete");
    ASSERT_TRUE(player.WaitForScreen(screens::kDeleteQuestion));
    ASSERT_TRUE(steps::ClickLit(player, kYesX, kYesY, kPopupButtonTop));
    EXPECT_TRUE(player.WaitForScreen(screens::kOverTheWallSecond)) << "the delete does not show";
    EXPECT_EQ(service.LevelsOf(kName), (std::vector<std::string>{"MindTheGap.map", "OverTheWall.map"}));

    // The lists asked for again: the game shows what the service holds.
    player.Press("Escape");
    ASSERT_TRUE(player.WaitForScreen(screens::kRacer7Row));
    ASSERT_TRUE(steps::ClickButton(player, kRefreshX, kListButtonsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kNewbieRowOfTwo));
    ASSERT_TRUE(ChooseRow(player, 2));
    EXPECT_TRUE(player.WaitForScreen(screens::kMindTheGapFirst));
    ASSERT_TRUE(steps::PointAt(player, kPreviewX, kPreviewY, kPreviewFrameTop));
    player.Press("Right");
    EXPECT_TRUE(player.WaitForScreen(screens::kOverTheWallSecond));
    EXPECT_EQ(player.Game().Stop(), 0);
}

TEST(OnlineRoad, AWindowTakenAwayWhileLevelsArriveEndsTheGameAsAQuitDoesAndLeavesNoPartialFile)
{
    // The service drips its files, so that the download holds the game long enough.
    OnlineRoad road("OnlineWindowTaken", "slow-files");
    RoadPlayer& player = road.player;
    ASSERT_NE(road.service.Port(), 0) << "the test web service did not start";
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(Register(player, false));
    ASSERT_TRUE(steps::ClickButton(player, steps::kMenuX, kSharedLevelsY));
    ASSERT_TRUE(player.WaitForScreen(screens::kRacer7Row));
    ASSERT_TRUE(ChooseRow(player, 0));
    const std::filesystem::path cache = player.UserFolder() / "Cache";
    ASSERT_TRUE(player.LooksUntil([&cache](const RoadPicture&) { return HoldsPartFile(cache); }))
        << "no level began to arrive";

    player.Display().DestroyWindow(player.Game().Window());
    EXPECT_EQ(player.Game().WaitForExit(RoadPlayer::kScreenWaitMs), 0);
    EXPECT_FALSE(HoldsPartFile(cache));
    const std::string log = BytesOf(player.Game().Log());
    EXPECT_NE(log.find("The window was taken away"), std::string::npos);
    EXPECT_NE(log.find("Shutting down Registry.."), std::string::npos) << "the game did not shut down";
    EXPECT_EQ(log.find("BadWindow"), std::string::npos);
}

} // namespace road
