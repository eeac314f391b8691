/*
 * Tests the login form from its layout to its replies, by keys, pad, pointer and typed text. Tests
 * of the form alone run menu frames or call SendLogin and OnLoginResponse directly; those that
 * need the server wait with FramesUntil, which also polls the client. The focus runs from 0 to 3:
 * user name, password, remember box, button row. Return moves on from the name, sends from the
 * password or the box, and presses the selected button in the row. Many key sequences below count
 * on that order.
 */
#include "Online/BvLoginScreen.h"

#include "AccountScreenFixture.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeTextInput.h"
#include "Platform/UserFolders.h"
#include "Screen/KeColours.h"
#include "Text/KeText.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {
class BvLoginScreenTest : public AccountScreenFixture {
protected:
    // Presses one key per frame by its place on the keyboard: 'c' becomes SDL_SCANCODE_A + 2 and
    // '3' becomes SDL_SCANCODE_1 + 2. The text may hold only a to z and 1 to 9, because SDL
    // numbers the 0 key after 9.
    void Type(const char* text)
    {
        for (const char* c = text; *c != '\0'; ++c) {
            const int code = *c >= 'a' && *c <= 'z' ? SDL_SCANCODE_A + (*c - 'a') : SDL_SCANCODE_1 + (*c - '1');
            PressAndRun({code});
        }
    }

    std::string OptionsFile() const;
};

// Asked for anew at each call, so it follows the user data folder in force at that moment.
std::string BvLoginScreenTest::OptionsFile() const
{
    return (std::filesystem::path(platform::UserDataFolder()) / "options.dat").string();
}

} // namespace

TEST_F(BvLoginScreenTest, StandsWhereTheMenusPlaceItOnTheDefaultScreen)
{
    OpenOnline();
    EXPECT_EQ(Login().UserNameField().X(), 300.0f);
    EXPECT_EQ(Login().UserNameField().Y(), 283.0f);
    EXPECT_EQ(Login().PasswordField().X(), 300.0f);
    EXPECT_EQ(Login().PasswordField().Y(), 317.0f);
    EXPECT_TRUE(Login().PasswordField().IsPassword());
    EXPECT_EQ(Login().RememberBox().X(), 90.0f);
    EXPECT_EQ(Login().RememberBox().Y(), 365.0f);
    const std::vector<KeButton*> buttons = Login().Menu().List()->GetButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const BvLine lines[] = {BvLine::Back, BvLine::Register, BvLine::LogIn};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->Left(), 25 + 200 * static_cast<int32_t>(i)) << i;
        EXPECT_EQ(buttons[i]->Top(), 569) << i;
        EXPECT_EQ(buttons[i]->LabelText(), KeText::UpperCase(LineText(lines[i]))) << i;
    }
    // The labels stand left of the fields, white over a black outline.
    EXPECT_TRUE(Pixel(91, 291) == kWhite || Pixel(92, 292) == kWhite);
    WriteOnlineFrame("Login");

    // Waiting: the squares fill from the left at y 375, and no failure text
    // shows.
    Login().SendLogin();
    // At 850 ms four squares are filled. They stand 14 pixels apart, and each probe looks 5 pixels
    // inside its square.
    m_clock.Advance(850);
    MenuFrame();
    for (const int32_t x : {294, 308, 322, 336}) {
        EXPECT_EQ(Pixel(x + 5, 380), kWhite) << x;
    }
    WriteOnlineFrame("LoginWaiting");
    // Brings the total to 1450 ms, which is 450 into the second round of 1000: the filling has
    // started over and only two squares are white.
    m_clock.Advance(1000 - 850 + 450);
    MenuFrame();
    EXPECT_EQ(Pixel(299, 380), kWhite);
    EXPECT_EQ(Pixel(313, 380), kWhite);
    EXPECT_NE(Pixel(327, 380), kWhite);

    // Refused: the failure text in red, centred at y 430.
    Login().OnLoginResponse(true);
    MenuFrame();
    EXPECT_NE(Pixel(299, 380), kWhite);
    EXPECT_TRUE(RowsHold(430, 14, kRed));
    // The rows just above stay free of red, which pins the text to its height instead of merely
    // finding it somewhere.
    EXPECT_FALSE(RowsHold(415, 14, kRed));
    WriteOnlineFrame("LoginFailed");
}

// Covers both sides of the time limit, then a second attempt on the same form. The waiting for the
// first request matters: the clock may only be moved once the login has really gone out.
TEST_F(BvLoginScreenTest, AServiceThatNeverAnswersIsToldOnTheScreenAndTheLoginCanBeTriedAgain)
{
    m_server.SetFault(testweb::Fault::Stall);
    OpenOnline();
    Login().UserNameField().SetText("ann");
    Login().PasswordField().SetText("secret");
    PressAndRun({SDL_SCANCODE_RETURN});
    PressAndRun({SDL_SCANCODE_RETURN});
    ASSERT_TRUE(FramesUntil([this] { return LoginRequests() == 1; }));
    // Exactly the limit is still in time, so the request stays open through the quiet frames; the
    // one millisecond added below is what ends it.
    m_clock.Advance(BvNetworkManager::kReplyTimeLimitMs);
    QuietFrames();
    ASSERT_TRUE(Login().LoginRequested());

    m_clock.Advance(1);
    GameFrame();
    MenuFrame();
    EXPECT_FALSE(Login().LoginRequested());
    EXPECT_TRUE(Login().Unanswered());
    EXPECT_EQ(Login().FailureCount(), 0);
    // The line of a request that went wrong, where a refusal shows its own.
    const KeText said(kRed, {.size = 2, .weight = 2}, LineText(BvLine::SomethingWentWrong));
    // The text is recognised by its width: the red pixels must span what the expected line
    // measures in the same size and weight, give or take 4 pixels.
    EXPECT_NEAR(ColourSpan(430, 14, kRed), said.Width(), 4);
    EXPECT_NE(Pixel(299, 380), kWhite); // no waiting squares
    WriteOnlineFrame("LoginUnanswered");

    m_server.SetFault(testweb::Fault::None);
    m_server.AnswerForm("login", "LOGIN1A42_s3ssion");
    // The focus is still on the password, so one Return sends again and the server's count goes to
    // two.
    PressAndRun({SDL_SCANCODE_RETURN});
    ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
    EXPECT_EQ(LoginRequests(), 2);
}

TEST_F(BvLoginScreenTest, KeysAndThePadWalkTheFormAndTheMenu)
{
    OpenOnline();
    struct Step {
        int key;   // pressed this frame, or 0
        bool padA; // newly down this frame
        int32_t focus;
        bool ticked;
        bool requested;
    };
    const Step steps[] = {
        {SDL_SCANCODE_UP, false, 0, false, false},     // the top stays
        {SDL_SCANCODE_RETURN, false, 1, false, false}, // Return walks to the password
        {SDL_SCANCODE_DOWN, false, 2, false, false},
        {0, true, 2, true, false},                    // pad A on the box toggles, no login
        {SDL_SCANCODE_SPACE, false, 2, false, false}, // Space toggles too
        {SDL_SCANCODE_DOWN, false, 3, false, false},  // the menu, on its back button
        {SDL_SCANCODE_DOWN, false, 3, false, false},  // and it stays
        {SDL_SCANCODE_UP, false, 2, false, false},
        {SDL_SCANCODE_RETURN, false, 2, false, true}, // Return on the box logs in
    };
    for (const Step& step : steps) {
        // A frame with nothing pressed comes before each step, so that a key or pad button used in
        // the step before counts as newly down again.
        MenuFrame();
        m_pad.state.a = step.padA;
        if (step.key != 0) {
            PressAndRun({step.key});
        } else {
            MenuFrame();
        }
        // Released before the checks, or the next step would begin with the button still held.
        m_pad.state.a = false;
        EXPECT_EQ(Login().Focus(), step.focus) << step.key << step.padA;
        EXPECT_EQ(Login().RememberBox().IsChecked(), step.ticked) << step.key << step.padA;
        EXPECT_EQ(Login().LoginRequested(), step.requested) << step.key << step.padA;
    }
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLogin);
}

TEST_F(BvLoginScreenTest, ReturnOnASelectedMenuButtonActsAsThatButton)
{
    OpenOnline();
    // Down three times reaches the menu on back; Right selects register.
    for (int i = 0; i < 3; ++i) {
        PressAndRun({SDL_SCANCODE_DOWN});
    }
    PressAndRun({SDL_SCANCODE_RIGHT});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenRegister);
    EXPECT_FALSE(Login().LoginRequested());
    // Goes back without the main menu. Register is still selected in the row, so Left is needed to
    // reach the back button.
    Menus().SetCurrentScreen(BvScreenLogin);
    MenuFrame();
    PressAndRun({SDL_SCANCODE_LEFT});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    // The same object on the next visit, with its focus kept.
    const BvLoginScreen* first = &Login();
    OpenOnline();
    EXPECT_EQ(&Login(), first);
    EXPECT_EQ(Login().Focus(), 3);
}

// ONLINE stands at the height of the password field: the pointer that chose
// it rests over that field when the screen opens, at the first visit and,
// moved on the main menu meanwhile, at the next. Only a movement over the
// form moves the focus.
TEST_F(BvLoginScreenTest, ThePointerRestingWhereTheScreenOpensMovesNoFocus)
{
    const KeButton& online = *Menus().Menu().List()->GetButtons()[3];
    const int32_t y = online.Top() + 20;
    // The click lands on the online button at x 350, which lies inside the password field of the
    // screen that opens; the check on Contains below proves the overlap.
    m_frames.ClickAt(350, y);
    MenuFrame();
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    ASSERT_TRUE(Login().PasswordField().Contains(350.0f, static_cast<float>(y)));
    MenuFrame();
    m_frames.Type("racer7");
    MenuFrame();
    EXPECT_EQ(Login().Focus(), 0);
    EXPECT_EQ(Login().UserNameField().Text(), "racer7");
    EXPECT_EQ(Login().PasswordField().Text(), "");

    Press(KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    // Two positions, so that the second is a movement on the main menu and the login screen next
    // opens with the pointer somewhere new.
    for (const int32_t x : {400, 410}) {
        m_frames.MoveMouse(x, y);
        MenuFrame();
    }
    Press(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    m_frames.Type("x");
    MenuFrame();
    // The letter joins the text of the first visit, which shows both that the field kept its
    // content and that the focus stayed on it.
    EXPECT_EQ(Login().UserNameField().Text(), "racer7x");

    m_frames.MoveMouse(420, y);
    MenuFrame();
    MenuFrame();
    EXPECT_EQ(Login().Focus(), 1) << "a movement over the password field focuses it";
}

// The count goes up by one for each refusal, and at five the form stops sending. The password
// stays empty throughout; the form sends it all the same, and the server's refusal is what counts.
TEST_F(BvLoginScreenTest, FiveRefusalsLockTheScreenAndASixthAttemptSendsNothing)
{
    OpenOnline();
    m_server.AnswerForm("login", "LOGIN0");
    Type("ann");
    PressAndRun({SDL_SCANCODE_RETURN});
    for (int i = 1; i <= 5; ++i) {
        // The focus stays on the password after a refusal, so each round needs a single Return.
        PressAndRun({SDL_SCANCODE_RETURN});
        ASSERT_TRUE(Login().LoginRequested());
        ASSERT_TRUE(FramesUntil([this] { return !Login().LoginRequested(); })) << i;
        EXPECT_EQ(Login().FailureCount(), i);
        EXPECT_TRUE(Login().Failed());
        EXPECT_EQ(LoginRequests(), i);
    }
    PressAndRun({SDL_SCANCODE_RETURN});
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::TooManyAttempts)));
    EXPECT_EQ(Popup().TitleText().Text(), KeText::UpperCase(LineText(BvLine::LogIn)));
    EXPECT_FALSE(Login().LoginRequested());
    WriteOnlineFrame("LoginLocked");
    // Time for a request to arrive if one had been sent; checking the count at once would prove
    // nothing.
    QuietFrames();
    EXPECT_EQ(LoginRequests(), 5);
    EXPECT_EQ(Login().FailureCount(), 5);
    for (const testweb::Request& request : m_server.Requests()) {
        if (request.Field("qcode") == "login") {
            EXPECT_EQ(request.Field("username"), "ann");
        }
    }
}

// OnLoginResponse(false) ends the request without a refusal, so it must neither show the failure
// text nor bring the player closer to the lock at five.
TEST_F(BvLoginScreenTest, TheUpdateReplyEndsTheWaitWithoutCountingAFailure)
{
    OpenOnline();
    Login().SendLogin();
    Login().OnLoginResponse(false);
    EXPECT_FALSE(Login().LoginRequested());
    EXPECT_FALSE(Login().Failed());
    EXPECT_EQ(Login().FailureCount(), 0);
}

// Logs in twice from one form, first with the box clear and then with it ticked, to show that only
// the tick writes the options.
TEST_F(BvLoginScreenTest, RememberStoresTheCredentialsBeforeTheRequestAndLogOutEmptiesTheFields)
{
    OpenOnline();
    Options().SetUsername("old");
    Options().SetPassword("oldpw");
    Type("ann");
    PressAndRun({SDL_SCANCODE_RETURN});
    Type("pw");
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_TRUE(Login().LoginRequested());
    // With the box clear the name goes to the client but not to the options, where the old one
    // stays, and no file is made.
    EXPECT_FALSE(std::filesystem::exists(OptionsFile()));
    EXPECT_EQ(Options().Username(), "old");
    EXPECT_EQ(Client().GetUsername(), "ann");

    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_SPACE});
    // Down went from the password to the box and Space ticked it, so this Return sends from the
    // box and stores the credentials first.
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Options().Username(), "ann");
    EXPECT_EQ(Options().Password(), "pw");
    ASSERT_TRUE(std::filesystem::exists(OptionsFile()));
    struct stat info {};
    ASSERT_EQ(stat(OptionsFile().c_str(), &info), 0);
    // Readable and writable by the owner alone, since the file holds the login.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No game frame has run, so the client was not polled and the server has seen no login: the
    // file was there before the request.
    EXPECT_EQ(LoginRequests(), 0);

    Login().ResetForLogout();
    MenuFrame();
    EXPECT_EQ(Login().UserNameField().Text(), "");
    EXPECT_EQ(Login().PasswordField().Text(), "");
    EXPECT_EQ(Login().Focus(), 0);
    EXPECT_TRUE(Login().UserNameField().IsFocused());
    EXPECT_FALSE(Login().LoginRequested());
    // Logging out empties the form but leaves the tick and the stored credentials, so the next
    // start can still fill the fields.
    EXPECT_TRUE(Login().RememberBox().IsChecked());
    EXPECT_EQ(Options().Password(), "pw");
}

// The login goes out all the same; the notice says what was not kept.
TEST_F(BvLoginScreenTest, RememberThatCannotBeStoredIsToldAndTheLoginIsAskedForAllTheSame)
{
    OpenOnline();
    // Nothing can be renamed over a folder that holds a file.
    std::filesystem::remove_all(OptionsFile());
    std::filesystem::create_directories(OptionsFile());
    std::ofstream(std::filesystem::path(OptionsFile()) / "kept") << "kept";
    Login().UserNameField().SetText("ann");
    Login().RememberBox().SetChecked(true);
    // One Down is enough: it reaches the password, from where Return sends.
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_TRUE(Login().LoginRequested());
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(BvOptions::NotSavedLine()));
    // Clears the blocked path, so that later saves to the same place can work again.
    std::filesystem::remove_all(OptionsFile());
}

// A slow frame carries the last letters and the Return after them: each field
// keeps what was typed into it before Return moved on or sent.
TEST_F(BvLoginScreenTest, LettersTypedInTheFrameOfReturnStayInTheirField)
{
    OpenOnline();
    m_frames.Type("ann\n");
    GameFrame();
    // The Return in the same frame must not carry the letters along: the name keeps all three and
    // the password stays empty.
    EXPECT_EQ(Login().UserNameField().Text(), "ann");
    EXPECT_EQ(Login().PasswordField().Text(), "");
    EXPECT_EQ(Login().Focus(), 1);
    m_frames.Type("pw\n");
    GameFrame();
    EXPECT_TRUE(Login().LoginRequested());
    EXPECT_EQ(Client().GetUsername(), "ann");
    EXPECT_EQ(Login().PasswordField().Text(), "pw");
}

TEST_F(BvLoginScreenTest, TheFieldsStartFromTheRememberedCredentials)
{
    // The options have to be set before the first visit, because the fields take their text when
    // the screen is made and later visits keep the same object.
    Options().SetUsername("ann");
    Options().SetPassword("pw");
    OpenOnline();
    EXPECT_EQ(Login().UserNameField().Text(), "ann");
    EXPECT_EQ(Login().PasswordField().Text(), "pw");
}
