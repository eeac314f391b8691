/*
 * Tests the tour editor against tours written to the user data folder, driven by keys, pointer and
 * pad through menu frames. A test writes its tours, opens the editor through the browser as a
 * player would, acts on the widgets, and compares the editor, the browser, the environment and the
 * files. Questions and notices share one popup, so a test answers or closes it before going on. A
 * notice appears one frame after the action it reports, which is why a MenuFrame often stands
 * before the popup is read.
 */
#include "Menus/BvTourEditor.h"

#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeTextInput.h"
#include "LevelBrowserFixture.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using browsertest::LevelBrowserFixture;
using browsertest::TourSpec;

namespace fs = std::filesystem;

namespace {

class BvTourEditorTest : public LevelBrowserFixture {
protected:
    BvTourEditor& Editor() { return *Menus().TourEditor(); }
    BvLevelBrowser& Browser() { return *Menus().LevelBrowser(); }
    int32_t Row() { return Editor().FocusRow(); }

    // The browser as the play button opens it, on that tour; then its tour
    // row confirmed.
    void OpenEditor(int32_t tour)
    {
        // The order matters: the browser is opened first, then pointed at the tour, and SelectTour
        // makes that tour the current one before the keys walk up to its row. The editor keeps its
        // focus row from an earlier visit, so a second call within a test need not start on the
        // name.
        Menus().StartTourPlay();
        Browser().SetTourIndex(tour);
        Browser().SelectTour();
        Key({}, KeKey::Up);
        Key({}, KeKey::Up);
        Key({}, KeKey::Return);
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenTourEditor);
        MenuFrame();
    }

    // A menu frame with the key up, then one with it pressed, modifiers held in both.
    void Key(const std::vector<KeKey>& modifiers, KeKey key)
    {
        for (const KeKey modifier : modifiers) {
            m_frames.Hold({modifier});
        }
        // The frame with the key up comes first so that a key used twice in a row counts as two
        // presses. The release at the end runs no frame of its own; the next frame, whichever call
        // makes it, sees it.
        m_frames.Hold({key}, false);
        MenuFrame();
        m_frames.Hold({key});
        MenuFrame();
        m_frames.Hold({key}, false);
        for (const KeKey modifier : modifiers) {
            m_frames.Hold({modifier}, false);
        }
    }

    // The pointer moved onto the button, which takes the focus, then a click.
    void ClickButton(const KeButton& button)
    {
        // Five pixels in from the corner is inside the button. The focus follows a movement of the
        // pointer and not its position, so the move gets its frames before the click. On a
        // disabled button the same steps do nothing, which some tests use.
        m_frames.MoveMouse(button.Left() + 5, button.Top() + 5);
        MenuFrame();
        MenuFrame();
        m_frames.ClickAt(button.Left() + 5, button.Top() + 5);
        MenuFrame();
    }

    // The popup's confirm or refuse button clicked.
    void AnswerPopup(bool confirm)
    {
        ASSERT_TRUE(Popup().IsActive());
        // The button is found by its translated label, so the order of the popup's buttons does
        // not matter here.
        const KeButton* button =
            Popup().Buttons().List()->FindByLabel(LineText(confirm ? BvLine::Confirm : BvLine::Refuse));
        ASSERT_NE(button, nullptr);
        ClickButton(*button);
        ASSERT_FALSE(Popup().IsActive());
    }

    // An inactive popup gives an empty string, so a comparison with "" also checks that no popup
    // is open.
    std::string PopupText() { return Popup().IsActive() ? Popup().MessageText()->Text() : ""; }
    std::string Upper(BvLine line) { return KeText::UpperCase(LineText(line)); }

    static BvTourEntry StoredEntry(const std::string& folder)
    {
        // Parses the file on disk and not the environment's copy, so a change that stayed in
        // memory would show up as a failure.
        std::vector<std::string> lines;
        ReadDataFile("Maps/" + folder + "/tour.dat", lines);
        return BvTourFile::Parse(lines).entry;
    }
    static std::string StoredBytes(const std::string& folder)
    {
        // The raw text, for tests that a file was left exactly as it was; a parsed entry could be
        // equal although the file had been rewritten.
        return testenv::ReadTextFile(testenv::UserDataFolder() / "Maps" / folder / "tour.dat");
    }
    static bool FolderExists(const std::string& folder)
    {
        return fs::is_directory(testenv::UserDataFolder() / "Maps" / folder);
    }
};

} // namespace

TEST_F(BvTourEditorTest, TheWidgetsShowTheCurrentTourAndWhatMayBeChanged)
{
    struct Case {
        const char* what;
        std::vector<TourSpec> tours;
        int32_t tour;
        bool fieldsEnabled; // the name, the three boxes and Save
        bool deleteEnabled;
        bool newEnabled;
        bool locked;
        bool editable;
        bool autoAdd;
    };
    // A hundred tours is the count at which New is disabled. The first one alone gets a level, as
    // it is the tour the case opens.
    std::vector<TourSpec> hundred(100);
    for (size_t i = 0; i < hundred.size(); ++i) {
        hundred[i] = {.name = "T" + std::to_string(i), .levels = i == 0 ? 1 : 0};
    }
    // A tour that is locked or not editable closes its fields but can still be deleted. The fixed
    // tour and a single one are the reverse: open fields, no Delete. A full list takes away New
    // alone.
    const Case cases[] = {
        {"plain", {{.name = "Alpha"}, {.name = "Beta", .autoAdd = false}}, 1, true, true, true, false, true, false},
        {"locked", {{.name = "Alpha"}, {.name = "Beta", .locked = true}}, 1, false, true, true, true, true, true},
        {"not editable",
         {{.name = "Alpha"}, {.name = "Beta", .editable = false}},
         1,
         false,
         true,
         true,
         false,
         false,
         true},
        {"fixed", {{.name = "Alpha", .fixed = true}, {.name = "Beta"}}, 0, true, false, true, false, true, true},
        {"single", {{.name = "Alpha"}}, 0, true, false, true, false, true, true},
        {"hundred", hundred, 0, true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        WriteTours(c.tours);
        OpenEditor(c.tour);
        BvTourEditor& editor = Editor();
        EXPECT_EQ(editor.NameInput().Text(), c.tours[static_cast<size_t>(c.tour)].name) << c.what;
        EXPECT_EQ(editor.LockedBox().IsChecked(), c.locked) << c.what;
        EXPECT_EQ(editor.EditableBox().IsChecked(), c.editable) << c.what;
        EXPECT_EQ(editor.AutoAddBox().IsChecked(), c.autoAdd) << c.what;
        // The casts give the braced list one element type, without which the loop could not deduce
        // it from pointers to different widgets.
        for (const KeFormElement* widget : {static_cast<const KeFormElement*>(&editor.NameInput()),
                                            static_cast<const KeFormElement*>(&editor.LockedBox()),
                                            static_cast<const KeFormElement*>(&editor.EditableBox()),
                                            static_cast<const KeFormElement*>(&editor.AutoAddBox()),
                                            static_cast<const KeFormElement*>(editor.SaveButton())}) {
            EXPECT_EQ(widget->IsEnabled(), c.fieldsEnabled) << c.what;
        }
        EXPECT_EQ(editor.DeleteButton()->IsEnabled(), c.deleteEnabled) << c.what;
        EXPECT_EQ(editor.NewButton()->IsEnabled(), c.newEnabled) << c.what;
        // Back, the first button, is the selected one.
        EXPECT_EQ(editor.Menu().List()->Selected(), 0) << c.what;
    }
    // A deletion makes room for a new tour again.
    ClickButton(*Editor().DeleteButton());
    AnswerPopup(true);
    EXPECT_EQ(Environment().TourCount(), 99);
    EXPECT_TRUE(Editor().NewButton()->IsEnabled());
}

TEST_F(BvTourEditorTest, SaveWritesAtOnceOrAsksBeforeTheSettingsBecomeFinal)
{
    struct Case {
        const char* what;
        const char* name;
        bool locked;
        bool editable;
        bool autoAdd;
        BvLine question; // None: saved at once
        bool confirm;
    };
    // Locking a tour and making it not editable cannot be undone in the editor, so these two ask
    // first. When both are chosen at once a single question comes, the one about editing. A save
    // without any change is still carried out and reported.
    const Case cases[] = {
        {"renamed", "Renamed", false, true, true, BvLine::None, false},
        {"auto-add off", "Beta", false, true, false, BvLine::None, false},
        {"unchanged", "Beta", false, true, true, BvLine::None, false},
        {"locked, refused", "Beta", true, true, true, BvLine::LockTourQuestion, false},
        {"locked, confirmed", "Beta", true, true, true, BvLine::LockTourQuestion, true},
        {"not editable, confirmed", "Beta", false, false, true, BvLine::NotEditableTourQuestion, true},
        {"locked and not editable", "Locked", true, false, true, BvLine::NotEditableTourQuestion, true},
    };
    for (const Case& c : cases) {
        WriteTours({{.name = "Alpha"}, {.name = "Beta"}});
        OpenEditor(1);
        // Read before the widgets are touched, to be compared after a refusal.
        const std::string before = StoredBytes("Beta");
        BvTourEditor& editor = Editor();
        editor.NameInput().SetText(c.name);
        editor.LockedBox().SetChecked(c.locked);
        editor.EditableBox().SetChecked(c.editable);
        editor.AutoAddBox().SetChecked(c.autoAdd);
        ClickButton(*editor.SaveButton());
        if (c.question != BvLine::None) {
            EXPECT_EQ(Popup().DialogId(), BvTourEditor::kSaveDialog) << c.what;
            EXPECT_EQ(PopupText(), Upper(c.question)) << c.what;
            AnswerPopup(c.confirm);
        }
        const bool saved = c.question == BvLine::None || c.confirm;
        if (!saved) {
            EXPECT_EQ(StoredBytes("Beta"), before) << c.what;
            // A notice would come with this frame; after a refusal there must be none.
            MenuFrame();
            EXPECT_FALSE(Popup().IsActive()) << c.what;
            continue;
        }
        // Asked of the environment because a rename moves the tour: "Beta" saved as "Renamed" is
        // no longer found under its old folder.
        const std::string folder = Environment().CurrentTourFolder();
        EXPECT_EQ(folder, c.name) << c.what << ": the folder takes the new name";
        const BvTourEntry stored = StoredEntry(folder);
        EXPECT_EQ(stored.name, c.name) << c.what;
        EXPECT_EQ(stored.locked, c.locked ? 1 : 0) << c.what;
        EXPECT_EQ(stored.editable, c.editable ? 1 : 0) << c.what;
        EXPECT_EQ(stored.autoAdd, c.autoAdd ? 1 : 0) << c.what;
        // The editor follows the saved settings at once, without being reopened: after a confirmed
        // lock both the name and Save are closed.
        EXPECT_EQ(editor.SaveButton()->IsEnabled(), !c.locked && c.editable) << c.what;
        EXPECT_EQ(editor.NameInput().IsEnabled(), !c.locked && c.editable) << c.what;
        // The notice comes with the next frame.
        MenuFrame();
        EXPECT_EQ(PopupText(), Upper(BvLine::TourSaved)) << c.what;
        EXPECT_EQ(Popup().TitleText().Text(), Upper(BvLine::Notice)) << c.what;
        // The next case reads the same popup, so this notice must not stay open.
        Popup().SetActive(false);
    }
}

// A level made in a locked tour could be neither raced nor, once its tour
// is locked, made open: the browser's NEW and its paste follow the lock the
// player sets here, as they follow a shipped tour's.
TEST_F(BvTourEditorTest, ALockSavedHereLeavesTheBrowserNoNewLevelToMake)
{
    WriteTours({{.name = "Alpha"}, {.name = "Beta"}});
    OpenEditor(1);
    // Checked before the lock as well, so that the later test of a disabled item shows a change
    // and not a state it had from the start.
    ASSERT_TRUE(Browser().NewLevelItem()->IsEnabled());
    Editor().LockedBox().SetChecked(true);
    ClickButton(*Editor().SaveButton());
    AnswerPopup(true);
    MenuFrame();
    ASSERT_EQ(PopupText(), Upper(BvLine::TourSaved));
    Popup().SetActive(false);
    Key({}, KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    EXPECT_FALSE(Browser().NewLevelItem()->IsEnabled());

    // Three ways to a new level are tried: the disabled item is clicked, then the level below is
    // copied and pasted with Ctrl+C and Ctrl+V. Beta began with one level and must still have one,
    // and no other screen may have opened.
    ClickButton(*Browser().NewLevelItem());
    Key({}, KeKey::Down);
    Key({KeKey::LeftCtrl}, KeKey::C);
    Key({KeKey::LeftCtrl}, KeKey::V);
    EXPECT_EQ(TourLevels("Beta").size(), 1u);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
}

TEST_F(BvTourEditorTest, ASaveThatCouldNotBeWrittenIsNotCalledSaved)
{
    WriteTours({{.name = "Alpha"}, {.name = "Beta"}});
    OpenEditor(1);
    const std::string before = StoredBytes("Beta");
    {
        // The guard lives for this block alone: the save runs while the folder refuses writing,
        // and the checks below come after its end. Where such a folder cannot be made the test is
        // skipped, as the save would then succeed.
        const testenv::UnwritableFolder folder(testenv::UserDataFolder() / "Maps" / "Beta");
        if (!folder.Made()) {
            GTEST_SKIP() << "no folder here can be kept from being written";
        }
        Editor().AutoAddBox().SetChecked(false);
        // Captured and dropped, so that whatever the failing save prints stays out of the test's
        // own output.
        testing::internal::CaptureStdout();
        ClickButton(*Editor().SaveButton());
        MenuFrame();
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(PopupText(), KeText::UpperCase(LineText(BvLine::NotSaved) + ": tour.dat"));
    EXPECT_EQ(StoredBytes("Beta"), before);
}

// A slow frame carries the last letters and the Down after them.
TEST_F(BvTourEditorTest, LettersTypedInTheFrameOfDownStayInTheName)
{
    WriteTours({{.name = "Alpha"}});
    OpenEditor(0);
    ASSERT_EQ(Row(), BvTourEditor::RowName);
    // Both inputs are queued before a single frame runs. Key would not do here, as it runs frames
    // of its own and would part the letters from the Down. The field has to take its text before
    // the focus moves on.
    m_frames.Type(" Two");
    m_frames.Tap(static_cast<int>(KeKey::Down));
    MenuFrame();
    EXPECT_EQ(Row(), BvTourEditor::RowLocked);
    EXPECT_EQ(Editor().NameInput().Text(), "Alpha Two");
}

TEST_F(BvTourEditorTest, TheNameTakesTwentyCharactersTyped)
{
    WriteTours({{.name = "Alpha"}});
    OpenEditor(0);
    ASSERT_EQ(Row(), BvTourEditor::RowName);
    Key({}, KeKey::End);
    // Ten presses for the five letters of "Alpha"; the other five meet an empty field and change
    // nothing.
    for (int i = 0; i < 10; ++i) {
        Key({}, KeKey::Backspace);
    }
    // 25 letters are typed and the first 20 stay. The letter at index 19 is a b, so the name ends
    // on b, and the five after it are dropped without replacing any.
    for (int i = 0; i < 25; ++i) {
        Key({}, i % 2 == 0 ? KeKey::A : KeKey::B);
    }
    EXPECT_EQ(Editor().NameInput().Text(), "abababababababababab");
    ClickButton(*Editor().SaveButton());
    EXPECT_EQ(Environment().GetTour(0).name, "abababababababababab");
}

TEST_F(BvTourEditorTest, DeleteRemovesTheFolderAndShowsTheNextTourOrTheOneBeforeTheLast)
{
    WriteTours({{.name = "Alpha"}, {.name = "Beta", .levels = 2}, {.name = "Gamma"}});
    OpenEditor(1);
    ClickButton(*Editor().DeleteButton());
    EXPECT_EQ(Popup().DialogId(), BvTourEditor::kDeleteDialog);
    EXPECT_EQ(PopupText(), Upper(BvLine::DeleteTourQuestion));
    // A refusal keeps the folder, and the same question can be asked again straight after.
    AnswerPopup(false);
    EXPECT_TRUE(FolderExists("Beta"));

    ClickButton(*Editor().DeleteButton());
    AnswerPopup(true);
    EXPECT_FALSE(FolderExists("Beta"));
    EXPECT_EQ(ToursDat(), (std::vector<std::string>{"Alpha", "Gamma"}));
    // The index stays at 1 while the tours behind move up: Gamma, once at 2, now stands where Beta
    // was.
    EXPECT_EQ(Browser().TourIndex(), 1);
    EXPECT_EQ(Editor().NameInput().Text(), "Gamma");
    MenuFrame();
    EXPECT_EQ(PopupText(), Upper(BvLine::TourDeleted));
    Popup().SetActive(false);

    // Gamma is the last: Alpha is shown, and as the one tour left it cannot go.
    ClickButton(*Editor().DeleteButton());
    AnswerPopup(true);
    EXPECT_EQ(Browser().TourIndex(), 0);
    EXPECT_EQ(Environment().CurrentTour(), 0);
    EXPECT_EQ(Editor().NameInput().Text(), "Alpha");
    EXPECT_FALSE(Editor().DeleteButton()->IsEnabled());
    MenuFrame();
    Popup().SetActive(false);
    // The click lands on a disabled button, so it must open no question and the last tour stays.
    ClickButton(*Editor().DeleteButton());
    EXPECT_FALSE(Popup().IsActive());
    EXPECT_EQ(Environment().TourCount(), 1);
}

TEST_F(BvTourEditorTest, DeletingTheFirstTourBeforeALockedOneSaysThatItUnlocksAndDoesSo)
{
    WriteTours({{.name = "Alpha"}, {.name = "Beta", .locked = true}, {.name = "Gamma", .locked = true}});
    OpenEditor(0);
    ClickButton(*Editor().DeleteButton());
    // The question gets a second sentence when the tour that would become first is locked.
    EXPECT_EQ(PopupText(),
              KeText::UpperCase(LineText(BvLine::DeleteTourQuestion) + " " + LineText(BvLine::FirstTourUnlocks)));
    AnswerPopup(true);
    EXPECT_EQ(Editor().NameInput().Text(), "Beta");
    // Beta moves to index 0 and is unlocked, in the environment and in the box shown. Gamma moves
    // to index 1 and keeps its lock: the first place alone unlocks a tour.
    EXPECT_EQ(Environment().GetTour(0).locked, 0);
    EXPECT_FALSE(Editor().LockedBox().IsChecked());
    EXPECT_EQ(Environment().GetTour(1).locked, 1);
}

TEST_F(BvTourEditorTest, NewAppendsAnEditableTourWithoutLevels)
{
    WriteTours({{.name = "Alpha"}, {.name = "Beta"}});
    OpenEditor(0);
    ClickButton(*Editor().NewButton());
    ASSERT_EQ(Environment().TourCount(), 3);
    // The new tour goes behind Alpha and Beta, at index 2, and both the browser and the
    // environment move to it.
    EXPECT_EQ(Browser().TourIndex(), 2);
    EXPECT_EQ(Environment().CurrentTour(), 2);
    const BvTourEntry tour = Environment().GetTour(2);
    // A tour without a name is given the default one.
    EXPECT_EQ(tour.name, LineText(BvLine::NewTourName));
    EXPECT_EQ(Editor().NameInput().Text(), LineText(BvLine::NewTourName));
    EXPECT_FALSE(tour.fixed);
    EXPECT_FALSE(tour.locked);
    EXPECT_TRUE(tour.editable);
    EXPECT_TRUE(tour.autoAdd);
    EXPECT_TRUE(Editor().SaveButton()->IsEnabled());
    const std::string folder = Environment().CurrentTourFolder();
    EXPECT_TRUE(FolderExists(folder));
    // Showing it writes no level: the player makes the first.
    EXPECT_TRUE(TourLevels(folder).empty());
    EXPECT_EQ(ToursDat().size(), 3u);
}

TEST_F(BvTourEditorTest, TheBannerRowBrowsesAndMovesTours)
{
    struct Case {
        const char* what;
        int32_t start;
        std::vector<KeKey> modifiers;
        KeKey key;
        int32_t tour; // the browser's tour afterwards
        std::vector<std::string> order;
        bool refused;
    };
    const std::vector<std::string> plain = {"Fixed", "Beta", "Gamma", "Delta"};
    // Without Shift the arrows change the tour shown; with it they swap the tour with its
    // neighbour and follow it. Shift and Right on Beta at 1 gives Fixed, Gamma, Beta, Delta with
    // Beta shown at 2. At the end of the list nothing happens, but a swap with the fixed tour is
    // refused with a popup.
    const Case cases[] = {
        {"right", 1, {}, KeKey::Right, 2, plain, false},
        {"left", 2, {}, KeKey::Left, 1, plain, false},
        {"home", 3, {}, KeKey::Home, 0, plain, false},
        {"home on the first", 0, {}, KeKey::Home, 0, plain, false},
        {"end", 1, {}, KeKey::End, 3, plain, false},
        {"end on the last", 3, {}, KeKey::End, 3, plain, false},
        {"shift right", 1, {KeKey::LeftShift}, KeKey::Right, 2, {"Fixed", "Gamma", "Beta", "Delta"}, false},
        {"shift left", 3, {KeKey::LeftShift}, KeKey::Left, 2, {"Fixed", "Beta", "Delta", "Gamma"}, false},
        {"shift right on the last", 3, {KeKey::LeftShift}, KeKey::Right, 3, plain, false},
        {"shift left beside the fixed", 1, {KeKey::LeftShift}, KeKey::Left, 1, plain, true},
    };
    for (const Case& c : cases) {
        WriteTours({{.name = "Fixed", .fixed = true}, {.name = "Beta"}, {.name = "Gamma"}, {.name = "Delta"}});
        const std::string moving = m_tours[static_cast<size_t>(c.start)].name;
        OpenEditor(c.start);
        // Up stops at the banner, so one press is enough from the name row, and harmless when the
        // visit before left the focus on the banner.
        Key({}, KeKey::Up);
        ASSERT_EQ(Row(), BvTourEditor::RowBanner) << c.what;
        Key(c.modifiers, c.key);
        EXPECT_EQ(Browser().TourIndex(), c.tour) << c.what;
        EXPECT_EQ(Environment().CurrentTour(), c.tour) << c.what;
        EXPECT_EQ(ToursDat(), c.order) << c.what;
        EXPECT_EQ(Menus().CurrentScreen(), BvScreenTourEditor) << c.what;
        if (!c.modifiers.empty() && c.tour != c.start) {
            EXPECT_EQ(Editor().NameInput().Text(), moving) << c.what << ": the moved tour stays shown";
        } else {
            EXPECT_EQ(Editor().NameInput().Text(), c.order[static_cast<size_t>(c.tour)]) << c.what;
        }
        EXPECT_EQ(PopupText(), c.refused ? Upper(BvLine::TourFixed) : "") << c.what;
        // A refused move leaves its popup open, and the next case starts with keys meant for the
        // browser.
        Popup().SetActive(false);
    }
}

TEST_F(BvTourEditorTest, FocusPassesOverDisabledRowsInTheDirectionOfTheMove)
{
    struct Case {
        const char* what;
        TourSpec tour;
        int32_t start; // the row carries over from the visit before
        std::vector<KeKey> keys;
        std::vector<int32_t> rows;
    };
    // Rows 0 to 5 are the banner, the name, the three boxes and the buttons. In a locked tour rows
    // 1 to 4 are disabled, so Up goes from 5 straight to 0 and Down from 0 straight to 5. At
    // either end a further press stays put. The start rows hold in this order of cases, since each
    // begins where the last one ended.
    const Case cases[] = {
        {"editable",
         {.name = "Beta"},
         BvTourEditor::RowName,
         {KeKey::Up, KeKey::Up, KeKey::Down, KeKey::Down, KeKey::Down, KeKey::Down, KeKey::Down, KeKey::Down},
         {0, 0, 1, 2, 3, 4, 5, 5}},
        {"locked",
         {.name = "Beta", .locked = true},
         BvTourEditor::RowMenu,
         {KeKey::Up, KeKey::Up, KeKey::Down, KeKey::Down},
         {0, 0, 5, 5}},
        {"not editable", {.name = "Beta", .editable = false}, BvTourEditor::RowMenu, {KeKey::Up, KeKey::Down}, {0, 5}},
    };
    for (const Case& c : cases) {
        WriteTours({{.name = "Alpha"}, c.tour});
        OpenEditor(1);
        EXPECT_EQ(Row(), c.start) << c.what;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            Key({}, c.keys[i]);
            EXPECT_EQ(Row(), c.rows[i]) << c.what << " step " << i;
            EXPECT_EQ(Editor().Menu().List()->IsActive(), c.rows[i] == BvTourEditor::RowMenu) << c.what;
        }
    }
    // Pad A ticks the box of the row; Return on the banner row goes back.
    WriteTours({{.name = "Alpha"}, {.name = "Beta"}});
    OpenEditor(1);
    // The last case ended on the buttons, so the visit opens on row 5, and three presses lead over
    // 4 and 3 to 2, the locked box.
    for (int i = 0; i < 3; ++i) {
        Key({}, KeKey::Up);
    }
    ASSERT_EQ(Row(), BvTourEditor::RowLocked);
    // One frame with the button down and one with it up make a single press, so the box is ticked
    // once.
    m_pad.state.a = true;
    MenuFrame();
    m_pad.state.a = false;
    MenuFrame();
    EXPECT_TRUE(Editor().LockedBox().IsChecked());
    Key({}, KeKey::Up);
    Key({}, KeKey::Up);
    Key({}, KeKey::Return);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
}

TEST_F(BvTourEditorTest, ThePointerBrowsesByTheArrowsAndTheBannerLeadsBack)
{
    WriteTours({{.name = "Alpha"}, {.name = "Beta"}, {.name = "Gamma"}});
    OpenEditor(1);
    // 115 from the rounded-down 115.2, plus 10 to be inside the banner row.
    const int32_t rowY = static_cast<int32_t>(0.18f * 640.0f) + 10;
    // A glide onto the banner: the visit's first position is no movement.
    for (const int32_t x : {310, 320}) {
        m_frames.MoveMouse(x, rowY);
        MenuFrame();
    }
    MenuFrame();
    EXPECT_EQ(Row(), BvTourEditor::RowBanner);
    EXPECT_FALSE(Editor().Menu().List()->IsActive());
    // The same row takes three kinds of click by its x: 510 is the arrow to the next tour, 130 the
    // arrow to the one before, and 320, between them, leads back to the browser.
    m_frames.ClickAt(510, rowY);
    MenuFrame();
    EXPECT_EQ(Browser().TourIndex(), 2);
    EXPECT_EQ(Editor().NameInput().Text(), "Gamma");
    m_frames.ClickAt(130, rowY);
    MenuFrame();
    EXPECT_EQ(Browser().TourIndex(), 1);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenTourEditor);
    m_frames.ClickAt(320, rowY);
    MenuFrame();
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    EXPECT_EQ(Environment().CurrentTour(), 1);
}

TEST_F(BvTourEditorTest, LeftAndRightOnTheButtonsPassOverADisabledOne)
{
    WriteTours({{.name = "Fixed", .fixed = true}, {.name = "Beta"}});
    OpenEditor(0);
    // From the name, row 1, four steps down reach the buttons at row 5.
    for (int i = 0; i < 4; ++i) {
        Key({}, KeKey::Down);
    }
    ASSERT_EQ(Row(), BvTourEditor::RowMenu);
    const KeButtonList& list = *Editor().Menu().List();
    // Back, Save, (Delete), New, and round again.
    for (const int32_t selected : {1, 3, 0}) {
        Key({}, KeKey::Right);
        EXPECT_EQ(list.Selected(), selected);
    }
    // From Back at 0 Left goes round to the end of the list, New at 3.
    Key({}, KeKey::Left);
    EXPECT_EQ(list.Selected(), 3);
}

TEST_F(BvTourEditorTest, AFixedAndALockedTourAsPictures)
{
    WriteTours({{.name = "Fixed", .levels = 2, .fixed = true}, {.name = "Locked", .locked = true}});
    OpenEditor(0);
    MenuFrame();
    WriteFrame("TourEditorFixed");
    Key({}, KeKey::Up);
    Key({}, KeKey::Right);
    ASSERT_EQ(Editor().NameInput().Text(), "Locked");
    MenuFrame();
    WriteFrame("TourEditorLocked");
    // The banner row's frame is red; a disabled label is grey.
    EXPECT_EQ(Pixel(static_cast<int32_t>(0.25f * 640.0f) - 5, static_cast<int32_t>(0.18f * 640.0f)), 0xFF0000u);
}

namespace {
// Opened by the keys with the pointer resting over the LOCKED box, as the
// browser leaves it: the name has the focus and takes what is typed; the box
// takes the focus only once the pointer moves over it.
TEST_F(BvTourEditorTest, ThePointerRestingWhereTheEditorOpensMovesNoFocus)
{
    WriteTours({{.name = "Alpha"}, {.name = "Beta"}});
    // OpenEditor's steps are written out because the pointer has to be in place before the editor
    // opens. The box's position can be read while the browser is still shown.
    Menus().StartTourPlay();
    Browser().SetTourIndex(0);
    Browser().SelectTour();
    const int32_t x = static_cast<int32_t>(Editor().LockedBox().X()) + 5;
    const int32_t y = static_cast<int32_t>(Editor().LockedBox().Y()) + 5;
    m_frames.MoveMouse(x, y);
    MenuFrame();
    Key({}, KeKey::Up);
    Key({}, KeKey::Up);
    Key({}, KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenTourEditor);
    // Several frames with the pointer at rest, so that a focus taken late would show as well.
    for (int frame = 0; frame < 3; ++frame) {
        MenuFrame();
    }
    m_frames.Type("x");
    MenuFrame();
    EXPECT_EQ(Row(), BvTourEditor::RowName);
    EXPECT_EQ(Editor().NameInput().Text(), "Alphax");

    // Two pixels are enough to count as movement, and the pointer is still over the box.
    m_frames.MoveMouse(x + 2, y);
    MenuFrame();
    MenuFrame();
    EXPECT_EQ(Row(), BvTourEditor::RowName + 1) << "a movement over the box focuses it";
}
} // namespace
