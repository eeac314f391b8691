/*
 * Drives the character screen from the main menu with keys, pointer and pad, and checks what each
 * way out leaves in the live player, the race manager's picture and the profile file. Confirming
 * puts the selection in both player and file, while going back drops it. The tests share one
 * profile file, so the fixture removes it before and after each of them.
 */
#include "Menus/BvCharacterSelectScreen.h"

#include "Core/BvCharacterTables.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvProfile.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Gameplay/OvGameplayManager.h"
#include "MenuScreenFixture.h"
#include "Screen/KeCursorKind.h"
#include "Screen/Surface/KeImage.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr KeKey kUp = KeKey::Up, kDown = KeKey::Down, kLeft = KeKey::Left, kRight = KeKey::Right,
                kEscape = KeKey::Escape, kReturn = KeKey::Return;

// The front end with a race manager (its live player on the fixture level)
// and three characters of size 64: the default one and two more.
class BvCharacterSelectScreenTest : public MenuScreenFixture {
protected:
    BvCharacterSelectScreenTest()
    {
        // The tables give picture 0 and the loop adds 1 and 2. The added ones load the same file,
        // so the tests tell pictures apart by pointer, not by looks.
        m_world.FillCharacterTables();
        for (int i = 0; i < 2; ++i) {
            PlayerImageTable[64].push_back(new KeImage(nullptr, 0, 0, nullptr, "Assets/Characters/Default.png"));
        }
        // Goes before the race manager is made, so that no stored character reaches its player and
        // the tests start from skin 0.
        std::filesystem::remove(BvProfile::FilePath());
        Coordinator().ReplaceGameplay();
    }

    ~BvCharacterSelectScreenTest() override { std::filesystem::remove(BvProfile::FilePath()); }

    // The main menu's character button, clicked, and the screen's first frame.
    void OpenCharacterSelect()
    {
        MenuFrame();
        const KeButton& button = *Menus().Menu().List()->GetButtons()[4];
        ASSERT_TRUE(button.IsEnabled());
        m_frames.ClickAt(button.Left() + 5, button.Top() + 5);
        MenuFrame();
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenCharacterSelect);
        MenuFrame();
    }

    BvCharacterSelectScreen& Screen() { return *Menus().CharacterSelect(); }
    OvGameplayManager& Gameplay() { return *Coordinator().Gameplay(); }
    OvPlayer& Player() { return *Gameplay().LivePlayer(); }
    static std::string Profile() { return testenv::ReadTextFile(BvProfile::FilePath()); }
    static bool HasProfile() { return std::filesystem::exists(BvProfile::FilePath()); }
};

} // namespace

TEST_F(BvCharacterSelectScreenTest, ConfirmGivesThePlayerTheSkinAndStoresIt)
{
    ASSERT_EQ(BvCharacterSelectScreen::CharacterCount(), 3);
    OpenCharacterSelect();
    // Each picture takes 70 pixels, so three span 210, and half of that, 105, left of the middle
    // at 320 gives 215.
    EXPECT_EQ(Screen().RowX(), 320 - 35 * 3);
    EXPECT_EQ(Screen().Selection(), 0);
    Press(kRight);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(Screen().Selection(), 2) << "the last picture";
    Press(kLeft);
    EXPECT_EQ(Screen().Selection(), 1);
    // The red frame round the second picture while the row is current.
    MenuFrame();
    // The second picture starts at 215 + 70 = 285, so x 283 lies in the frame just left of it.
    // Once Down hands the focus to the buttons, the same pixel is white.
    EXPECT_EQ(Pixel(Screen().RowX() + 70 - 2, 128), 0xFF0000u);
    WriteFrame("CharacterSelect");
    Press(kDown);
    MenuFrame();
    EXPECT_EQ(Pixel(Screen().RowX() + 70 - 2, 128), 0xFFFFFFu);
    // With the buttons active, Right moves from back to confirm and no longer changes the picture,
    // so skin 1 is what gets stored.
    Press(kRight);
    Press(kReturn);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    EXPECT_EQ(Player().Skin(), 1);
    EXPECT_EQ(Profile(), "1");
    EXPECT_EQ(Gameplay().PlayerImage(), PlayerImageTable[64][1]);

    // Unchanged, confirming still writes the profile again.
    std::filesystem::remove(BvProfile::FilePath());
    OpenCharacterSelect();
    EXPECT_EQ(Screen().Selection(), 1) << "the next visit starts on the player's character";
    const KeButton& confirm = *Screen().Menu().List()->GetButtons()[1];
    m_frames.ClickAt(confirm.Left() + 5, confirm.Top() + 5);
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    EXPECT_EQ(Profile(), "1");
}

TEST_F(BvCharacterSelectScreenTest, ACharacterThatCouldNotBeKeptIsToldOnTheMainMenu)
{
    // Written after the manager was made, so the player still has skin 0 and one Right selects 1.
    // The 2 differs from both, so finding it afterwards shows that the file kept its old text.
    testenv::WriteTextFile(BvProfile::FilePath(), "2");
    OpenCharacterSelect();
    {
        // The guard lives for this block alone, so the confirming Return has to stay inside it.
        const testenv::UnwritableFolder folder(testenv::UserDataFolder());
        if (!folder.Made()) {
            GTEST_SKIP() << "no folder here can be kept from being written";
        }
        Press(kRight);
        Press(kDown);
        Press(kRight);
        Press(kReturn);
    }
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    EXPECT_EQ(Player().Skin(), 1) << "for the rest of this run";
    EXPECT_EQ(Profile(), "2");
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::CharacterNotSaved)));
    MenuFrame();
    EXPECT_TRUE(Popup().IsActive()) << "the main menu shows it until it is closed";
}

TEST_F(BvCharacterSelectScreenTest, EveryWayBackLeavesTheSkinAndTheProfile)
{
    enum Way { Escape, PadB, ReturnOnBack, ClickOnBack };
    const BvCharacterSelectScreen* first = nullptr;
    for (const Way way : {Escape, PadB, ReturnOnBack, ClickOnBack}) {
        OpenCharacterSelect();
        if (first == nullptr) {
            first = &Screen();
        }
        EXPECT_EQ(&Screen(), first) << "made once";
        // Each round moves to picture 1 before leaving, so 0 here also shows that the round before
        // left no choice behind.
        EXPECT_EQ(Screen().Selection(), 0) << way;
        EXPECT_FALSE(Screen().Menu().List()->IsActive()) << way;
        Press(kRight);
        switch (way) {
        case Escape: Press(kEscape); break;
        case PadB:
            m_pad.state.b = true;
            MenuFrame();
            m_pad.state.b = false;
            break;
        case ReturnOnBack:
            // Down lands on back, the first button, so Return leaves without confirming;
            // confirming would take a Right in between.
            Press(kDown);
            Press(kReturn);
            break;
        case ClickOnBack: {
            const KeButton& back = *Screen().Menu().List()->GetButtons()[0];
            m_frames.ClickAt(back.Left() + 5, back.Top() + 5);
            MenuFrame();
            break;
        }
        }
        EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu) << way;
        EXPECT_EQ(Player().Skin(), 0) << way;
        EXPECT_FALSE(HasProfile()) << way;
        EXPECT_EQ(Gameplay().PlayerImage(), PlayerImageTable[64][0]) << way;
    }
}

TEST_F(BvCharacterSelectScreenTest, ThePointerSelectsAPictureOnlyOnceItMovedHere)
{
    OpenCharacterSelect();
    const int y = 160;
    const auto pictureX = [this](int index) { return Screen().RowX() + 70 * index + 32; };
    m_frames.MoveMouse(pictureX(2), y);
    MenuFrame();
    // Moved since the screen's first frame, which saw the click on the main menu.
    EXPECT_EQ(Screen().Selection(), 2);
    EXPECT_EQ(KeCursorMode, KeCursorHand);
    // A key ends mouse mode: the resting pointer selects nothing until it moves.
    Press(kLeft);
    EXPECT_EQ(Screen().Selection(), 1);
    // The pointer still rests on picture 2, so a selection that followed it would jump from 1 back
    // to 2 in this frame.
    MenuFrame();
    EXPECT_EQ(Screen().Selection(), 1);
    EXPECT_FALSE(Screen().MouseMode());
    // The picture's edges count; the gap between two does not.
    m_frames.MoveMouse(Screen().RowX() + 64, 130);
    MenuFrame();
    EXPECT_EQ(Screen().Selection(), 0);
    // Picture 0 ends at 215 + 64 = 279 and picture 1 starts at 285, so 281 hits neither and the
    // selection stays.
    m_frames.MoveMouse(Screen().RowX() + 66, 150);
    MenuFrame();
    EXPECT_EQ(Screen().Selection(), 0);
    EXPECT_EQ(KeCursorMode, KeCursorArrow);
    Press(kUp);
    EXPECT_FALSE(Screen().Menu().List()->IsActive());
}

TEST_F(BvCharacterSelectScreenTest, ARowFirstMadeAtBlockSize32KeepsItsPlace)
{
    Environment().SetBlockSize(32);
    OpenCharacterSelect();
    // The step is 36 pixels here, so the row starts at 320 - 54 = 266. Block size 64 would give
    // 215, but the screen is made once and keeps the place worked out then.
    EXPECT_EQ(Screen().RowX(), 320 - 18 * 3);
    Press(kEscape);
    Environment().SetBlockSize(64);
    OpenCharacterSelect();
    EXPECT_EQ(Screen().RowX(), 320 - 18 * 3);
}

TEST_F(BvCharacterSelectScreenTest, AStoredSkinOutsideTheRowStartsOnTheFirstCharacter)
{
    testenv::WriteTextFile(BvProfile::FilePath(), "7");
    Coordinator().ReplaceGameplay();
    EXPECT_EQ(Player().Skin(), 0);
    // Also a skin set outside the row by other means.
    Player().SetSkin(7);
    OpenCharacterSelect();
    // The screen checks the skin itself on opening. Confirming then replaces the 7 in the file
    // with 0.
    EXPECT_EQ(Screen().Selection(), 0);
    Press(kDown);
    Press(kRight);
    Press(kReturn);
    EXPECT_EQ(Player().Skin(), 0);
    EXPECT_EQ(Profile(), "0");
}
