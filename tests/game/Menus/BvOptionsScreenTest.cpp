#include "Menus/BvOptionsScreen.h"

#include "Core/BvLanguageList.h"
#include "Core/BvLine.h"

#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "MenuScreenFixture.h"
#include "Screen/KeCursorKind.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr KeKey kUp = KeKey::Up, kDown = KeKey::Down, kLeft = KeKey::Left, kRight = KeKey::Right, kSpace = KeKey::Space,
                kEscape = KeKey::Escape, kReturn = KeKey::Return;

class BvOptionsScreenTest : public MenuScreenFixture {
protected:
    BvOptionsScreenTest()
    {
        // The stored options: every box differs from its neighbour.
        const std::pair<const char*, const char*> stored[] = {
            {"Language", "English"},         {"Fullscreen", "0"}, {"Music", "1"}, {"3DGraphics", "0"},
            {"AnimatedMenuBackground", "1"}, {"AutoUpdates", "0"}};
        for (const auto& [key, value] : stored) {
            Options().Set(key, value);
        }
        Options().Save();
        m_languages->ReadFromOptions();
    }

    // Later tests of the same run start without an options file.
    ~BvOptionsScreenTest() override { std::filesystem::remove(testenv::UserDataFolder() / "options.dat"); }

    // The main menu's options button, clicked; the screen's first frame
    // sees the pointer at (restX, restY) when they are given.
    void OpenOptions(int restX = 0, int restY = 0)
    {
        MenuFrame();
        const KeButton& button = *Menus().Menu().List()->GetButtons()[5];
        ASSERT_TRUE(button.IsEnabled());
        m_frames.ClickAt(button.Left() + 5, button.Top() + 5);
        MenuFrame();
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenOptions);
        if (restX != 0) {
            m_frames.MoveMouse(restX, restY);
        }
        MenuFrame();
    }

    BvOptionsScreen& Screen() { return *Menus().OptionsScreen(); }
    void PressPadA()
    {
        m_pad.state.a = true;
        MenuFrame();
        m_pad.state.a = false;
        MenuFrame();
    }
    std::vector<bool> Checked()
    {
        std::vector<bool> checked;
        for (int32_t row = 1; row <= BvOptionsScreen::kBoxCount; ++row) {
            checked.push_back(Screen().Box(row).IsChecked());
        }
        return checked;
    }
    void MoveTo(int x, int y)
    {
        m_frames.MoveMouse(x, y);
        MenuFrame();
    }
    std::string OptionsFile() { return testenv::ReadTextFile(testenv::UserDataFolder() / "options.dat"); }
};

const std::vector<bool> kStored = {false, true, false, true, false};

} // namespace

TEST_F(BvOptionsScreenTest, ShowsTheFlagsCentredAndTheBoxesAsStored)
{
    OpenOptions();
    EXPECT_EQ(Screen().FlagRowX(), 320 - 4 * 80 / 2);
    EXPECT_EQ(Screen().LanguageIndex(), 1);
    EXPECT_EQ(Screen().Row(), BvOptionsScreen::kFlagRow);
    EXPECT_EQ(Checked(), kStored);
    const char* const names[] = {"ipt_fullscreen", "ipt_music", "ipt_3d_graphics", "ipt_animated_menu_background",
                                 "ipt_auto_updates"};
    for (int32_t row = 1; row <= BvOptionsScreen::kBoxCount; ++row) {
        const KeCheckbox& box = Screen().Box(row);
        EXPECT_EQ(box.Name(), names[row - 1]);
        EXPECT_EQ(box.X(), 100.0f);
        EXPECT_EQ(box.Y(), 200.0f + 50.0f * static_cast<float>(row));
        EXPECT_FALSE(box.IsFocused()) << row;
        // A screen without a window is no software path: the 3D box stays usable.
        EXPECT_TRUE(box.IsEnabled()) << row;
    }
    // The red frame round English, the second flag; back and save centred at the bottom.
    EXPECT_EQ(Pixel(160 + 86 - 2, 128), 0xFF0000u);
    const std::vector<KeButton*> buttons = Screen().Menu().List()->GetButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->LabelText(), KeText::UpperCase(LineText(BvLine::Back)));
    EXPECT_EQ(buttons[1]->LabelText(), KeText::UpperCase(LineText(BvLine::Save)));
    EXPECT_EQ(buttons[0]->Left(), 320 - 205);
    EXPECT_EQ(buttons[1]->Left(), 320 + 5);
    WriteFrame("Options");
}

TEST_F(BvOptionsScreenTest, RowsFollowTheKeysAndStopAtTheirEnds)
{
    struct Step {
        KeKey key;
        int32_t row;
        int32_t language;
        bool menuActive;
        int32_t selected;
    };
    // clang-format off
    const Step steps[] = {
        {kUp,    0, 1, false, 0},  // Up from the flags stays there
        {kLeft,  0, 0, false, 0},
        {kLeft,  0, 0, false, 0},  // the first flag
        {kRight, 0, 1, false, 0},
        {kRight, 0, 2, false, 0},
        {kRight, 0, 3, false, 0},
        {kRight, 0, 3, false, 0},  // the last flag
        {kDown,  1, 3, false, 0},
        {kLeft,  1, 3, false, 0},  // the boxes take no Left or Right
        {kRight, 1, 3, false, 0},
        {kDown,  2, 3, false, 0},
        {kDown,  3, 3, false, 0},
        {kDown,  4, 3, false, 0},
        {kDown,  5, 3, false, 0},
        {kDown,  6, 3, true,  0},  // back selected the first time
        {kDown,  6, 3, true,  0},
        {kRight, 6, 3, true,  1},
        {kRight, 6, 3, true,  0},  // wraps
        {kLeft,  6, 3, true,  1},
        {kUp,    5, 3, false, 1},
        {kDown,  6, 3, true,  1},  // save still selected
    };
    // clang-format on
    OpenOptions();
    for (const Step& step : steps) {
        const std::string trace = std::to_string(static_cast<int>(step.key)) + " to row " + std::to_string(step.row);
        Press(step.key);
        ASSERT_EQ(Screen().Row(), step.row) << trace;
        EXPECT_EQ(Screen().LanguageIndex(), step.language) << trace;
        EXPECT_EQ(Screen().Menu().List()->IsActive(), step.menuActive) << trace;
        EXPECT_EQ(Screen().Menu().List()->Selected(), step.selected) << trace;
        for (int32_t row = 1; row <= BvOptionsScreen::kBoxCount; ++row) {
            EXPECT_EQ(Screen().Box(row).IsFocused(), row == step.row) << trace << ", box " << row;
        }
    }
    EXPECT_EQ(Checked(), kStored);
}

TEST_F(BvOptionsScreenTest, PadAAndSpaceToggleOnlyTheBoxOfTheRow)
{
    OpenOptions();
    PressPadA();
    EXPECT_EQ(Checked(), kStored) << "row 0";
    std::vector<bool> expected = kStored;
    for (int32_t row = 1; row <= BvOptionsScreen::kBoxCount; ++row) {
        Press(kDown);
        PressPadA();
        expected[static_cast<size_t>(row - 1)] = !expected[static_cast<size_t>(row - 1)];
        EXPECT_EQ(Checked(), expected) << row;
    }
    Press(kSpace);
    expected[4] = !expected[4];
    EXPECT_EQ(Checked(), expected);
    // On the menu pad A chooses back, which toggles nothing.
    Press(kDown);
    PressPadA();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
}

TEST_F(BvOptionsScreenTest, EveryWayBackForgetsTheChangesAndLeavesOptionsDatAsItWas)
{
    enum Way { Escape, PadB, ReturnOnBack, PadAOnBack, ClickOnBack };
    const std::string stored = OptionsFile();
    for (const Way way : {Escape, PadB, ReturnOnBack, PadAOnBack, ClickOnBack}) {
        OpenOptions();
        // French, full screen on, music off.
        Press(kRight);
        Press(kDown);
        Press(kSpace);
        Press(kDown);
        Press(kSpace);
        ASSERT_NE(Checked(), kStored);
        switch (way) {
        case Escape: Press(kEscape); break;
        case PadB:
            m_pad.state.b = true;
            MenuFrame();
            m_pad.state.b = false;
            break;
        case ReturnOnBack:
        case PadAOnBack:
            for (int i = 0; i < 4; ++i) {
                Press(kDown);
            }
            way == ReturnOnBack ? Press(kReturn) : PressPadA();
            break;
        case ClickOnBack: {
            // The menu is inactive: the click alone leaves.
            const KeButton& back = *Screen().Menu().List()->GetButtons()[0];
            m_frames.ClickAt(back.Left() + 5, back.Top() + 5);
            MenuFrame();
            break;
        }
        }
        EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu) << way;
        EXPECT_EQ(OptionsFile(), stored) << way;
        EXPECT_EQ(Options().Language(), "English") << way;
        EXPECT_FALSE(Options().Fullscreen()) << way;
        EXPECT_TRUE(Options().Music()) << way;
        // The next opening shows the stored values again.
        OpenOptions();
        EXPECT_EQ(Checked(), kStored) << way;
        EXPECT_EQ(Screen().LanguageIndex(), 1) << way;
        EXPECT_EQ(Screen().Row(), BvOptionsScreen::kFlagRow) << way;
        Press(kEscape);
    }
}

TEST_F(BvOptionsScreenTest, ThePointerChoosesFlagsAndBoxesOnlyOnceItMovedHere)
{
    const int flagY = 150;
    const auto flagX = [](int index) { return 160 + 86 * index + 40; };
    // The first position seen on the screen is no movement.
    OpenOptions(flagX(3), flagY);
    MenuFrame();
    EXPECT_FALSE(Screen().MouseMode());
    EXPECT_EQ(Screen().LanguageIndex(), 1);
    MoveTo(flagX(3) + 1, flagY);
    EXPECT_TRUE(Screen().MouseMode());
    EXPECT_EQ(Screen().LanguageIndex(), 3);
    EXPECT_EQ(KeCursorMode, KeCursorHand);
    // The box's edges count; between the flags nothing is hit.
    MoveTo(Screen().FlagRowX() + 86 * 2, 130);
    EXPECT_EQ(Screen().LanguageIndex(), 2);
    MoveTo(Screen().FlagRowX() + 86 * 2 - 3, 150);
    EXPECT_EQ(Screen().LanguageIndex(), 2);
    EXPECT_EQ(KeCursorMode, KeCursorArrow);

    // Over the music box: its row; a click toggles it.
    MoveTo(110, 310);
    EXPECT_EQ(Screen().Row(), 2);
    EXPECT_TRUE(Screen().Box(2).IsFocused());
    m_frames.ClickAt(110, 310);
    MenuFrame();
    EXPECT_FALSE(Screen().Box(2).IsChecked());

    // A key hands the row back to the keys until the pointer moves again.
    Press(kDown);
    EXPECT_FALSE(Screen().MouseMode());
    MenuFrame();
    EXPECT_EQ(Screen().Row(), 3);

    // Over the save button the menu takes the row.
    const KeButton& save = *Screen().Menu().List()->GetButtons()[1];
    MoveTo(save.Left() + 10, save.Top() + 10);
    MoveTo(save.Left() + 11, save.Top() + 10);
    MenuFrame();
    EXPECT_EQ(Screen().Row(), BvOptionsScreen::kMenuRow);
    EXPECT_EQ(Screen().Menu().List()->Selected(), 1);
}

// Full screen: the window grows under the pointer resting on the music box,
// which then stands over the language flags. The row stays until it moves.
TEST_F(BvOptionsScreenTest, AWindowThatChangesSizeUnderARestingPointerChoosesNothing)
{
    OpenOptions(110, 310);
    MoveTo(111, 310);
    ASSERT_EQ(Screen().Row(), 2);
    const int32_t language = Screen().LanguageIndex();
    constexpr float kScale = 1.6f;
    constexpr int32_t kBar = 80;
    m_frames.input.SetViewport(kBar, 0, kScale, kScale);
    const int flagX = Screen().FlagRowX() + 86 * 3 + 40;
    const auto windowX = [&](int32_t x) { return static_cast<int>(static_cast<float>(x + kBar) * kScale); };
    MoveTo(windowX(flagX), static_cast<int>(150 * kScale));
    MenuFrame();
    EXPECT_FALSE(Screen().MouseMode());
    EXPECT_EQ(Screen().Row(), 2);
    EXPECT_EQ(Screen().LanguageIndex(), language);
    MoveTo(windowX(flagX) + 3, static_cast<int>(150 * kScale));
    EXPECT_EQ(Screen().LanguageIndex(), 3);
}
