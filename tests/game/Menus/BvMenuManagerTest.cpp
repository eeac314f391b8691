/*
 * Feeds keys, mouse and pad into whole menu frames and checks what the menu manager makes of them:
 * the current screen, the selection, the popups and the session it starts. Input is set up first
 * and takes effect in the next MenuFrame; PressAndRun does both. Popups are raised by flags that a
 * frame consumes, and while one is up it takes the input instead of the menu. The main menu's
 * button order matters throughout, as tests address buttons by index.
 */
#include "Menus/BvMenuManager.h"

#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "MenuScreenFixture.h"
#include "Menus/BvUpdateDownload.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvScreenWebLinks.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Web/BvNetworkManager.h"
#include "Web/BvOnlineSettings.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Web/TestWebServer.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The main menu's list and buttons are looked up anew on each call, so a test works with the list
// the menu has at that moment.
class BvMenuManagerTest : public MenuScreenFixture {
protected:
    // A moving background would change the pixels from frame to frame, and snapshots could no
    // longer be compared.
    BvMenuManagerTest() { Options().SetOn(BvOptions::Flag::AnimatedBackground, false); }

    KeButtonList& List() { return *Menus().Menu().List(); }
    KeButton& Button(size_t i) { return *List().GetButtons()[i]; }
    int32_t Selected() { return List().Selected(); }

    // The picture's pixels, but for its key colour, are on the screen at (x, y).
    bool Shows(const KeSurface& picture, int32_t x, int32_t y) const
    {
        for (int32_t row = 0; row < picture.Height(); ++row) {
            for (int32_t column = 0; column < picture.Width(); ++column) {
                // Rows are stepped by the pitch, which need not equal the width.
                const uint32_t pixel = picture.Pixels()[row * picture.Pitch() + column];
                // The key colour marks transparent pixels, which may show anything behind them.
                // The top byte is masked out before either comparison.
                if ((pixel & 0xFFFFFFu) != 0xFF00FFu && Pixel(x + column, y + row) != (pixel & 0xFFFFFFu)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The screen after a frame of the background alone.
    std::vector<uint32_t> Snapshot() const { return {m_screen.Pixels(), m_screen.Pixels() + m_screen.PixelCount()}; }
};

} // namespace

TEST_F(BvMenuManagerTest, ScreensAreRunOnlyWhereTheirIdTheOptionAndTheStateLetThem)
{
    // In the results the coordinator's menu step draws the highscores screen
    // over the background, whatever the menu manager's screen.
    App().SetAppState(BvAppStateResults);
    // These two frames give the reference pictures: a later frame that equals the one for its
    // state has drawn no screen of the menu manager.
    Menus().SetCurrentScreen(BvScreenNone);
    MenuFrame();
    const std::vector<uint32_t> resultsAlone = Snapshot();
    App().SetAppState(BvAppStateMenus);
    MenuFrame();
    const std::vector<uint32_t> backgroundAlone = Snapshot();
    // Two equal references would hide a results frame that looks like a bare menu frame.
    ASSERT_NE(resultsAlone, backgroundAlone);
    // The credits exist only once the main menu made them.
    Menus().SetCurrentScreen(BvScreenMainMenu);
    // Button 6 is CREDITS; the click makes the screen that the cases below switch to by id alone.
    m_frames.ClickAt(Button(6).Left() + 10, Button(6).Top() + 10);
    MenuFrame();
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenCredits);

    struct Case {
        BvScreenId screen;
        const char* ui;
        BvAppState state;
        bool aloneExpected;
    };
    std::vector<Case> cases;
    for (const BvAppState state : {BvAppStateMenus, BvAppStateResults}) {
        for (const char* ui : {"1", "0"}) {
            // One past the credits is an id with no screen behind it, which must draw nothing.
            const auto pastTheLast = static_cast<BvScreenId>(static_cast<int32_t>(BvScreenCredits) + 1);
            for (const BvScreenId screen :
                 {BvScreenNone, BvScreenSplash, BvScreenMainMenu, BvScreenCredits, pastTheLast}) {
                // The splash and the main menu draw with the interface option off as well; the
                // credits need it on. In the results state none of them draws.
                const bool shown =
                    state == BvAppStateMenus && (screen == BvScreenSplash || screen == BvScreenMainMenu ||
                                                 (screen == BvScreenCredits && std::string(ui) == "1"));
                cases.push_back({screen, ui, state, !shown});
            }
            // The ids from the level browser to the options are tried only with the interface off,
            // where each must leave the background alone.
            for (int32_t screen = static_cast<int32_t>(BvScreenLevelBrowser);
                 screen <= static_cast<int32_t>(BvScreenOptions) && std::string(ui) == "0"; ++screen) {
                cases.push_back({static_cast<BvScreenId>(screen), ui, state, true});
            }
        }
    }
    for (const Case& c : cases) {
        Options().SetOn(BvOptions::Flag::ShowUi, std::string(c.ui) == "1");
        App().SetAppState(c.state);
        Menus().SetCurrentScreen(c.screen);
        MenuFrame();
        // Equality with the reference is itself compared with the expectation, so a screen that
        // wrongly draws and one that wrongly stays away both fail.
        EXPECT_EQ(Snapshot() == (c.state == BvAppStateResults ? resultsAlone : backgroundAlone), c.aloneExpected)
            << "screen " << c.screen << ", UI " << c.ui << ", state " << c.state;
        // A screen that is not run keeps its id, so turning the option back on would show it
        // again.
        EXPECT_EQ(Menus().CurrentScreen(), c.screen);
    }
}

// The online button makes the login with the registration, whose replies the
// web-service client hands on; the rules wait for their first frame.
TEST_F(BvMenuManagerTest, TheOnlineButtonMakesLoginAndRegistrationTheRulesWaitForTheirFirstFrame)
{
    EXPECT_EQ(LoginScreenOf(Menus()), nullptr);
    EXPECT_EQ(RegisterScreenOf(Menus()), nullptr);
    // Button 3 is ONLINE. One click makes both screens although only the login is shown.
    m_frames.ClickAt(Button(3).Left() + 10, Button(3).Top() + 10);
    MenuFrame();
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    EXPECT_NE(LoginScreenOf(Menus()), nullptr);
    EXPECT_NE(RegisterScreenOf(Menus()), nullptr);
    // The rules are still missing after the click; it takes a frame with their id current to make
    // them.
    EXPECT_EQ(Menus().RulesScreen(), nullptr);
    Menus().SetCurrentScreen(BvScreenRules);
    MenuFrame();
    EXPECT_NE(Menus().RulesScreen(), nullptr);
}

TEST_F(BvMenuManagerTest, TheMainMenuIsAColumnOfEightButtonsOverTheBottomHalf)
{
    // The order is that of the indices used throughout these tests, for example 3 for ONLINE and 6
    // for CREDITS.
    const BvLine labels[] = {BvLine::Play,      BvLine::RandomLevels, BvLine::Party,   BvLine::Online,
                             BvLine::Character, BvLine::Options,      BvLine::Credits, BvLine::Quit};
    ASSERT_EQ(List().GetButtons().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Button(i).Left(), 120) << i;
        // A step of 62 with a height of 60 leaves 2 pixels between buttons; the last one runs from
        // 549 to 609.
        EXPECT_EQ(Button(i).Top(), 115 + 62 * static_cast<int32_t>(i)) << i;
        EXPECT_EQ(Button(i).Width(), 400);
        EXPECT_EQ(Button(i).Height(), 60);
        EXPECT_EQ(Button(i).LabelText(), KeText::UpperCase(LineText(labels[i])));
    }
    // Every button leads to its screen; the list starts on the first.
    const bool enabled[] = {true, true, true, true, true, true, true, true};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Button(i).IsEnabled(), enabled[i]) << i;
    }
    EXPECT_EQ(Selected(), 0);
    MenuFrame();
    // The logo is centred at y 30, its key colour left out; the selected button is ringed in red.
    EXPECT_TRUE(Shows(Menus().Logo(), 320 - Menus().Logo().Width() / 2, 30));
    // One pixel inside the top left corner of the first button at (120, 115), where the ring of
    // the selection lies.
    EXPECT_EQ(Pixel(121, 116), 0xFF0000u);
    WriteFrame("MainMenu");
}

TEST_F(BvMenuManagerTest, KeysAndThePadWalkTheEnabledButtonsAndBackQuitsFromExit)
{
    // One frame of input with the selection and quit request expected after it. The steps run on
    // from each other, so each expected index depends on those before it.
    struct Step {
        int key;    // pressed this frame, or 0
        bool padUp; // the d-pad, newly down this frame
        bool padDown;
        bool padB;
        int32_t selected;
        bool quit;
    };
    // Every button is enabled.
    const Step steps[] = {
        {SDL_SCANCODE_DOWN, false, false, false, 1, false},
        {SDL_SCANCODE_DOWN, false, false, false, 2, false},
        {SDL_SCANCODE_DOWN, false, false, false, 3, false},
        {SDL_SCANCODE_DOWN, false, false, false, 4, false},
        {SDL_SCANCODE_DOWN, false, false, false, 5, false},
        {SDL_SCANCODE_DOWN, false, false, false, 6, false},
        {SDL_SCANCODE_DOWN, false, false, false, 7, false},
        {SDL_SCANCODE_DOWN, false, false, false, 0, false}, // wraps
        {SDL_SCANCODE_UP, false, false, false, 7, false},
        {0, false, true, false, 0, false},
        {0, false, true, false, 0, false}, // held since the last frame: no new press
        {0, true, false, false, 7, false},
        {0, false, false, false, 7, false},
        {SDL_SCANCODE_UP, false, false, false, 6, false},
        {SDL_SCANCODE_ESCAPE, false, false, false, 7, false}, // Back goes to exit first
        {0, false, false, true, 7, true},                     // and quits from there
    };
    for (const Step& step : steps) {
        // The pad holds a state, not an event: what a step sets stays down until a later step
        // clears it. Two steps with the same button down are therefore one press.
        m_pad.state.dpadUp = step.padUp;
        m_pad.state.dpadDown = step.padDown;
        m_pad.state.b = step.padB;
        if (step.key != 0) {
            // Steps without a key still need a frame for the pad to be read.
            PressAndRun({step.key});
        } else {
            MenuFrame();
        }
        EXPECT_EQ(Selected(), step.selected) << step.key << step.padUp << step.padDown << step.padB;
        // Checked in each step, so that Back from any other button moves to the exit without
        // asking to quit.
        EXPECT_EQ(App().IsQuitRequested(), step.quit);
    }
}

TEST_F(BvMenuManagerTest, AClickActsBeforeTheArrowKeyOfTheSameFrameMovesTheSelection)
{
    const KeButton& credits = Button(6);
    m_frames.ClickAt(credits.Left() + 5, credits.Top() + 5);
    // The key is held down together with the click, so a single frame sees both.
    m_frames.Hold({SDL_SCANCODE_DOWN});
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenCredits);
    EXPECT_EQ(Selected(), 1); // moved from play only after the click chose credits
    // The two inputs together start the sound once.
    EXPECT_EQ(Started("Select"), 1);
}

TEST_F(BvMenuManagerTest, AClickOnADisabledButtonIsRefusedWithItsSound)
{
    // The button is disabled after the menu was made, so the check has to happen at the click and
    // not when the list is built.
    Button(4).SetEnabled(false);
    m_frames.ClickAt(Button(4).Left() + 5, Button(4).Top() + 5);
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    EXPECT_EQ(Started("Disabled"), 1);
}

TEST_F(BvMenuManagerTest, TheMouseTakesOverOnceItMovesAndTheKeysTakeItBack)
{
    m_frames.MoveMouse(300, 10);
    MenuFrame();
    EXPECT_FALSE(Menus().MouseMode()); // the first position seen is no movement
    // The second position differs from the first one seen, and that difference is what counts as
    // movement.
    m_frames.MoveMouse(Button(6).Left() + 20, Button(6).Top() + 20);
    MenuFrame();
    EXPECT_TRUE(Menus().MouseMode());
    // Handed to the list at the end of the next frame, taken up in the one after.
    MenuFrame();
    MenuFrame();
    EXPECT_EQ(Selected(), 6);
    PressAndRun({SDL_SCANCODE_DOWN});
    EXPECT_FALSE(Menus().MouseMode());
    EXPECT_EQ(Selected(), 7);
    // After the reset the next position seen is a starting point again, so moving to (5, 5) does
    // not bring the mouse mode back.
    Menus().ResetMouse();
    m_frames.MoveMouse(5, 5);
    MenuFrame();
    EXPECT_FALSE(Menus().MouseMode());
}

// Full screen: the window grows under a resting pointer, which then stands
// over another button; only a movement of it moves the selection.
TEST_F(BvMenuManagerTest, AWindowThatChangesSizeUnderARestingPointerMovesNoSelection)
{
    // Despite the names these give a point 20 pixels in from the button's top left corner.
    const auto centreX = [this](int32_t i) { return Button(i).Left() + 20; };
    const auto centreY = [this](int32_t i) { return Button(i).Top() + 20; };
    // The first position only sets the starting point; the move of 2 pixels after it switches the
    // mouse mode on.
    m_frames.MoveMouse(centreX(0) - 2, centreY(0));
    MenuFrame();
    m_frames.MoveMouse(centreX(0), centreY(0));
    for (int i = 0; i < 3; ++i) {
        MenuFrame();
    }
    ASSERT_TRUE(Menus().MouseMode());
    ASSERT_EQ(Selected(), 0);

    // 640 x 640 full screen on 1280 x 1024; the system reports the pointer's
    // old place in the window for a frame, then its new one, over CREDITS.
    constexpr float kScale = 1.6f;
    // 640 x 1.6 is 1024, the full height. The width of 1280 is 800 in menu units, which leaves
    // 160, or a bar of 80 on each side.
    constexpr int32_t kBar = 80;
    m_frames.input.SetViewport(kBar, 0, kScale, kScale);
    // In this frame the pointer's window position is unchanged but maps to another place in the
    // menu, which must not count as movement.
    MenuFrame();
    // From menu to window coordinates: add the bar, then scale. Menu x 140 becomes (140 + 80) x
    // 1.6 = 352; there is no bar above, so y is only scaled.
    const auto windowX = [&](int32_t x) { return static_cast<int>(static_cast<float>(x + kBar) * kScale); };
    const auto windowY = [&](int32_t y) { return static_cast<int>(static_cast<float>(y) * kScale); };
    m_frames.MoveMouse(windowX(centreX(6)), windowY(centreY(6)));
    for (int i = 0; i < 3; ++i) {
        MenuFrame();
    }
    // The change of size ends the mouse mode that was on before, so the button now under the
    // pointer is not taken up.
    EXPECT_FALSE(Menus().MouseMode());
    EXPECT_EQ(Selected(), 0);

    // Three window pixels are just under 2 menu pixels, enough for a real movement.
    m_frames.MoveMouse(windowX(centreX(6)) + 3, windowY(centreY(6)));
    for (int i = 0; i < 3; ++i) {
        MenuFrame();
    }
    EXPECT_TRUE(Menus().MouseMode());
    EXPECT_EQ(Selected(), 6);
}

TEST_F(BvMenuManagerTest, TheUpdatePopupHoldsTheMenuAndItsRefusalOnlyClosesIt)
{
    bool fetched = false;
    // The fetch is set for the whole class, not for one menu. It captures a local by reference, so
    // it is put back to null before the test ends.
    BvUpdateDownload::SetFetch([&](const std::string&, const std::string&, std::string& error) {
        fetched = true;
        error = "Website offline";
        return false;
    });
    Menus().SetUpdateAvailable(true);
    MenuFrame();
    // The flag is used up by the frame that raises the popup, so the question is not asked again
    // in the next one.
    EXPECT_FALSE(Menus().UpdateAvailable());
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "UPDATE_AVAILABLE");
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::UpdateAvailable)));
    WriteFrame("UpdatePopup");
    // Neither the arrow keys nor the buttons react while it is up.
    PressAndRun({SDL_SCANCODE_UP});
    m_frames.ClickAt(Button(6).Left() + 5, Button(6).Top() + 5);
    MenuFrame();
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    ASSERT_TRUE(Popup().IsActive());
    // The question starts on its confirmation; Left moves to the refusal, which closes it.
    PressAndRun({SDL_SCANCODE_LEFT});
    // Return now answers with the refusal, so the popup closes and the fetch is not called.
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_FALSE(fetched);
    BvUpdateDownload::SetFetch(nullptr);
}

TEST_F(BvMenuManagerTest, AFailedDownloadIsShownOnceInTheNextFrame)
{
    BvUpdateDownload::SetFetch([](const std::string&, const std::string&, std::string& error) {
        error = "Website offline";
        return false;
    });
    Menus().SetUpdateAvailable(true);
    MenuFrame();
    // The question opens on its confirmation, so Return alone starts the fetch, which fails within
    // the same frame.
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_EQ(Menus().DownloadError(), "Website offline");
    // A failed download leaves the game running.
    EXPECT_FALSE(App().IsQuitRequested());
    // The error waits one frame because the question's popup has only just closed; showing it
    // empties the stored text, so it appears once.
    MenuFrame();
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), "WEBSITE OFFLINE");
    EXPECT_EQ(Popup().DialogId(), "");
    EXPECT_TRUE(Menus().DownloadError().empty());
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    BvUpdateDownload::SetFetch(nullptr);
}

TEST_F(BvMenuManagerTest, ConfirmingAnotherQuestionStartsNoDownload)
{
    bool fetched = false;
    BvUpdateDownload::SetFetch([&](const std::string&, const std::string&, std::string&) {
        fetched = true;
        return false;
    });
    // Same kind of popup and same confirm key, but another dialog id: the menu has to look at the
    // id before it starts a download.
    Popup().Show(BvPopup::Question, true, 0, "EXIT_GAME", "Leave?", "");
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_FALSE(fetched);
    BvUpdateDownload::SetFetch(nullptr);
}

TEST_F(BvMenuManagerTest, WithTheInterfaceOffTheUpdatePopupWaitsUnseenAndUnanswered)
{
    Options().SetOn(BvOptions::Flag::ShowUi, false);
    Menus().SetUpdateAvailable(true);
    // The flag and the key meet in one frame. The popup is raised, yet the key must not answer it
    // while the player cannot see it.
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(Menus().UpdateAvailable());
    EXPECT_TRUE(Popup().IsActive());
    Options().SetOn(BvOptions::Flag::ShowUi, true);
    // Once the interface is back the same popup takes input again, and Escape closes it without
    // asking to quit.
    PressAndRun({SDL_SCANCODE_ESCAPE});
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_FALSE(App().IsQuitRequested());
}

TEST_F(BvMenuManagerTest, TheLoginScreenAsksForTheRequiredUpdateOnceAndGivesWayOnceLoggedIn)
{
    Menus().SetCurrentScreen(BvScreenLogin);
    Menus().SetUpdateRequired(true);
    MenuFrame();
    // The flag is cleared as the popup is raised, which keeps the notice from coming back each
    // frame.
    EXPECT_FALSE(Menus().UpdateRequired());
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::UpdateRequired)));
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    // The popup has not been answered, and the login screen must still give way in the next frame.
    Coordinator().Session().loggedIn = true;
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);
    Coordinator().Session().loggedIn = false;
}

TEST_F(BvMenuManagerTest, RandomLevelsRaceAGeneratedLevelToTheInGameMusic)
{
    // Values left from an earlier run, set so that the zeros below prove a reset. The zoom of 0
    // and the marked cell serve the same purpose.
    Coordinator().Session().carriedRaceTime = 1234;
    Coordinator().Session().randomLevelsFinished = 3;
    Environment().SetCameraZoom(0.0f);
    Environment().SetCell(4, 4, 3);
    // One step down from PLAY is RANDOM LEVELS.
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Coordinator().Session().gameMode, BvGameModeRandomLevels);
    EXPECT_EQ(App().AppState(), BvAppStateRace);
    EXPECT_EQ(Coordinator().Session().carriedRaceTime, 0);
    EXPECT_EQ(Coordinator().Session().randomLevelsFinished, 0);
    EXPECT_EQ(Environment().CameraZoom(), 7.0f);
    EXPECT_EQ(Environment().AllCellsEqual(0), false);
    EXPECT_NE(Environment().GetCell(8, 1), BvTile::Finish); // not the fixture level any more
    // The music is looked up through the voice kept in the session, so this also checks that the
    // voice was stored there.
    EXPECT_TRUE(m_audio->IsPlaying(Coordinator().Session().musicVoice));
    EXPECT_EQ(Started("MusicInGame"), 1);
}

TEST_F(BvMenuManagerTest, TourPlayResetsTheGameOntoTheSavedLevelInTheLevelBrowser)
{
    // State, mode and one cell are all set wrong first, so each later check shows something
    // StartTourPlay put right.
    App().SetAppState(BvAppStateRace);
    Coordinator().Session().gameMode = BvGameModeParty;
    Environment().SetCell(4, 4, 3);
    Menus().StartTourPlay();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    EXPECT_EQ(Coordinator().Session().gameMode, BvGameModeNormal);
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    // The cell was changed in memory only, so finding it blank shows that the level was read
    // again.
    EXPECT_EQ(Environment().GetCell(4, 4), BvTile::Blank);
}

TEST_F(BvMenuManagerTest, TheWebClientsRepliesRaiseTheUpdateFlagsAndMoveTheScreen)
{
    testweb::TestWebServer server;
    // The version reply goes by path and the login reply by form, so each can raise its own flag.
    server.AnswerPath("/blinkvale", testweb::MarkedReply("VERSION107"));
    server.AnswerForm("login", "LOGIN1U");
    Options().SetOn(BvOptions::Flag::AutoUpdates, true);
    BvOnlineSettings settings;
    settings.SetWebService(testpeer::kLoopback, "web.test", server.Port());
    BvNetworkManager client(Coordinator(), settings);
    // The links object hands the client's replies to the menus; both flags below reach the menu
    // manager through it.
    client.SetLinks(std::make_unique<BvScreenWebLinks>(&Menus(), Coordinator().Popup(), Coordinator().Translations()));
    // Replies are taken in by Poll, so the condition is tested after each poll, and the wait ends
    // after a bounded time if nothing arrives.
    const auto polledUntil = [&client](const std::function<bool()>& condition) {
        return boundedwait::BecomesTrue(testweb::kArrives, [&] {
            client.Poll();
            return condition();
        });
    };
    // No request is made by the test here: with automatic updates on, the client asks for the
    // version itself.
    EXPECT_TRUE(polledUntil([this] { return Menus().UpdateAvailable(); }));
    client.SendLogin("ann", "pw");
    EXPECT_TRUE(polledUntil([this] { return Menus().UpdateRequired(); }));
    // Stopped while the server and the menus it talks to still exist.
    client.Stop();
}
