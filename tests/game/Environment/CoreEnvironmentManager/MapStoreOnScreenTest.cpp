// The map store's writes as the player meets them in the running game: a
// tour delete that removed nothing, NEW on a full disk, and a finish in a tour
// whose tour.dat could not be read. Judged by the user's files and the notice
// the window shows.
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvTourEditor.h"
#include "Menus/BvUiContainer.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "game/Core/GameWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kMostSteps = 12;
constexpr int32_t kMostRaceFrames = 1500;
constexpr int32_t kJumpEvery = 25;

// Every file below the folder with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = testenv::ReadTextFile(entry.path());
        }
    }
    return files;
}

// The names of the files that were added, removed or changed since then.
std::vector<std::string> ChangedSince(const std::map<std::string, std::string>& then, const fs::path& folder)
{
    const std::map<std::string, std::string> now = FilesIn(folder);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : now) {
        const auto before = then.find(name);
        if (before == then.end() || before->second != bytes) {
            changed.push_back(name);
        }
    }
    for (const auto& [name, bytes] : then) {
        if (now.count(name) == 0) {
            changed.push_back(name + " (removed)");
        }
    }
    return changed;
}

// The real game in its window, in a user data folder of the test's own,
// which the test fills before the game starts.
class MapStoreOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display";
        }
        if (const char* home = std::getenv("XDG_DATA_HOME")) {
            m_savedHome = home;
        }
        setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
    }

    void TearDown() override
    {
        m_game.reset();
        if (m_savedHome) {
            setenv("XDG_DATA_HOME", m_savedHome->c_str(), 1);
        }
    }

    fs::path User(const std::string& relative) const { return m_folder.Path() / "Blinkvale" / relative; }
    // The shipped tours, copied in as the first start copies them.
    static void CopyShippedTours() { ASSERT_TRUE(PrepareUserMaps("Maps").caption.empty()); }
    // A tour of the player's own, which takes up new levels, with plain level
    // files of a Start above a Finish; the game lists it after the others.
    void MakeOwnTour(const fs::path& folder, const std::vector<std::pair<std::string, bool>>& levels) const
    {
        std::string list;
        for (const auto& [name, locked] : levels) {
            const std::string file = name + ".map";
            list += (list.empty() ? "" : ",") + file;
            std::string text = "i64\nn" + name + "\nu5\nl" + (locked ? "1" : "0") + "\ne1\nt9\n";
            for (int32_t x = 0; x < 20; ++x) {
                for (int32_t y = 0; y < 20; ++y) {
                    text += x == 1 && y == 1 ? "255," : x == 1 && y == 2 ? "254," : y == 3 ? "1," : "0,";
                }
                text += "\n";
            }
            testenv::WriteTextFile(folder / file, text);
        }
        testenv::WriteTextFile(folder / "tour.dat",
                               FormatDataLines({"o0", "nOWN", "l0", "e1", "a1", "u9", list}, false));
    }

    void Start() { m_game = std::make_unique<testgame::GameWindow>(); }
    KaApp& App() { return m_game->App(); }
    BvMenuManager& Menus() { return *App().Coordinator()->UiContainer()->MenuManager(); }
    BvLevelBrowser& Browser() { return *Menus().LevelBrowser(); }
    BvTourEditor& TourEditor() { return *Menus().TourEditor(); }
    OvEnvironmentManager& Map() { return *App().Coordinator()->Environment(); }
    BvPopup& Popup() { return *App().Coordinator()->UiContainer()->Popup(); }
    std::string Notice() { return Popup().IsActive() ? Popup().MessageText()->Text() : "none"; }
    void Frame(std::initializer_list<KeKey> down = {}) { m_game->Frame(down); }
    void Press(KeKey key) { m_game->Press(key); }
    static std::string Upper(const std::string& text) { return KeText::UpperCase(text); }

    // Presses the key until the condition holds, at most a few times.
    void PressUntil(KeKey key, const std::function<bool()>& condition)
    {
        for (int32_t step = 0; step < kMostSteps && !condition(); ++step) {
            Press(key);
        }
        ASSERT_TRUE(condition());
    }
    // From the main menu, Play, then the browser's tour row on that tour.
    void BrowseTour(const std::string& folder)
    {
        Press(KeKey::Return);
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
        PressUntil(KeKey::Up, [this] { return Browser().TourRowFocused(); });
        PressUntil(KeKey::Right, [this, &folder] { return Map().CurrentTourFolder() == folder; });
    }
    // The button of that line in a row of buttons, chosen by keys.
    void Choose(KeButtonList& list, BvLine line)
    {
        PressUntil(KeKey::Right, [&] { return list.SelectedLabel() == Upper(LineText(line)); });
        Press(KeKey::Return);
    }
    // The tour editor's buttons, from its banner row.
    void ChooseInTourEditor(BvLine line)
    {
        PressUntil(KeKey::Down, [this] { return TourEditor().FocusRow() == BvTourEditor::RowMenu; });
        Choose(*TourEditor().Menu().List(), line);
    }
    void ConfirmQuestion() { Choose(*Popup().Buttons().List(), BvLine::Confirm); }
    void WriteFrame(const std::string& name) const { m_game->WriteFrame(name); }

    testenv::ScopedFolder m_folder{"mapstoregame"};
    std::optional<std::string> m_savedHome;
    std::unique_ptr<testgame::GameWindow> m_game;
};
} // namespace

// A tour whose folder is a link to one elsewhere is read through it, but
// never removed: its delete removes nothing and says so, and the tour, the
// list and the locks stay, also at the next start.
TEST_F(MapStoreOnScreen, ATourDeleteThatDeletedNothingSaysSoAndChangesNothing)
{
    CopyShippedTours();
    testenv::ScopedFolder elsewhere("elsewhere");
    MakeOwnTour(elsewhere.Path() / "Linked", {{"Alpha", false}});
    fs::create_directory_symlink(elsewhere.Path() / "Linked", User("Maps/Linked"));
    Start();
    BrowseTour("Linked");
    const std::map<std::string, std::string> files = FilesIn(User("Maps"));
    Press(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenTourEditor);
    ChooseInTourEditor(BvLine::Delete);
    ASSERT_EQ(Popup().DialogId(), BvTourEditor::kDeleteDialog);
    ConfirmQuestion();
    Frame();
    EXPECT_EQ(Notice(), Upper(LineText(BvLine::TourNotDeleted)));
    WriteFrame("TourNotDeleted");
    EXPECT_EQ(Map().CurrentTourFolder(), "Linked");
    EXPECT_EQ(ChangedSince(files, User("Maps")), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(elsewhere.Path() / "Linked" / "Alpha.map"));
    EXPECT_EQ(ReadDataLines(testenv::ReadTextFile(User("Maps/tours.dat"))).back(), "Linked");

    m_game.reset();
    Start();
    EXPECT_EQ(Map().TourFolders().back(), "Linked");
    EXPECT_EQ(ChangedSince(files, User("Maps")), std::vector<std::string>{});
}

// On a full disk NEW opens nothing and lists nothing that is not on disk,
// in the level browser and in the tour editor, and says what was not saved;
// once there is room, it makes the level.
TEST_F(MapStoreOnScreen, NewOnAFullDiskSaysNotSavedAndMakesNothing)
{
    CopyShippedTours();
    MakeOwnTour(User("Maps/Own"), {{"First", false}, {"Second", false}});
    Start();
    testenv::SmallFileSystem disk(User("Maps"), 1024);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    BrowseTour("Own");
    const int32_t tours = Map().TourCount();
    const std::map<std::string, std::string> files = FilesIn(User("Maps"));
    disk.Fill();

    PressUntil(KeKey::Down, [this] { return Browser().Menu().List()->IsActive(); });
    Choose(*Browser().Menu().List(), BvLine::New);
    Frame();
    EXPECT_EQ(Notice(), Upper(LineText(BvLine::NotSaved) + ": NewLevel.map"));
    WriteFrame("NewLevelNotSaved");
    EXPECT_EQ(App().AppState(), BvAppStateMenus);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    EXPECT_EQ(Map().CurrentTourLevels(), (std::vector<std::string>{"First.map", "Second.map"}));
    disk.Free();
    EXPECT_EQ(ChangedSince(files, User("Maps")), std::vector<std::string>{});
    disk.Fill();
    Press(KeKey::Return);
    ASSERT_FALSE(Popup().IsActive());

    PressUntil(KeKey::Up, [this] { return Browser().TourRowFocused(); });
    Press(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenTourEditor);
    ChooseInTourEditor(BvLine::New);
    Frame();
    EXPECT_NE(Notice().find(Upper(LineText(BvLine::NotSaved)) + ": "), std::string::npos) << Notice();
    WriteFrame("NewTourNotSaved");
    EXPECT_EQ(Map().TourCount(), tours);
    EXPECT_EQ(Map().CurrentTourFolder(), "Own");
    disk.Free();
    EXPECT_EQ(ChangedSince(files, User("Maps")), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(User("Maps/NewTour")));
    Press(KeKey::Return);

    // With room again, NEW makes the level and opens it in the editor.
    Press(KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    PressUntil(KeKey::Down, [this] { return Browser().Menu().List()->IsActive(); });
    Choose(*Browser().Menu().List(), BvLine::New);
    EXPECT_EQ(App().AppState(), BvAppStateLevelEditor);
    EXPECT_TRUE(fs::exists(User("Maps/Own/NewLevel.map")));
    EXPECT_EQ(Map().CurrentLevel(), 2);
}

// A tour whose tour.dat cannot be read shows its levels in name order, where
// the next of one is not its next in the tour: a finish unlocks nothing in
// it and writes none of its level files, and the player is told why.
TEST_F(MapStoreOnScreen, AFinishInATourThatCouldNotBeReadUnlocksNothingAndSaysWhy)
{
    CopyShippedTours();
    fs::remove(User("Maps/FirstSteps/tour.dat"));
    fs::create_directory(User("Maps/FirstSteps/tour.dat"));
    Start();
    BrowseTour("FirstSteps");
    Press(KeKey::Down);
    ASSERT_FALSE(Browser().TourRowFocused());
    PressUntil(KeKey::Right, [this] { return Map().GetLevelName() == "TUTORIAL"; });
    const std::vector<std::string> levels = Map().CurrentTourLevels();
    ASSERT_EQ(levels[static_cast<size_t>(Map().CurrentLevel()) + 1], "UpsideDown.map");
    const std::map<std::string, std::string> files = FilesIn(User("Maps"));
    ASSERT_EQ(KeyedValue(ReadDataLines(files.at("FirstSteps/UpsideDown.map")), 'l'), "1");

    Press(KeKey::Return);
    ASSERT_EQ(App().AppState(), BvAppStateRace);
    for (int32_t frame = 0; frame < kMostRaceFrames && App().AppState() == BvAppStateRace; ++frame) {
        if (frame % kJumpEvery == 0) {
            Frame({KeKey::Right, KeKey::Up});
        } else {
            Frame({KeKey::Right});
        }
    }
    ASSERT_EQ(App().AppState(), BvAppStateResults);
    Frame();
    EXPECT_EQ(Notice(), Upper(LineText(BvLine::NothingUnlocksInUnreadTour)));
    WriteFrame("NothingUnlocksInAnUnreadTour");
    EXPECT_EQ(ChangedSince(files, User("Maps")), std::vector<std::string>{});
}
