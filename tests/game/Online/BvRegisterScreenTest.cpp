/*
 * Drives the registration screen frame by frame with a simulated pointer, keyboard, pad and clock,
 * and checks its state, its result codes and the pixels it draws. Most attempts go through one
 * helper that fills the form and clicks the register button; the entries are then either stopped
 * by the local checks or sent to a test server. Replies are fed in directly where only their
 * meaning matters, and come over the server where the login, the time limit or the handling of
 * secrets is tested.
 */
#include "Online/BvRegisterScreen.h"

#include "AccountScreenFixture.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeTextInput.h"
#include "Menus/BvTextScreen.h"
#include "Screen/KeColours.h"
#include "Text/KeText.h"
#include "Text/KeTextBlock.h"
#include "engine/Network/TestPeers.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
class BvRegisterScreenTest : public AccountScreenFixture {
protected:
    void SetUp() override
    {
        OpenOnline();
        Menus().SetCurrentScreen(BvScreenRegister);
        MenuFrame();
    }

    // The entries set directly, then the register button's action.
    void Attempt(const char* user, const char* password, const char* email, bool agree)
    {
        // SetText and SetChecked replace what an earlier attempt left, so one test can make
        // several attempts on the same screen.
        Register().UserNameField().SetText(user);
        Register().PasswordField().SetText(password);
        Register().EmailField().SetText(email);
        Register().AgreeBox().SetChecked(agree);
        // The buttons stand in the order Back, Rules, Register, so index 2 is the one that sends
        // the form.
        const KeButton& button = *Register().Menu().List()->GetButtons()[2];
        m_frames.MoveMouse(button.Left() + 5 + m_nudge, button.Top() + 5);
        // The list takes up a movement two frames later.
        MenuFrame();
        MenuFrame();
        m_frames.ClickAt(button.Left() + 5 + m_nudge, button.Top() + 5);
        MenuFrame();
        // The value swaps between 0 and 1, so the click lands 5 or 6 pixels inside the button's
        // left edge and never at the same place twice running.
        m_nudge = 1 - m_nudge;
    }

    BvTextScreen& Rules() { return *Menus().RulesScreen(); }

    // Each attempt moves the pointer a little, so that its click counts.
    int m_nudge = 0;
};

} // namespace

TEST_F(BvRegisterScreenTest, StandsWhereTheMenusPlaceItOnTheDefaultScreen)
{
    const KeFormElement* fields[] = {&Register().UserNameField(), &Register().PasswordField(),
                                     &Register().EmailField()};
    // The three fields share a left edge and stand 30 apart, at 285, 315 and 345.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fields[i]->X(), 300.0f) << i;
        EXPECT_EQ(fields[i]->Y(), 285.0f + 30.0f * static_cast<float>(i)) << i;
    }
    EXPECT_TRUE(Register().PasswordField().IsPassword());
    EXPECT_EQ(Register().AgreeBox().X(), 90.0f);
    EXPECT_EQ(Register().AgreeBox().Y(), 375.0f);
    const std::vector<KeButton*> buttons = Register().Menu().List()->GetButtons();
    const BvLine lines[] = {BvLine::Back, BvLine::Rules, BvLine::Register};
    for (size_t i = 0; i < 3; ++i) {
        // The buttons are 200 apart, which puts their left edges at 25, 225 and 425.
        EXPECT_EQ(buttons[i]->Left(), 25 + 200 * static_cast<int32_t>(i)) << i;
        EXPECT_EQ(buttons[i]->Top(), 569) << i;
        EXPECT_EQ(buttons[i]->LabelText(), KeText::UpperCase(LineText(lines[i]))) << i;
    }
    // The agree box's label starts at (125, 380).
    EXPECT_TRUE(RowsHold(380, 4, kWhite));
    WriteOnlineFrame("Register");
}

TEST_F(BvRegisterScreenTest, TheLocalChecksComeBeforeAnythingIsSent)
{
    struct Case {
        const char* user;
        const char* password;
        const char* email;
        bool agree;
        const char* code;
        BvLine line;
    };
    // The two addresses refused here each lack one part: "a@b" has no full stop and "ab.c" has no
    // at sign. In the second row both the name and the address are at fault, and the code shows
    // which check ran first.
    const Case cases[] = {
        {"ann", "pw", "a@b.c", false, "EMPTY_FIELD", BvLine::FillEveryField}, // the box is not ticked
        {"", "pw", "ab", true, "EMPTY_FIELD", BvLine::FillEveryField},        // the empty field is found first
        {"ann", "", "a@b.c", true, "EMPTY_FIELD", BvLine::FillEveryField},
        {"ann", "pw", "a@b", true, "INCORRECT_EMAIL", BvLine::EmailInvalid},
        {"ann", "pw", "ab.c", true, "INCORRECT_EMAIL", BvLine::EmailInvalid},
    };
    for (const Case& c : cases) {
        Attempt(c.user, c.password, c.email, c.agree);
        EXPECT_EQ(Register().ResultCode(), c.code) << c.user << c.email;
        EXPECT_EQ(BvRegisterScreen::MessageLine(Register().ResultCode()), c.line);
        EXPECT_FALSE(Register().RegisterRequested()) << c.user << c.email;
        // One more frame draws the message, which is then looked for as red in the rows from 430.
        MenuFrame();
        EXPECT_TRUE(RowsHold(430, 14, 0xFF0000)) << c.user << c.email;
    }
    WriteOnlineFrame("RegisterIncorrectEmail");
    // A full stop before the at sign passes the local check.
    Attempt("ann", "pw", "a.b@c", true);
    EXPECT_TRUE(Register().RegisterRequested());
    // Sending a request does not clear the result code: this one is still that of the last refused
    // case, so RegisterRequested has to be asked to tell whether an attempt is under way.
    EXPECT_EQ(Register().ResultCode(), "INCORRECT_EMAIL");
}

TEST_F(BvRegisterScreenTest, KnownResultCodesShowTheirLineAndAnAcceptanceKeepsNoCopyOfTheSession)
{
    struct Case {
        const char* reply;
        const char* kept;
        BvLine line;
    };
    // Codes are matched exactly, so a trailing space or lower case gives no message, though the
    // text is kept. Digits followed by an underscore are an acceptance and leave the kept code
    // empty; "12" has no underscore and is kept like any unknown reply.
    const Case cases[] = {
        {"NAME_EXISTS", "NAME_EXISTS", BvLine::NameTaken},
        {"EMAIL_EXISTS", "EMAIL_EXISTS", BvLine::EmailTaken},
        {"UNKNOWN_ERROR", "UNKNOWN_ERROR", BvLine::SomethingWentWrong},
        {"NAME_EXISTS ", "NAME_EXISTS ", BvLine::None},
        {"name_exists", "name_exists", BvLine::None},
        {"12", "12", BvLine::None},
        {"1142_secretsession", "", BvLine::None},
    };
    for (const Case& c : cases) {
        Register().OnRegisterResponse(c.reply);
        EXPECT_FALSE(Register().RegisterRequested());
        EXPECT_EQ(Register().ResultCode(), c.kept) << c.reply;
        EXPECT_EQ(BvRegisterScreen::MessageLine(c.reply), c.line) << c.reply;
    }
}

TEST_F(BvRegisterScreenTest, TheWaitingSquaresFillEachSecondFromTheLeft)
{
    Attempt("ann", "pw", "a@b.c", true);
    ASSERT_TRUE(Register().RegisterRequested());
    struct Case {
        uint64_t at;
        int squares;
    };
    // The counts fit one more square once each 200 ms of the current second has passed: 200 gives
    // none, 201 one, 450 two and 801 four. At 1000 the count starts again, so 1450 gives two like
    // 450.
    const Case cases[] = {{200, 0}, {201, 1}, {450, 2}, {801, 4}, {1000, 0}, {1450, 2}};
    uint64_t now = 0;
    for (const Case& c : cases) {
        // The table holds times from one common start, so the clock moves by the difference: from
        // 201 to 450 it advances 249.
        m_clock.Advance(c.at - now);
        now = c.at;
        MenuFrame();
        for (int i = 0; i < 4; ++i) {
            // The squares are 14 apart, so the samples fall at x 299, 313, 327 and 341. A square
            // not yet filled must look like the bare background, taken at (5, 5).
            EXPECT_EQ(Pixel(294 + 14 * i + 5, 430), i < c.squares ? kWhite : Pixel(5, 5)) << c.at << " " << i;
        }
    }
    WriteOnlineFrame("RegisterWaiting");
}

TEST_F(BvRegisterScreenTest, KeysThePadAndTheMouseMoveTheFocus)
{
    struct Step {
        int key;
        bool padA;
        int32_t focus;
        bool ticked;
    };
    // Focus runs from 0 to 2 over the user name, password and e-mail fields, is 3 on the agree box
    // and 4 on the menu. Up at 0 and Down at 4 stay where they are; only Tab goes round from 4 to
    // 0. The last column is the box after the step: pad A ticks it at focus 3 and the space bar
    // clears it.
    const Step steps[] = {
        {SDL_SCANCODE_UP, false, 0, false},
        {SDL_SCANCODE_RETURN, false, 1, false},
        {SDL_SCANCODE_KP_ENTER, false, 2, false},
        {0, true, 2, false}, // pad A toggles only on the box
        {SDL_SCANCODE_RETURN, false, 3, false},
        {SDL_SCANCODE_RETURN, false, 3, false}, // Enter on the box changes nothing
        {0, true, 3, true},
        {SDL_SCANCODE_SPACE, false, 3, false},
        {SDL_SCANCODE_DOWN, false, 4, false},
        {SDL_SCANCODE_DOWN, false, 4, false},
        {SDL_SCANCODE_TAB, false, 0, false}, // Tab from the menu goes to the user name
    };
    for (const Step& step : steps) {
        // A frame with pad A released runs before each step, so that two steps on the pad are two
        // presses.
        MenuFrame();
        m_pad.state.a = step.padA;
        if (step.key != 0) {
            PressAndRun({step.key});
        } else {
            MenuFrame();
        }
        m_pad.state.a = false;
        EXPECT_EQ(Register().Focus(), step.focus) << step.key << step.padA;
        EXPECT_EQ(Register().AgreeBox().IsChecked(), step.ticked) << step.key << step.padA;
    }
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenRegister);

    // Each click toggles the box, with the pointer at rest on it (as a hand
    // clicks) or still moving, and gives it the focus.
    const KeCheckbox& box = Register().AgreeBox();
    m_frames.MoveMouse(static_cast<int>(box.X()) + 3, static_cast<int>(box.Y()) + 3);
    MenuFrame();
    MenuFrame();
    // Resting on the box has not ticked it; only a click may do so.
    ASSERT_FALSE(box.IsChecked());
    const bool restingClicks[] = {true, true, false};
    bool ticked = false;
    for (const bool resting : restingClicks) {
        if (!resting) {
            m_frames.MoveMouse(static_cast<int>(box.X()) + 4, static_cast<int>(box.Y()) + 4);
            MenuFrame();
        }
        // The keys take the focus away; the pointer does not take it back by resting.
        PressAndRun({SDL_SCANCODE_UP});
        // Up leads to 2 only from the box at 3. Before the first pass the pointer's arrival put
        // the focus there, and before the later ones the click did, so this also proves that the
        // pointer moves the focus.
        ASSERT_EQ(Register().Focus(), 2) << resting;
        ClickOn(box);
        MenuFrame();
        // The expected state flips on each pass: ticked, cleared, ticked.
        ticked = !ticked;
        EXPECT_EQ(box.IsChecked(), ticked) << resting;
        EXPECT_EQ(Register().Focus(), 3) << resting;
    }
}

TEST_F(BvRegisterScreenTest, TheRulesAreBuiltOnceAndEveryWayBackKeepsTheEntries)
{
    Register().UserNameField().SetText("ann");
    Register().AgreeBox().SetChecked(true);
    // The rules screen does not exist until it is first shown, so the reference helper Rules may
    // be called only after that.
    EXPECT_EQ(Menus().RulesScreen(), nullptr);
    struct Case {
        int key;
        bool padB;
    };
    // Escape, pad B and Enter on the back button are the three ways out.
    const Case cases[] = {{SDL_SCANCODE_ESCAPE, false}, {0, true}, {SDL_SCANCODE_RETURN, false}};
    const BvTextScreen* first = nullptr;
    for (const Case& c : cases) {
        Menus().SetCurrentScreen(BvScreenRules);
        MenuFrame();
        // The contents are checked on the first visit only; later visits compare the address,
        // which shows that the same screen object is used again.
        if (first == nullptr) {
            first = &Rules();
            const KeTextBlock& lines = Rules().Lines();
            ASSERT_EQ(lines.LineCount(), 6u);
            EXPECT_EQ(KeText::UpperCase(lines.Line(0).Text()), KeText::UpperCase(LineText(BvLine::Rules)));
            EXPECT_EQ(lines.Line(5).Text(), "4. HAVE FUN.");
            EXPECT_EQ(Rules().Paragraph().LineCount(), 2);
            const KeButton& back = *Rules().Menu().List()->GetButtons()[0];
            EXPECT_EQ(back.Left(), 120);
            EXPECT_EQ(back.Top(), 569);
            // The back button has the focus as soon as the screen opens, which is why Enter alone
            // leaves it in the last case.
            EXPECT_TRUE(back.IsFocused());
            EXPECT_TRUE(RowsHold(470, 14, kWhite));
            WriteOnlineFrame("Rules");
        }
        EXPECT_EQ(&Rules(), first);
        m_pad.state.b = c.padB;
        if (c.key != 0) {
            PressAndRun({c.key});
        } else {
            MenuFrame();
        }
        m_pad.state.b = false;
        EXPECT_EQ(Menus().CurrentScreen(), BvScreenRegister) << c.key << c.padB;
        MenuFrame();
        EXPECT_EQ(Register().UserNameField().Text(), "ann");
        EXPECT_TRUE(Register().AgreeBox().IsChecked());
    }
}

TEST_F(BvRegisterScreenTest, AReplyThatNeverComesShowsTheMessageOfAFailedRequest)
{
    m_server.SetFault(testweb::Fault::Stall);
    Attempt("newcomer", "hunter2pw", "new@comer.example", true);
    ASSERT_TRUE(Register().RegisterRequested());
    // The request has to reach the server before the clock jumps, so that the wait for the reply
    // is what runs out.
    ASSERT_TRUE(FramesUntil([this] { return !m_server.Requests().empty(); }));
    // One millisecond past the limit is enough, and the simulated clock spares the test the real
    // wait.
    m_clock.Advance(BvNetworkManager::kReplyTimeLimitMs + 1);
    GameFrame();
    MenuFrame();
    EXPECT_FALSE(Register().RegisterRequested());
    EXPECT_EQ(BvRegisterScreen::MessageLine(Register().ResultCode()), BvLine::SomethingWentWrong);
    EXPECT_TRUE(RowsHold(430, 14, 0xFF0000));
    WriteOnlineFrame("RegisterUnanswered");
}

// The road of a new player over the test server: a taken name, then an
// acceptance that logs the player in under the registered name; neither the
// printed output nor any file written holds the password, the session or the
// e-mail address.
TEST_F(BvRegisterScreenTest, ARegistrationOverTheServerLogsInUnderTheNewNameAndLeaksNoSecret)
{
    testpeer::CapturedOutput output;
    // Capturing starts before the first attempt, so the output of both the refused and the
    // accepted registration is searched.
    output.Begin();
    // The server puts the word REGISTER before its reply; the screen gets only what follows, here
    // NAME_EXISTS.
    m_server.AnswerForm("register", "REGISTERNAME_EXISTS");
    Attempt("newcomer", "hunter2pw", "new@comer.example", true);
    ASSERT_TRUE(FramesUntil([this] { return !Register().RegisterRequested(); }));
    MenuFrame();
    EXPECT_EQ(BvRegisterScreen::MessageLine(Register().ResultCode()), BvLine::NameTaken);
    EXPECT_TRUE(RowsHold(430, 14, 0xFF0000));
    WriteOnlineFrame("RegisterNameTaken");

    m_server.AnswerForm("register", "REGISTER1142_sessionsecret99");
    Attempt("newcomer", "hunter2pw", "new@comer.example", true);
    ASSERT_TRUE(FramesUntil([this] { return !Register().RegisterRequested(); }));
    EXPECT_TRUE(Coordinator().Session().loggedIn);
    EXPECT_EQ(Client().GetUsername(), "newcomer");
    EXPECT_EQ(Register().ResultCode(), "");
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);
    // Saving the options now writes what the login has left in them, so the search of the files
    // below covers it.
    Options().Save();
    const std::string printed = output.Take();
    // The output has to mention the request at all, or finding no secret in it would prove
    // nothing.
    EXPECT_NE(printed.find("REGISTER"), std::string::npos) << printed;
    // "%40" is the at sign as a form encodes it, so the last entry finds the address in its
    // encoded form too.
    for (const char* secret : {"hunter2pw", "sessionsecret99", "new@comer.example", "new%40comer"}) {
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::getenv("XDG_DATA_HOME"))) {
            if (entry.is_regular_file()) {
                std::ifstream file(entry.path(), std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
                EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << entry.path();
            }
        }
    }
    const std::vector<testweb::Request> requests = m_server.Requests();
    // The address did reach the server, so its absence from the output and the files is not
    // because it was never used.
    EXPECT_EQ(requests.back().Field("email"), "new@comer.example");
}
