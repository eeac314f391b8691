/*
 * Drives the party's mode choice and map size views with keys, clicks and a pad, and reads the
 * result from the party's state and from rendered pixels. The fixture writes its tours, opens the
 * party and enters two players, so a test begins at the mode choice; ToMapSizes goes one view
 * further. From there a test either stays in the menus, where a popup tells why no race began, or
 * starts a Marathon and compares the party's drawn list with the level browser and the
 * environment, which must agree on the level.
 */
#include "App/KeRandom.h"
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvLevelBrowser.h"
#include "PartyFixture.h"
#include "Screen/KeColours.h"
#include "Text/KeText.h"
#include "Top/KaApp.h"

#include <gtest/gtest.h>

namespace {
using browsertest::TourSpec;
using Lines = std::vector<int32_t>;

// The party's mode choice and map sizes, reached from a player list of two.
class PartyModeTest : public partytest::PartyFixture {
protected:
    // A Marathon needs three different level numbers. Small offers four at the size ticked by
    // default, so a draw succeeds with the ticks untouched, while Large can only be drawn from
    // once 20 x 20 is ticked.
    explicit PartyModeTest(const std::vector<TourSpec>& tours = {{.name = "Small", .levels = 4},
                                                                 {.name = "Large", .levels = 3, .blockSize = 32}})
    {
        WriteTours(tours);
        OpenParty();
        StartWith({"ann", "bob"});
        MenuFrame();
    }

    // The frame's colour just outside the picture of that mode.
    uint32_t FrameColour(int32_t mode) { return Pixel(mode == 0 ? 108 : 336, 158); }

    void ToMapSizes()
    {
        // Right moves the choice from mode 0 to mode 1, the Marathon, and Return confirms it. The
        // ASSERT below leaves only this helper when it fails; the calling test would run on.
        Key(KeKey::Right);
        Key(KeKey::Return);
        ASSERT_EQ(Party().View(), BvPartyView::MapSizes);
        MenuFrame();
    }
};

TEST_F(PartyModeTest, LeftAndRightMoveTheRedFrameAndDownGivesTheBackButtonTheFocus)
{
    EXPECT_EQ(Party().ChosenMode(), 0);
    EXPECT_EQ(FrameColour(0), kRed);
    EXPECT_EQ(Party().ModeTitle().Text(), LineText(BvLine::Versus));
    WriteFrame("PartyModeChoice");
    Key(KeKey::Right);
    MenuFrame();
    EXPECT_EQ(Party().ChosenMode(), 1);
    EXPECT_EQ(FrameColour(1), kRed);
    EXPECT_NE(FrameColour(0), kRed);
    EXPECT_EQ(Party().ModeDescription().Text(), LineText(BvLine::MarathonDescription));
    Key(KeKey::Right); // nothing further right
    EXPECT_EQ(Party().ChosenMode(), 1);
    Key(KeKey::Down);
    MenuFrame();
    // White here means the choice is kept but the focus is elsewhere: the mode is still 1, so
    // colour and ChosenMode have to be checked separately.
    EXPECT_EQ(FrameColour(1), kWhite);
    Key(KeKey::Left); // the back button has the focus
    EXPECT_EQ(Party().ChosenMode(), 1);
    Key(KeKey::Return);
    EXPECT_EQ(Party().View(), BvPartyView::PlayerList);
}

TEST_F(PartyModeTest, ReturnOnVersusOpensTheLevelBrowserWithItsBackItemAlone)
{
    Key(KeKey::Return);
    EXPECT_EQ(Coordinator().Session().partyKind, BvPartyVersus);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    const std::vector<KeButton*> items = Menus().LevelBrowser()->Menu().List()->GetButtons();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->LabelText(), KeText::UpperCase(LineText(BvLine::Back)));
    EXPECT_EQ(Menus().LevelBrowser()->Heading().Text(), LineText(BvLine::Versus));
}

TEST_F(PartyModeTest, AClickOnTheMarathonPictureOpensTheMapSizesTickedAtTen)
{
    // The Marathon picture begins at (338, 160), two pixels inside the point FrameColour samples
    // at (336, 158), so this click lands at (438, 260), well within it.
    ClickAt(338 + 100, 160 + 100);
    EXPECT_EQ(Coordinator().Session().partyKind, BvPartyMarathon);
    EXPECT_EQ(Party().View(), BvPartyView::MapSizes);
    MenuFrame();
    EXPECT_TRUE(MapSizes().SmallCheckbox().IsChecked());
    EXPECT_FALSE(MapSizes().LargeCheckbox().IsChecked());
    EXPECT_EQ(MapSizes().CurrentFocus(), 0);
    EXPECT_TRUE(MapSizes().SmallCheckbox().IsFocused());
    WriteFrame("PartyMapSizes");
    Key(KeKey::Escape);
    EXPECT_EQ(Party().View(), BvPartyView::ModeChoice);
}

TEST_F(PartyModeTest, NoSizeTickedStartsNoRace)
{
    ToMapSizes();
    // The focus starts on the 10 x 10 checkbox and 20 x 20 is unticked from the start, so this one
    // Space leaves no size at all.
    Key(KeKey::Space); // 10 x 10 off
    EXPECT_FALSE(MapSizes().SmallCheckbox().IsChecked());
    Key(KeKey::Return);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "NO_MAPSIZES_USED");
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    EXPECT_EQ(Party().View(), BvPartyView::MapSizes);
}

TEST_F(PartyModeTest, DownFromTwentyReachesTheButtonsAndPadAToggles)
{
    ToMapSizes();
    Key(KeKey::Down);
    EXPECT_EQ(MapSizes().CurrentFocus(), 1);
    // The pad's state is set by hand and stays until changed. One frame with the button down and
    // one with it up make a single press, and A is no longer held when the next key arrives.
    m_pad.state.a = true;
    MenuFrame();
    m_pad.state.a = false;
    MenuFrame();
    EXPECT_TRUE(MapSizes().LargeCheckbox().IsChecked());
    Key(KeKey::Down);
    EXPECT_EQ(MapSizes().CurrentFocus(), 2);
    EXPECT_TRUE(MapSizes().Menu().List()->IsActive());
    EXPECT_FALSE(MapSizes().LargeCheckbox().IsFocused());
    Key(KeKey::Up);
    EXPECT_EQ(MapSizes().CurrentFocus(), 1);
    EXPECT_FALSE(MapSizes().Menu().List()->IsActive());
}

TEST_F(PartyModeTest, ReturnOnACheckboxStartsTheMarathonOnItsFirstLevel)
{
    ToMapSizes();
    ASSERT_EQ(MapSizes().CurrentFocus(), 0);
    // On a checkbox Return starts the game and does not toggle; Space and the pad's A do that. The
    // ticks checked at the end would differ otherwise.
    Key(KeKey::Return);
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_EQ(App().AppState(), BvAppStateRace);
    ASSERT_EQ(Party().MarathonLevels().size(), 3u);
    EXPECT_EQ(Party().MarathonTours(), (Lines{0, 0, 0}));
    EXPECT_TRUE(Party().RoundInProgress());
    EXPECT_EQ(Party().CurrentPlayer(), 0u);
    // The browser and the environment are on the list's first level, zoomed in.
    EXPECT_EQ(Menus().LevelBrowser()->LevelIndex(), Party().MarathonLevels()[0]);
    EXPECT_EQ(Environment().CurrentLevel(), Party().MarathonLevels()[0]);
    EXPECT_EQ(Environment().BlockSize(), 64);
    EXPECT_EQ(Environment().CameraZoom(), 7.0f);
    EXPECT_NE(Coordinator().Gameplay(), nullptr);
    // The ticks are kept for the next Marathon.
    EXPECT_TRUE(MapSizes().IsSizeEnabled(10));
    EXPECT_FALSE(MapSizes().IsSizeEnabled(20));
}

TEST_F(PartyModeTest, AMarathonsLaterLevelsFollowTheListWithoutANewDraw)
{
    ToMapSizes();
    Key(KeKey::Return);
    // A copy, so that a new draw inside the party could not change both sides of the comparison.
    const std::vector<int32_t> drawn = Party().MarathonLevels();
    for (int32_t position = 1; position < 3; ++position) {
        // Setting the position stands in for racing the levels before it. StartSession(true) must
        // then load entry 1 and entry 2 of the list and leave the position as it was set.
        Party().SetMarathonPosition(position);
        ASSERT_TRUE(Menus().LevelBrowser()->StartSession(true));
        EXPECT_EQ(Party().MarathonLevels(), drawn);
        EXPECT_EQ(Environment().CurrentLevel(), drawn[static_cast<size_t>(position)]);
        EXPECT_EQ(Party().MarathonPosition(), position);
    }
}

// The tours go through the base constructor because that one writes them and opens the party
// before this class's own body would run. Both tours hold numbers 0 and 1, and number 2 exists in
// Large alone, so a draw limited to 10 x 10 finds two of the three it needs.
class PartyTooFewLevelsTest : public PartyModeTest {
protected:
    // Two level numbers of 10 x 10, a third only at 20 x 20.
    PartyTooFewLevelsTest()
        : PartyModeTest({{.name = "Small", .levels = 2}, {.name = "Large", .levels = 3, .blockSize = 32}})
    {
    }
};

TEST_F(PartyTooFewLevelsTest, TooFewLevelsShowTheNoticeAndPutTheMenusBack)
{
    ToMapSizes();
    Key(KeKey::Return);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "NO_LEVELS_FOUND");
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    EXPECT_EQ(Party().View(), BvPartyView::MapSizes);
    // The first Return only closes the notice. The focus is still on 10 x 10, so one Down reaches
    // 20 x 20, Space ticks it, and number 2 can then be drawn from Large.
    Key(KeKey::Return);
    EXPECT_FALSE(Popup().IsActive());
    // With 20 x 20 allowed as well there are levels enough.
    Key(KeKey::Down);
    Key(KeKey::Space);
    Key(KeKey::Return);
    EXPECT_EQ(App().AppState(), BvAppStateRace);
}

} // namespace
