// A name typed at once after the screen that takes it opened, as a player
// types it who does not click into the field first: the screen opened by
// Return on the button that leads to it, or by a click on that button, the
// pointer left resting where it was, over whatever the new screen shows there.
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace road {
namespace {
const std::string kName = "newbie1";
// The OK button of the popup after a first finish, and the top of its frame.
constexpr int32_t kOkX = 320;
constexpr int32_t kOkY = 359;
constexpr int32_t kOkTop = 345;
constexpr int kRaceLimitMs = 20000;

// The road walked twice, each time by a player of its own on a fresh game:
// the screen opened by Return, then by a click; the game ends well after each.
void ByReturnAndByAClick(const std::string& road, const std::function<void(RoadPlayer&, steps::Choice)>& walk)
{
    for (const steps::Choice choice : {steps::Choice::Return, steps::Choice::Click}) {
        SCOPED_TRACE(steps::NameOf(choice));
        RoadPlayer player(road + steps::NameOf(choice));
        walk(player, choice);
        EXPECT_EQ(player.Game().Stop(), 0);
    }
}
} // namespace

// ONLINE rests over the login form's password field; the pointer left there
// rests over the registration form's password field when the keys take
// REGISTER. Neither field takes the name.
TEST(TypedAtOnceRoad, ByTheKeysTheLoginAndTheRegistrationTakeTheNameTypedAtOnce)
{
    RoadPlayer player("TypedAtOnceAccountKeys");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(steps::Choose(player, steps::Choice::Return, steps::kMenuX, steps::kOnlineY));
    EXPECT_TRUE(steps::TypeAtOnce(player, screens::kLogin, kName, screens::kLoginNameTyped))
        << "the login screen did not take the name typed at once";
    // Down the form to its row of buttons, on to REGISTER.
    for (const char* key : {"Down", "Down", "Down", "Right", "Return"}) {
        player.Press(key);
    }
    EXPECT_TRUE(steps::TypeAtOnce(player, screens::kRegister, kName, screens::kRegisterNameTyped))
        << "the registration screen did not take the name typed at once";
    EXPECT_EQ(player.Game().Stop(), 0);
}

// The login form's REGISTER rests over the registration form's RULES.
TEST(TypedAtOnceRoad, ByAClickTheLoginAndTheRegistrationTakeTheNameTypedAtOnce)
{
    RoadPlayer player("TypedAtOnceAccountClicks");
    ASSERT_TRUE(steps::ToTheMainMenu(player));
    ASSERT_TRUE(steps::Choose(player, steps::Choice::Click, steps::kMenuX, steps::kOnlineY));
    EXPECT_TRUE(steps::TypeAtOnce(player, screens::kLogin, kName, screens::kLoginNameTyped))
        << "the login screen did not take the name typed at once";
    ASSERT_TRUE(steps::Choose(player, steps::Choice::Click, steps::kMiddleButtonX, steps::kAccountButtonsY));
    EXPECT_TRUE(steps::TypeAtOnce(player, screens::kRegister, kName, screens::kRegisterNameTyped))
        << "the registration screen did not take the name typed at once";
    EXPECT_EQ(player.Game().Stop(), 0);
}

// The name entry opens once OK has closed the popup over the results, the
// pointer resting over the name box.
TEST(TypedAtOnceRoad, TheHighscoresNameEntryTakesTheNameTypedAtOnce)
{
    ByReturnAndByAClick("TypedAtOnceScores", [](RoadPlayer& player, steps::Choice choice) {
        ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
        player.Press("Return");
        ASSERT_TRUE(
            RaceRightAndJump(player, steps::kTutorialTopStepX, screens::kLevelUnlocked, kRaceLimitMs).screenCame);
        ASSERT_TRUE(steps::Choose(player, choice, kOkX, kOkY, kOkTop));
        EXPECT_TRUE(steps::TypeAtOnce(player, screens::kNameEntry, "Newbie", screens::kNameEntryTyped))
            << "the name entry did not take the name typed at once";
    });
}

// PARTY opens the players screen on the first player's name.
TEST(TypedAtOnceRoad, ThePartyNamesTakeTheNameTypedAtOnce)
{
    ByReturnAndByAClick("TypedAtOnceParty", [](RoadPlayer& player, steps::Choice choice) {
        ASSERT_TRUE(steps::ToTheMainMenu(player));
        ASSERT_TRUE(steps::Choose(player, choice, steps::kMenuX, steps::kPartyY));
        EXPECT_TRUE(steps::TypeAtOnce(player, screens::kPartyPlayers, "Ann", screens::kFirstPlayerAnn))
            << "the players screen did not take the name typed at once";
    });
}

} // namespace road
