/*
 * Drives the party's player list through typing, keys and clicks, and compares the stored players
 * with what the screen shows. The screen edits one entry at a time: typing stores the name in the
 * party, the bottom menu adds an entry, starts or leaves, and the player menu steps between
 * entries or deletes one. Which buttons these menus offer depends on the entry and on the players
 * stored, so labels are checked after each step. Requests that cannot be met open a popup, which
 * has to be closed before the test goes on.
 */
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeTextInput.h"
#include "PartyFixture.h"
#include "Text/KeText.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<BvLine>;
using NameList = std::vector<std::string>;

class PartyPlayersTest : public partytest::PartyFixture {
protected:
    PartyPlayersTest() { OpenParty(); }

    // The index counts from 0 while the text counts from 1: Row(0) begins with "1. ".
    std::string Row(int32_t i) { return PlayersScreen().ListRow(i).Text(); }
};

TEST_F(PartyPlayersTest, OpensOnAnEmptyFirstEntryWithLeaveAndAdd)
{
    EXPECT_EQ(Coordinator().Session().gameMode, BvGameModeParty);
    EXPECT_EQ(Party().View(), BvPartyView::PlayerList);
    EXPECT_EQ(PlayersScreen().Caption().Text(), LineText(BvLine::NameOfThe) + " " + LineText(BvLine::FirstPlayer));
    for (int32_t i = 0; i < BvPartyPlayersScreen::kRows; ++i) {
        EXPECT_EQ(Row(i), std::to_string(i + 1) + ". ") << i;
    }
    // Start is missing as long as no player is stored; the first typed letter brings it in.
    EXPECT_EQ(Labels(PlayersScreen().BottomMenu()), (Lines{BvLine::Menu, BvLine::AddPlayer}));
    EXPECT_EQ(SelectedLabel(PlayersScreen().BottomMenu()), KeText::UpperCase(LineText(BvLine::AddPlayer)));
    EXPECT_TRUE(PlayersScreen().PlayerMenu().List()->GetButtons().empty());
    EXPECT_TRUE(PlayersScreen().NameInput().IsFocused());
    EXPECT_EQ(PlayersScreen().NameInput().Text(), "");
    EXPECT_EQ(PlayersScreen().HighlightedSkin(), 0);
    // Three faces of 64 pixels, 70 apart, centred: 320 - 35 x 3.
    EXPECT_EQ(PlayersScreen().SkinRowX(), 215);
    MenuFrame();
    EXPECT_EQ(Pixel(215 - 2, 228), 0xFFFFFFu); // the white frame of the highlighted face
    WriteFrame("PartyPlayers");
}

TEST_F(PartyPlayersTest, ANameIsListedAsItIsTyped)
{
    Type("a");
    // The first letter already stores the player; no Return or add is needed.
    EXPECT_EQ(Names(), (NameList{"a"}));
    EXPECT_EQ(Row(0), "1. a");
    // The first player can start at once.
    EXPECT_EQ(Labels(PlayersScreen().BottomMenu()), (Lines{BvLine::Menu, BvLine::AddPlayer, BvLine::StartParty}));
    Type("nn");
    EXPECT_EQ(Row(0), "1. ann");
    // The skin chosen goes with the next storing of the entry.
    Key(KeKey::Down);
    // Three presses from face 0 end on face 2, the last of three: the third changes nothing, and
    // the row does not wrap round to the first.
    Key(KeKey::Right);
    Key(KeKey::Right);
    Key(KeKey::Right);
    EXPECT_EQ(PlayersScreen().SelectedSkin(), 2);
    Choose(PlayersScreen().BottomMenu(), BvLine::AddPlayer);
    EXPECT_EQ(Party().Players()[0].skin, 2);
    EXPECT_EQ(PlayersScreen().EditedIndex(), 1);
    EXPECT_EQ(PlayersScreen().Caption().Text(),
              LineText(BvLine::NameOfThe) + " " + LineText(LineAfter(BvLine::FirstPlayer, 1)));
    // The second entry is still empty, yet start is offered because one player is stored.
    EXPECT_EQ(Labels(PlayersScreen().BottomMenu()), (Lines{BvLine::Menu, BvLine::AddPlayer, BvLine::StartParty}));
    EXPECT_EQ(Labels(PlayersScreen().PlayerMenu()), (Lines{BvLine::Previous, BvLine::Delete}));
}

TEST_F(PartyPlayersTest, StartNeedsANameForALonePlayer)
{
    struct Case {
        std::vector<const char*> typed;
        bool addAfter;
        bool starts;
        size_t players;
    };
    // One typed name starts; start on an empty second entry with one player
    // asks for a name, with two players it starts.
    const Case cases[] = {{{"ann"}, false, true, 1}, {{"ann"}, true, false, 1}, {{"ann", "bob"}, true, true, 2}};
    for (const Case& c : cases) {
        // Each case needs an empty party. Going back to the main menu forgets the players, and the
        // view is set back because a case that started has left it at the mode choice.
        PlayersScreen().BackToMainMenu();
        Party().SetView(BvPartyView::PlayerList);
        OpenParty();
        bool first = true;
        for (const char* name : c.typed) {
            if (!first) {
                // Add goes between names only, so a case without addAfter presses start while its
                // last typed name is still the entry being edited.
                Choose(PlayersScreen().BottomMenu(), BvLine::AddPlayer);
            }
            first = false;
            Type(name);
        }
        if (c.addAfter) {
            Choose(PlayersScreen().BottomMenu(), BvLine::AddPlayer);
        }
        Choose(PlayersScreen().BottomMenu(), BvLine::StartParty);
        // In the third case the empty entry is the third one. It is passed over and not stored, so
        // the count stays at two and the round can go on to the mode choice.
        EXPECT_EQ(Party().View() == BvPartyView::ModeChoice, c.starts) << c.typed.size() << c.addAfter;
        EXPECT_EQ(Popup().IsActive(), !c.starts);
        if (!c.starts) {
            EXPECT_EQ(Popup().DialogId(), "NONAME");
            Key(KeKey::Return);
            EXPECT_FALSE(Popup().IsActive());
        }
        EXPECT_EQ(Party().Players().size(), c.players);
    }
    // Add with nothing typed asks for a name too.
    Party().SetView(BvPartyView::PlayerList);
    PlayersScreen().BackToMainMenu();
    OpenParty();
    Choose(PlayersScreen().BottomMenu(), BvLine::AddPlayer);
    EXPECT_EQ(Popup().DialogId(), "NONAME");
    EXPECT_TRUE(Party().Players().empty());
}

// As many rows as players; a tenth asked for is told the list is full, and
// what is typed next changes nobody's name.
TEST_F(PartyPlayersTest, NinePlayersFillTheListAndATenthAskedForIsToldAndChangesNoName)
{
    EXPECT_EQ(BvPartyPlayersScreen::kRows, 9);
    EnterPlayers({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    ASSERT_EQ(Party().PlayerCount(), 9);
    EXPECT_EQ(Row(8), "9. i");
    // Add keeps its place under the pointer; start is the way on.
    EXPECT_EQ(Labels(PlayersScreen().BottomMenu()), (Lines{BvLine::Menu, BvLine::AddPlayer, BvLine::StartParty}));
    EXPECT_EQ(PlayersScreen().EditedIndex(), 8);
    // With the list full the ninth entry is still the one edited, so this letter turns "i" into
    // "iz" before add is refused.
    Type("z");
    Choose(PlayersScreen().BottomMenu(), BvLine::AddPlayer);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "PARTY_FULL");
    EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::PartyFull)));
    Key(KeKey::Return);
    EXPECT_FALSE(Popup().IsActive());
    // Closing the notice takes the focus off the name and puts the selection on start. That is why
    // the "j" typed next is lost and the name does not become "izj".
    EXPECT_FALSE(PlayersScreen().NameInput().IsFocused());
    EXPECT_EQ(SelectedLabel(PlayersScreen().BottomMenu()), KeText::UpperCase(LineText(BvLine::StartParty)));
    Type("j");
    EXPECT_EQ(Party().PlayerCount(), 9);
    EXPECT_EQ(Party().Players()[8].name, "iz");
    EXPECT_EQ(Row(8), "9. iz");
    MenuFrame();
    WriteFrame("PartyPlayersFull");
}

TEST_F(PartyPlayersTest, RemoveShowsThePlayerWhoMovedUpOrStepsBackFromTheLast)
{
    EnterPlayers({"ann", "bob", "cid"});
    // The last name entered, cid at index 2, is being edited, so one step back shows bob at index
    // 1.
    Choose(PlayersScreen().PlayerMenu(), BvLine::Previous);
    ASSERT_EQ(PlayersScreen().EditedIndex(), 1);
    EXPECT_EQ(PlayersScreen().NameInput().Text(), "bob");
    EXPECT_EQ(Labels(PlayersScreen().PlayerMenu()), (Lines{BvLine::Previous, BvLine::Delete, BvLine::Next}));
    // Cid moves from index 2 to 1, and the screen stays at index 1 and so shows him. Deleting him
    // in turn leaves no index 1, so the screen steps back to ann at 0.
    Choose(PlayersScreen().PlayerMenu(), BvLine::Delete);
    EXPECT_EQ(Names(), (NameList{"ann", "cid"}));
    EXPECT_EQ(PlayersScreen().EditedIndex(), 1);
    EXPECT_EQ(PlayersScreen().NameInput().Text(), "cid");
    Choose(PlayersScreen().PlayerMenu(), BvLine::Delete);
    EXPECT_EQ(Names(), (NameList{"ann"}));
    EXPECT_EQ(PlayersScreen().EditedIndex(), 0);
    EXPECT_EQ(PlayersScreen().NameInput().Text(), "ann");
    // The first entry has next only.
    EXPECT_TRUE(PlayersScreen().PlayerMenu().List()->GetButtons().empty());
}

TEST_F(PartyPlayersTest, OnANewEntryRemoveChangesNothingAndPreviousStoresItUnnamed)
{
    EnterPlayers({"ann"});
    Choose(PlayersScreen().BottomMenu(), BvLine::AddPlayer);
    // Entry 1 has not been stored yet, so there is nobody to remove and the screen stays on it.
    Choose(PlayersScreen().PlayerMenu(), BvLine::Delete);
    EXPECT_EQ(Names(), (NameList{"ann"}));
    EXPECT_EQ(PlayersScreen().EditedIndex(), 1);
    // Stepping back stores the empty entry, unlike start, which skips it. The party then has two
    // players, one without a name, and the first entry gets a next button.
    Choose(PlayersScreen().PlayerMenu(), BvLine::Previous);
    EXPECT_EQ(Names(), (NameList{"ann", ""}));
    EXPECT_EQ(PlayersScreen().EditedIndex(), 0);
    EXPECT_EQ(Labels(PlayersScreen().PlayerMenu()), (Lines{BvLine::Next}));
}

TEST_F(PartyPlayersTest, EscapeLeavesAtOnceOnlyWhileNothingIsEntered)
{
    // No player is stored, so no question is asked; after a name is typed the same key opens the
    // popup instead.
    Key(KeKey::Escape);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    OpenParty();
    Type("ann");
    Key(KeKey::Escape);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenParty);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "MENU");
    // Its refusal keeps the players; its confirmation leaves and forgets them.
    Key(KeKey::Return);
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_EQ(Names(), (NameList{"ann"}));
    Key(KeKey::Escape);
    // The popup opens with the refusal selected, so Return alone keeps the players. Right has to
    // move to the confirmation first.
    Key(KeKey::Right);
    Key(KeKey::Return);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    EXPECT_TRUE(Party().Players().empty());
    OpenParty();
    EXPECT_EQ(PlayersScreen().NameInput().Text(), "");
    EXPECT_EQ(Row(0), "1. ");
}

TEST_F(PartyPlayersTest, AClickOnAFaceChoosesItForTheEntry)
{
    // Faces are 70 pixels apart and 64 wide, so 30 pixels in is near the middle of one: 215 + 70 +
    // 30 = 315 for the second face.
    const int32_t x = PlayersScreen().SkinRowX() + 70 * 1 + 30;
    ClickAt(x, 260);
    EXPECT_EQ(PlayersScreen().SelectedSkin(), 1);
    EXPECT_EQ(PlayersScreen().FocusRow(), 1);
    EXPECT_FALSE(PlayersScreen().NameInput().IsFocused());
    // Only the pointer moves, to 215 + 140 + 30 = 385 on the third face. The highlight follows it,
    // while the chosen skin changes on a click alone.
    m_frames.MoveMouse(PlayersScreen().SkinRowX() + 70 * 2 + 30, 260);
    MenuFrame();
    EXPECT_EQ(PlayersScreen().HighlightedSkin(), 2);
    EXPECT_EQ(PlayersScreen().SelectedSkin(), 1);
}

// A slow frame carries the last letters and the Down after them.
TEST_F(PartyPlayersTest, LettersTypedInTheFrameOfDownStayInTheName)
{
    // Letters and Down are both queued on the frame source before a frame runs, so one frame
    // receives them together. The letters must reach the name before Down takes the focus away.
    m_frames.Type("Ann");
    m_frames.Tap(SDL_SCANCODE_DOWN);
    MenuFrame();
    MenuFrame();
    EXPECT_EQ(Names(), (NameList{"Ann"}));
    EXPECT_FALSE(PlayersScreen().NameInput().IsFocused());
}

// The pointer rests on ADD PLAYER from the first click on: every click there
// adds the name typed since, however the keys moved the focus meanwhile.
TEST_F(PartyPlayersTest, EveryClickOnAButtonUnderARestingPointerCounts)
{
    Type("ann");
    const KeButton& add = *PlayersScreen().BottomMenu().List()->FindByLabel(LineText(BvLine::AddPlayer));
    // The centre is worked out once and used for every click, so the test also relies on add
    // staying in place when start joins the menu.
    const int x = add.Left() + add.Width() / 2;
    const int y = add.Top() + add.Height() / 2;
    ClickAt(x, y);
    ASSERT_EQ(PlayersScreen().EditedIndex(), 1);
    for (const char* name : {"bob", "cy"}) {
        Type(name);
        // Return comes between the name and the click to disturb the focus while the pointer stays
        // put. Each click must still add exactly one entry: the edited index goes from 1 to 2 for
        // bob and to 3 for cy.
        PressAndRun({SDL_SCANCODE_RETURN});
        m_frames.ClickAt(x, y);
        MenuFrame();
        MenuFrame();
    }
    EXPECT_EQ(Names(), (NameList{"ann", "bob", "cy"}));
    EXPECT_EQ(PlayersScreen().EditedIndex(), 3);
}

} // namespace
