/*
 * Feeds keys, clicks and pointer moves to a stub level browser and checks where they lead: the
 * focused row, the current level and tour, the order on disk, the sounds, the popup, the screen
 * and the app state. Many tests loop over a table of cases, and a case sets up its data, opens the
 * browser in a view and then presses its keys. Requests that lead out of the browser, such as an
 * upload or a swap of shared maps, are recorded by the stub as text in calls, so a test compares
 * that list and needs no web service.
 */
#include "Core/BvAppState.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPartyMode.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "LevelBrowserFixture.h"
#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using browsertest::LevelBrowserFixture;
using browsertest::Raceable;
using browsertest::StubBrowser;
using browsertest::TourSpec;

namespace {

class BvLevelBrowserInputTest : public LevelBrowserFixture {
protected:
    BvLevelBrowserInputTest()
    {
        WriteTours({{.name = "First", .levels = 3}, {.name = "Second", .levels = 2}, {.name = "Third", .levels = 1}});
    }

    // 0 the level row, 1 the tour row, 2 the action menu.
    int32_t Focus() { return Stub().Menu().List()->IsActive() ? 2 : Stub().TourRowFocused() ? 1 : 0; }
};

} // namespace

TEST_F(BvLevelBrowserInputTest, UpAndDownWalkTheRowsAndTheTourRowIsOutOfReachInTheSharedView)
{
    // focus[i] is the row expected after keys[i], so the two lists must be equally long: the loop
    // runs over keys and indexes focus with the same i.
    struct Case {
        BvOnlineView view;
        std::vector<KeKey> keys;
        std::vector<int32_t> focus;
    };
    // The rows end at both sides without wrapping: a second Up stays on 1 and a third Down stays
    // on 2. In the shared view Up from 0 stays on 0, since the tour row is left out there, while
    // the upload view still has it.
    const Case cases[] = {
        {BvOnlineViewNone,
         {KeKey::Up, KeKey::Up, KeKey::Down, KeKey::Down, KeKey::Down, KeKey::Up},
         {1, 1, 0, 2, 2, 0}},
        {BvOnlineViewSharedMaps, {KeKey::Up, KeKey::Down, KeKey::Down, KeKey::Up, KeKey::Up}, {0, 2, 2, 0, 0}},
        {BvOnlineViewUploadChoice, {KeKey::Up, KeKey::Down, KeKey::Down}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        Environment().ClearDownloadedMaps();
        if (c.view == BvOnlineViewSharedMaps) {
            WriteSharedMaps({"a.map"});
        }
        Open(0, c.view);
        for (size_t i = 0; i < c.keys.size(); ++i) {
            Press(c.keys[i]);
            EXPECT_EQ(Focus(), c.focus[i]) << "view " << c.view << " step " << i;
        }
    }
}

TEST_F(BvLevelBrowserInputTest, ThePointerTakesTheFocusOnlyOnceItMovesAfterAKey)
{
    Open();
    // The pointer is brought over the centre and drawn there before Up is pressed, so the frame
    // after the key sees it resting, not arriving.
    m_frames.MoveMouse(320, 320);
    BrowserFrame();
    BrowserFrame();
    Press(KeKey::Up);
    EXPECT_EQ(Focus(), 1);
    // Still over the centre, not moved: the tour row keeps the focus.
    BrowserFrame();
    EXPECT_EQ(Focus(), 1);
    m_frames.MoveMouse(330, 330);
    BrowserFrame();
    BrowserFrame();
    EXPECT_EQ(Focus(), 0);
    // Over the tour banner the pointer hands the focus to the tour row.
    m_frames.MoveMouse(320, static_cast<int>(0.18f * 640.0f) + 10);
    // 0.18 of 640 is 115.2, cut to 115, and 10 more puts the pointer at y 125.
    BrowserFrame();
    BrowserFrame();
    EXPECT_EQ(Focus(), 1);
}

TEST_F(BvLevelBrowserInputTest, TheLevelRowStepsAndReordersTheTourWithItsSounds)
{
    struct Case {
        std::vector<KeKey> modifiers;
        KeKey key;
        int32_t startLevel;
        int32_t level;
        std::vector<std::string> sounds;
        std::vector<std::string> order; // tour.dat afterwards
    };
    const std::vector<std::string> plain = {"Level1.map", "Level2.map", "Level3.map"};
    // At the ends a step has nowhere to go, so level and order are kept and no sound is played.
    // Shift carries the level along and the index follows it: from 1, Shift and Left give level 0
    // and the file order 2, 1, 3. From 2, Shift and Home trade the last with the first, 3, 2, 1;
    // moving it in front of the others would have given 3, 1, 2.
    const Case cases[] = {
        {{}, KeKey::Right, 0, 1, {"Click"}, plain},
        {{}, KeKey::Right, 2, 2, {}, plain},
        {{}, KeKey::Left, 1, 0, {"Click"}, plain},
        {{}, KeKey::Left, 0, 0, {}, plain},
        {{}, KeKey::Home, 2, 0, {"DoubleClick"}, plain},
        {{}, KeKey::Home, 0, 0, {}, plain},
        {{}, KeKey::End, 0, 2, {"DoubleClick"}, plain},
        {{}, KeKey::End, 2, 2, {}, plain},
        {{KeKey::LeftShift}, KeKey::Left, 1, 0, {"Swap"}, {"Level2.map", "Level1.map", "Level3.map"}},
        {{KeKey::LeftShift}, KeKey::Left, 0, 0, {}, plain},
        // To the first or the last place is an exchange.
        {{KeKey::LeftShift}, KeKey::Home, 2, 0, {"LongSwap"}, {"Level3.map", "Level2.map", "Level1.map"}},
        {{KeKey::LeftShift}, KeKey::Right, 1, 2, {"Swap"}, {"Level1.map", "Level3.map", "Level2.map"}},
        {{KeKey::RightShift}, KeKey::End, 0, 2, {"LongSwap"}, {"Level3.map", "Level2.map", "Level1.map"}},
    };
    for (const Case& c : cases) {
        WriteTours({{.name = "First", .levels = 3}});
        StubBrowser& browser = Open();
        browser.SetLevelIndex(c.startLevel);
        // Brings the environment to the level just set. Sounds() then throws away what was played
        // so far, so the case sees the sounds of its own key.
        browser.RefreshPreviews();
        Sounds();
        Press(c.modifiers, c.key);
        const std::string what = std::to_string(static_cast<int>(c.key)) + " from " + std::to_string(c.startLevel);
        EXPECT_EQ(browser.LevelIndex(), c.level) << what;
        EXPECT_EQ(Environment().CurrentLevel(), c.level) << what;
        EXPECT_EQ(Sounds(), c.sounds) << what;
        EXPECT_EQ(TourLevels("First"), c.order) << what;
    }
}

TEST_F(BvLevelBrowserInputTest, TheTourRowStepsReordersAndOpensTheTourEditor)
{
    // Same layout as for the levels, with the order of the tours in toursDat. After a swap the
    // browser stays on the tour that was moved: Second, moved left from 1, is found at 0.
    struct Case {
        std::vector<KeKey> modifiers;
        KeKey key;
        int32_t startTour;
        int32_t tour;
        std::vector<std::string> sounds;
        std::vector<std::string> toursDat;
    };
    const std::vector<std::string> plain = {"First", "Second", "Third"};
    const Case cases[] = {
        {{}, KeKey::Right, 0, 1, {"Click"}, plain},
        {{}, KeKey::Right, 2, 2, {}, plain},
        {{}, KeKey::Left, 0, 0, {}, plain},
        {{}, KeKey::End, 0, 2, {"DoubleClick"}, plain},
        {{}, KeKey::Home, 0, 0, {}, plain},
        {{}, KeKey::Home, 2, 0, {"DoubleClick"}, plain},
        {{KeKey::LeftShift}, KeKey::Left, 1, 0, {"Swap"}, {"Second", "First", "Third"}},
        {{KeKey::LeftShift}, KeKey::Right, 1, 2, {"Swap"}, {"First", "Third", "Second"}},
        {{KeKey::LeftShift}, KeKey::Right, 2, 2, {}, plain},
    };
    for (const Case& c : cases) {
        WriteTours({{.name = "First", .levels = 3}, {.name = "Second", .levels = 2}, {.name = "Third", .levels = 1}});
        StubBrowser& browser = Open(c.startTour);
        // Starts away from the first level where the tour has a second one: with 3, 2 and 1 levels
        // this gives 1, 1 and 0, a legal index for the tour of one level too.
        browser.SetLevelIndex(1 % static_cast<int32_t>(Environment().CurrentTourLevels().size()));
        Press(KeKey::Up);
        BrowserFrame(); // the focus sound
        Sounds();
        Press(c.modifiers, c.key);
        const std::string what = std::to_string(static_cast<int>(c.key)) + " from " + std::to_string(c.startTour);
        EXPECT_EQ(browser.TourIndex(), c.tour) << what;
        EXPECT_EQ(Environment().CurrentTour(), c.tour) << what;
        EXPECT_EQ(Sounds(), c.sounds) << what;
        EXPECT_EQ(ToursDat(), c.toursDat) << what;
    }
    Press(KeKey::Return);
    EXPECT_EQ(Stub().calls, std::vector<std::string>{"tour editor"});
}

TEST_F(BvLevelBrowserInputTest, ALockedLevelOrTourIsRefusedAndAnOpenOneRaced)
{
    // The open tour needs a level that can be raced, since one without a Start or a Finish is held
    // back with a notice and would look like a refusal.
    WriteTours(Raceable({{.name = "Open", .levels = 1}, {.name = "Locked", .levels = 1, .locked = true}}));
    Open(1);
    Press(KeKey::Return);
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Disabled"});
    Open(0);
    m_frames.ClickAt(320, 320);
    BrowserFrame();
    EXPECT_EQ(App().AppState(), BvAppStateRace);
}

// A race with nothing to reach would never end: a level without a Start or
// without a Finish is not raced, and the notice says what it lacks, in tour
// play as in a party's Versus.
TEST_F(BvLevelBrowserInputTest, ALevelWithoutAStartOrAFinishIsNotRacedAndTheNoticeSaysWhy)
{
    const std::vector<rendertest::Cell> startOnly = {{1, 8, BvTile::Start}, {1, 9, 1}};
    const std::vector<rendertest::Cell> finishOnly = {{1, 8, BvTile::Finish}, {1, 9, 1}};
    for (const BvGameMode mode : {BvGameModeNormal, BvGameModeParty}) {
        for (const std::vector<rendertest::Cell>& cells : {startOnly, finishOnly}) {
            WriteTours({{.name = "Half", .levels = 1, .cells = cells}});
            App().SetAppState(BvAppStateMenus);
            // A notice left open from the round before would swallow Return and would also satisfy
            // the check that one is shown.
            Popup().SetActive(false);
            Open(0);
            Coordinator().Session().gameMode = mode;
            Press(KeKey::Return);
            EXPECT_EQ(App().AppState(), BvAppStateMenus) << mode;
            ASSERT_TRUE(Popup().IsActive()) << mode;
            EXPECT_EQ(Popup().MessageText()->Text(), KeText::UpperCase(LineText(BvLine::LevelNotRaceable))) << mode;
        }
    }
    Coordinator().Session().gameMode = BvGameModeNormal;
}

TEST_F(BvLevelBrowserInputTest, EscapeAndTheBackItemLeaveByView)
{
    struct Case {
        BvOnlineView view;
        bool copyPick;
        bool item;
        BvScreenId screen;
        BvAppState state;
        std::vector<std::string> calls;
    };
    // Tour play goes to the main menu, both online views go to the online menu and ask for the
    // user list, and a copy pick goes back to the level editor with its backup restored. In that
    // last case the current screen is still the level browser; the app state is what changes.
    const Case cases[] = {
        {BvOnlineViewNone, false, false, BvScreenMainMenu, BvAppStateMenus, {}},
        {BvOnlineViewNone, false, true, BvScreenMainMenu, BvAppStateMenus, {}},
        {BvOnlineViewSharedMaps, false, false, BvScreenOnlineMenu, BvAppStateMenus, {"view UserList"}},
        {BvOnlineViewUploadChoice, false, true, BvScreenOnlineMenu, BvAppStateMenus, {"view UserList"}},
        {BvOnlineViewNone, true, false, BvScreenLevelBrowser, BvAppStateLevelEditor, {"restore backup"}},
    };
    for (const Case& c : cases) {
        App().SetAppState(BvAppStateMenus);
        WriteTours({{.name = "First", .levels = 2}});
        Environment().ClearDownloadedMaps();
        WriteSharedMaps({"a.map"});
        StubBrowser& browser = Open(0, c.view);
        if (c.copyPick) {
            browser.SetBusy(true);
            EXPECT_EQ(browser.Title().Text(), KeText::UpperCase(LineText(BvLine::ChooseLevelToCopy)));
            EXPECT_TRUE(browser.Menu().List()->GetButtons().empty());
        }
        if (c.item) {
            // Down enters the menu with Back selected, its first item, so Return takes it.
            Press(KeKey::Down);
            Press(KeKey::Return);
        } else {
            Press(KeKey::Escape);
        }
        EXPECT_EQ(Menus().CurrentScreen(), c.screen) << c.view;
        EXPECT_EQ(App().AppState(), c.state) << c.view;
        EXPECT_EQ(browser.calls, c.calls) << c.view;
        EXPECT_FALSE(browser.CopyPick());
    }
}

TEST_F(BvLevelBrowserInputTest, ChoosingInTheOnlineViewsAndTheCopyPick)
{
    struct Case {
        BvOnlineView view;
        bool copyPick;
        std::vector<std::string> calls;
        BvAppState state;
    };
    // Return on the level row means something else in each case: the shared view saves, the upload
    // view uploads, and the copy pick pastes the chosen level and goes back to the editor.
    const Case cases[] = {
        {BvOnlineViewSharedMaps, false, {"save shared"}, BvAppStateMenus},
        {BvOnlineViewUploadChoice, false, {"upload"}, BvAppStateMenus},
        {BvOnlineViewNone, true, {"paste copied"}, BvAppStateLevelEditor},
    };
    for (const Case& c : cases) {
        App().SetAppState(BvAppStateMenus);
        Environment().ClearDownloadedMaps();
        WriteSharedMaps({"a.map"});
        StubBrowser& browser = Open(0, c.view);
        if (c.copyPick) {
            browser.SetBusy(true);
        }
        Press(KeKey::Return);
        EXPECT_EQ(browser.calls, c.calls) << c.view;
        EXPECT_EQ(App().AppState(), c.state) << c.view;
        EXPECT_FALSE(browser.CopyPick());
        // The saved shared level is told in a notice.
        EXPECT_EQ(Popup().IsActive(), c.view == BvOnlineViewSharedMaps);
        // Closed before the next case, as an open popup keeps keys from the browser.
        Popup().SetActive(false);
    }
}

TEST_F(BvLevelBrowserInputTest, TheItemsFollowTheView)
{
    struct Case {
        BvOnlineView view;
        BvGameMode gameMode;
        std::vector<BvLine> lines;
    };
    const Case cases[] = {
        {BvOnlineViewNone, BvGameModeNormal, {BvLine::Back, BvLine::Edit, BvLine::Scores, BvLine::New}},
        {BvOnlineViewSharedMaps,
         BvGameModeNormal,
         {BvLine::Back, BvLine::Scores, BvLine::SaveShared, BvLine::PlayTitle}},
        {BvOnlineViewUploadChoice, BvGameModeNormal, {BvLine::Back, BvLine::Scores, BvLine::Upload, BvLine::Uploaded}},
        {BvOnlineViewNone, BvGameModeParty, {BvLine::Back}}, // Versus
    };
    for (const Case& c : cases) {
        Coordinator().Session().gameMode = c.gameMode;
        Coordinator().Session().partyKind = BvPartyVersus;
        Environment().ClearDownloadedMaps();
        WriteSharedMaps({"a.map"});
        StubBrowser& browser = Open(0, c.view);
        std::vector<std::string> labels;
        for (const KeButton* button : browser.Menu().List()->GetButtons()) {
            labels.push_back(button->LabelText());
        }
        std::vector<std::string> expected;
        for (const BvLine line : c.lines) {
            expected.push_back(KeText::UpperCase(LineText(line)));
        }
        EXPECT_EQ(labels, expected) << c.view << " " << c.gameMode;
    }
    Coordinator().Session().gameMode = BvGameModeNormal;
}

TEST_F(BvLevelBrowserInputTest, MySharedLevelsAreReorderedAndDeletedThroughTheWebServiceOnly)
{
    WriteSharedMaps({"a.map", "b.map", "c.map"});
    // The session's user is 5; a case with chosenUser 5 looks at the user's own maps, one with 6
    // at somebody else's.
    Coordinator().Session().userId = 5;
    struct Case {
        int32_t user;
        int32_t level;
        std::vector<KeKey> modifiers;
        KeKey key;
        std::vector<std::string> calls;
        std::vector<std::string> sounds;
    };
    // The number in a call is the level index, and far stands for a move to the end of the list.
    // Nothing is asked when the level is already there (0 with Home, 2 with End), when the maps
    // belong to user 6, or for a paste, which the shared view does not take.
    const Case cases[] = {
        {5, 1, {KeKey::LeftShift}, KeKey::Left, {"swap backward 1"}, {"Swap"}},
        {5, 1, {KeKey::LeftShift}, KeKey::Home, {"swap backward 1 far"}, {"LongSwap"}},
        {5, 1, {KeKey::LeftShift}, KeKey::Right, {"swap forward 1"}, {"Swap"}},
        {5, 1, {KeKey::LeftShift}, KeKey::End, {"swap forward 1 far"}, {"LongSwap"}},
        {5, 0, {KeKey::LeftShift}, KeKey::Home, {}, {}},
        {5, 2, {KeKey::LeftShift}, KeKey::End, {}, {}},
        {6, 1, {KeKey::LeftShift}, KeKey::Left, {}, {}},
        {6, 1, {}, KeKey::Delete, {}, {}},
        {5, 1, {KeKey::LeftCtrl}, KeKey::V, {}, {}},
    };
    for (const Case& c : cases) {
        StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
        browser.chosenUser = c.user;
        browser.SetLevelIndex(c.level);
        browser.RefreshPreviews();
        Press(c.modifiers, c.key);
        EXPECT_EQ(browser.calls, c.calls) << c.user << " " << static_cast<int>(c.key);
        EXPECT_EQ(Sounds(), c.sounds) << c.user << " " << static_cast<int>(c.key);
        // The list and the index wait for the web service's answer.
        EXPECT_EQ(browser.LevelIndex(), c.level);
        EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"a.map", "b.map", "c.map"}));
        EXPECT_FALSE(Popup().IsActive());
    }
    // Delete asks first; the confirmation sends the request.
    StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
    browser.chosenUser = 5;
    Press(KeKey::Delete);
    ASSERT_TRUE(Popup().IsActive());
    EXPECT_EQ(Popup().DialogId(), "DELETE");
    BrowserFrame();
    // Right moves to the confirming answer and Return takes it. The freshly opened browser is at
    // level 0, hence delete map 0.
    Press(KeKey::Right);
    Press(KeKey::Return);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"delete map 0"});
    EXPECT_FALSE(Popup().IsActive());
}

TEST_F(BvLevelBrowserInputTest, TheWebServicesAnswersMoveAndDropTheSharedMaps)
{
    WriteSharedMaps({"a.map", "b.map", "c.map", "d.map", "e.map"});
    StubBrowser& browser = Open(0, BvOnlineViewSharedMaps);
    browser.SetLevelIndex(2);
    // The list starts as a, b, c, d, e with the index on c. Far forward trades c with e and the
    // index goes to 4, where a further step changes nothing. One step back gives a, b, e, c, d and
    // index 3; far back trades c with a for c, b, e, a, d and index 0.
    browser.MoveSharedMapForward(true);
    EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"a.map", "b.map", "e.map", "d.map", "c.map"}));
    EXPECT_EQ(browser.LevelIndex(), 4);
    browser.MoveSharedMapForward(false);
    EXPECT_EQ(browser.LevelIndex(), 4);
    browser.MoveSharedMapBackward(false);
    EXPECT_EQ(browser.LevelIndex(), 3);
    browser.MoveSharedMapBackward(true);
    EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"c.map", "b.map", "e.map", "a.map", "d.map"}));
    EXPECT_EQ(browser.LevelIndex(), 0);
    browser.MoveSharedMapBackward(false);
    EXPECT_EQ(browser.LevelIndex(), 0);

    browser.SetLevelIndex(4);
    browser.OnMapDeleted();
    EXPECT_EQ(browser.LevelIndex(), 3);
    EXPECT_EQ(Environment().DownloadedMaps().size(), 4u);
    // Four more answers empty the list and the index falls to -1. The check of calls shows that
    // the users are refreshed and the user list opened once for the five deletions.
    for (int i = 0; i < 4; ++i) {
        browser.OnMapDeleted();
    }
    EXPECT_TRUE(Environment().DownloadedMaps().empty());
    EXPECT_EQ(browser.LevelIndex(), -1);
    EXPECT_EQ(browser.calls, (std::vector<std::string>{"refresh users", "view UserList"}));
}

TEST_F(BvLevelBrowserInputTest, APopupKeepsEveryKeyAndClickFromTheBrowser)
{
    StubBrowser& browser = Open();
    Popup().Show(BvPopup::Notice, false, 0, "", "Note", "");
    // A key may close the notice, so it is shown again before the next input.
    for (const KeKey key : {KeKey::Right, KeKey::Up, KeKey::Escape}) {
        Press(key);
        Popup().Show(BvPopup::Notice, false, 0, "", "Note", "");
    }
    m_frames.ClickAt(320, 320);
    BrowserFrame();
    // Let through, Right would have changed the level, Up the focused row and Escape the screen,
    // so the next three checks each answer for one key.
    EXPECT_EQ(browser.LevelIndex(), 0);
    EXPECT_FALSE(browser.TourRowFocused());
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
}

TEST_F(BvLevelBrowserInputTest, TheMenuSelectionStaysFromLevelToLevelAndNeverRestsOnADisabledItem)
{
    // Levels 2 and 3 are locked (no EDIT); the tour takes no new levels (no NEW).
    WriteTours({{.name = "Closed", .levels = 3, .autoAdd = false}});
    for (const int32_t level : {1, 2}) {
        Environment().SetMapProperty('l', 0, level, "1", "");
    }
    StubBrowser& browser = Open();
    const KeButtonList& list = *browser.Menu().List();
    // Goes down into the menu, notes the selected item and comes back up, so that the Left or
    // Right that follows steps through the levels and not through the items.
    const auto selectedAfterDown = [&] {
        Press(KeKey::Down);
        const std::string label = list.SelectedLabel();
        EXPECT_TRUE(list.SelectedButton()->IsEnabled()) << label;
        Press(KeKey::Up);
        return label;
    };
    const std::string back = KeText::UpperCase(LineText(BvLine::Back));
    const std::string edit = KeText::UpperCase(LineText(BvLine::Edit));
    const std::string scores = KeText::UpperCase(LineText(BvLine::Scores));
    EXPECT_EQ(selectedAfterDown(), back);
    Press(KeKey::Right);
    EXPECT_EQ(selectedAfterDown(), back);
    Press(KeKey::Right);
    EXPECT_EQ(selectedAfterDown(), back);
    // EDIT chosen on the open level moves on only when it is disabled, and not back.
    Press(KeKey::Home);
    // Back is still selected on level 0, so Right moves on to EDIT.
    Press(KeKey::Down);
    Press(KeKey::Right);
    EXPECT_EQ(list.SelectedLabel(), edit);
    // Level 1 is locked: EDIT is disabled there and the selection goes on to the next item,
    // SCORES. Back on level 0 EDIT can be chosen again, but SCORES is enabled too and stays.
    Press(KeKey::Up);
    Press(KeKey::Right);
    EXPECT_EQ(selectedAfterDown(), scores);
    Press(KeKey::Left);
    EXPECT_EQ(selectedAfterDown(), scores);
}
