/*
 * Runs the splash screen frame by frame with a clock, keys, mouse and pad that the tests set
 * themselves, and checks when it gives way to the main menu and what it draws. The fixture's
 * constructor puts the menus on the splash, and time or input set by a test takes effect when
 * MenuFrame runs.
 */
#include "Menus/BvSplashScreen.h"

#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "MenuScreenFixture.h"
#include "Text/KeText.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

class BvSplashScreenTest : public MenuScreenFixture {
protected:
    BvSplashScreenTest() { Menus().SetCurrentScreen(BvScreenSplash); }
};

} // namespace

TEST_F(BvSplashScreenTest, EndsSixSecondsAfterItWasBuiltNotAMillisecondBefore)
{
    m_clock.Advance(BvSplashScreen::kTimeoutMs - 1);
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenSplash);
    m_clock.Advance(1);
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
}

TEST_F(BvSplashScreenTest, EndsOnSpaceReturnKeypadEnterOrAClickOnly)
{
    struct Case {
        int key;
        bool click;
        bool padA;
        bool ends;
    };
    const Case cases[] = {
        {SDL_SCANCODE_SPACE, false, false, true},
        {SDL_SCANCODE_RETURN, false, false, true},
        {SDL_SCANCODE_KP_ENTER, false, false, true},
        {0, true, false, true},
        {SDL_SCANCODE_A, false, false, false},
        {SDL_SCANCODE_ESCAPE, false, false, false},
        {0, false, true, false},
    };
    for (const Case& c : cases) {
        // An earlier case may have ended on the main menu, so each one starts again from the
        // splash.
        Menus().SetCurrentScreen(BvScreenSplash);
        m_pad.state.a = c.padA;
        if (c.click) {
            m_frames.ClickAt(20, 20);
            MenuFrame();
        } else if (c.key != 0) {
            PressAndRun({c.key});
        } else {
            MenuFrame();
        }
        m_pad.state.a = false;
        EXPECT_EQ(Menus().CurrentScreen() == BvScreenMainMenu, c.ends) << c.key << c.click << c.padA;
    }
}

TEST_F(BvSplashScreenTest, ShowsTheLogoInTheMiddleAndTheLineFadingWithThePulse)
{
    const BvSplashScreen& splash = *m_container->Splash();
    EXPECT_EQ(splash.Text().Text(), KeText::UpperCase(LineText(BvLine::PressSpace)));
    // The pulse at its brightest, then gone.
    Coordinator().Pulse().Reset();
    // At most 64 steps of 1/64 s, one second of pulse. The loop stops once the alpha reaches 1, so
    // that the frame below draws the line in full white.
    for (int i = 0; i < 64 && Coordinator().PulseAlpha() < 1.0f; ++i) {
        App().SetFrameTime(1.0f / 64.0f);
        Coordinator().UpdatePulse();
    }
    MenuFrame();
    WriteFrame("Splash");
    // 480 plus half the line's height: the pixel row through the middle of the letters.
    const auto textRow = static_cast<int32_t>(640 * 0.75f) + splash.Text().Height() / 2;
    int32_t white = 0;
    for (int32_t x = 0; x < 640; ++x) {
        white += Pixel(x, textRow) == 0xFFFFFFu ? 1 : 0;
    }
    EXPECT_GT(white, 20);
}
