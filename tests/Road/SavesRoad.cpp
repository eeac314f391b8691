// Saves as a hostile disk meets them: on a full disk a player's tour's new
// name and a level's new name are not kept and the game says so, leaving
// the editor then asks first, and a best time that could not be kept is told
// and logged; a tour.dat whose first line was damaged keeps its tour, levels
// and files.
#include "Road/RoadDisk.h"
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadRace.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace road {
namespace {
namespace fs = std::filesystem;

// The tour editor's SAVE, the second of its four buttons, and its name box.
constexpr int32_t kSaveX = 240;
constexpr int32_t kButtonsY = 599;
constexpr int32_t kNameBoxX = 200;
constexpr int32_t kNameBoxY = 212;
// The tour arrows and the NEW button, in the browser and the tour editor.
constexpr int32_t kPreviousTourX = 130;
constexpr int32_t kTourArrowY = 125;
constexpr int32_t kNewX = 560;
constexpr unsigned kDiskMegabytes = 3;
// Long enough for a held BackSpace to empty a name box on a loaded machine.
constexpr int kEmptyingMs = 2500;
// The YES of a question.
constexpr int32_t kYesX = 375;
constexpr int32_t kYesY = 359;
constexpr int kRaceLimitMs = 20000;

// Every file below the folder with its bytes, but the filler of a full disk.
std::map<std::string, std::string> FilesOf(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file() && name != "filler.bin") {
            files[name] = BytesOf(entry.path());
        }
    }
    return files;
}

// In the tour editor: the name box emptied and the name typed, then SAVE;
// the notice comes and is closed.
testing::AssertionResult Renamed(RoadPlayer& player, const std::string& name, const RoadScreen& typed,
                                 const RoadScreen& notice)
{
    player.Click(kNameBoxX, kNameBoxY);
    player.Hold("BackSpace", kEmptyingMs);
    testing::AssertionResult shown = steps::TypeInto(player, name, typed);
    if (!shown) {
        return shown;
    }
    if (!steps::ClickButton(player, kSaveX, kButtonsY) || !player.WaitForScreen(notice)) {
        return testing::AssertionFailure() << "SAVE gave not the notice " << notice.name;
    }
    player.Shot("Notice" + name);
    player.Press("Return");
    return testing::AssertionSuccess();
}

// The files added, removed or changed since before, by name.
std::vector<std::string> ChangedSince(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& now)
{
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : now) {
        const auto old = before.find(name);
        if (old == before.end() || old->second != bytes) {
            changed.push_back(name);
        }
    }
    for (const auto& [name, bytes] : before) {
        if (now.count(name) == 0) {
            changed.push_back(name + " (gone)");
        }
    }
    return changed;
}

bool Logged(RoadPlayer& player, const std::string& line)
{
    return BytesOf(player.Game().Log()).find(line) != std::string::npos;
}
} // namespace

TEST(SavesRoad, OnAFullDiskNewNamesAreNotKeptAndTheGameSaysSo)
{
    RoadPlayer player("SavesFullDisk");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    ASSERT_EQ(player.Game().Stop(), 0);
    const fs::path maps = player.UserFolder() / "Maps";
    {
        RoadDisk disk(maps, kDiskMegabytes);
        if (!disk.Mounted()) {
            GTEST_SKIP() << "no small file system can be mounted here";
        }
        ASSERT_TRUE(steps::StartedToTheBrowser(player));

        // A tour of the player's, renamed: on a full disk the folder
        // moves, the list cannot be written, the folder moves back, and the
        // notice says what was not saved.
        player.Press("Up");
        player.Press("Return");
        ASSERT_TRUE(player.WaitForScreen(screens::kTourSettings));
        ASSERT_TRUE(steps::ClickButton(player, kNewX, kButtonsY));
        ASSERT_TRUE(player.WaitForScreen(screens::kNewTourBanner));
        ASSERT_TRUE(Renamed(player, "Quick", screens::kTourNameQuick, screens::kOneLineNotice));
        ASSERT_TRUE(player.WaitForScreen(screens::kQuickTourBanner));
        const std::map<std::string, std::string> before = FilesOf(maps);
        disk.Fill();
        ASSERT_TRUE(Renamed(player, "Slow", screens::kTourNameSlow, screens::kToursNotSavedNotice))
            << "the tour was called saved";
        EXPECT_EQ(ChangedSince(before, FilesOf(maps)), std::vector<std::string>{}) << "the rename left a file changed";
        EXPECT_FALSE(fs::exists(maps / "Slow"));
        EXPECT_TRUE(Logged(player, "Renamed Maps/Slow back to Maps/Quick"));
        EXPECT_TRUE(Logged(player, "Not saved: " + (maps / "tours.dat").string()));
        ASSERT_TRUE(player.WaitForScreen(screens::kQuickTourBanner)) << "the tour shows a name it does not have";
        player.Press("Escape");
        ASSERT_TRUE(player.WaitForScreen(screens::kBrowser));
        ASSERT_TRUE(player.WaitForScreen(screens::kQuickTourBanner));

        // A level renamed in the editor: not kept, and Escape asks first.
        disk.Free();
        player.Click(kPreviousTourX, kTourArrowY);
        ASSERT_TRUE(player.WaitForScreen(screens::kDownloadsBanner));
        player.Click(kNewX, kButtonsY);
        ASSERT_TRUE(player.WaitForScreen(screens::kEditorToolbar));
        const std::map<std::string, std::string> made = FilesOf(maps);
        disk.Fill();
        player.Press("n");
        ASSERT_TRUE(player.WaitForScreen(screens::kEditorNameBox));
        player.Type("My Castle");
        ASSERT_TRUE(player.WaitForScreen(screens::kEditorNameTyped));
        player.Press("Return");
        ASSERT_TRUE(player.WaitForScreen(screens::kEditorToolbar));
        player.Press("Escape");
        ASSERT_TRUE(player.WaitForScreen(screens::kEditorLeaveQuestion)) << "the editor was left without a question";
        player.Shot("LeaveQuestion");
        EXPECT_EQ(ChangedSince(made, FilesOf(maps)), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(maps / "Downloads" / "MyCastle.map"));
        player.Click(kYesX, kYesY);
        ASSERT_TRUE(player.WaitForScreen(screens::kBrowser));

        // A best time that cannot be kept is told on screen and logged.
        player.Press("Up");
        player.Press("Home");
        ASSERT_TRUE(player.WaitForScreen(screens::kFirstTourFirstSteps));
        player.Press("Down");
        ASSERT_TRUE(player.WaitForScreen(screens::kTutorialCaption));
        player.Press("Return");
        ASSERT_TRUE(player.WaitForScreen(screens::kTutorialHold));
        const RaceSeen race = RaceRightAndJump(player, steps::kTutorialTopStepX, screens::kOneLineNotice, kRaceLimitMs);
        ASSERT_TRUE(race.screenCame) << "the unlock that could not be written was not told";
        player.Press("Return");
        ASSERT_TRUE(player.WaitForScreen(screens::kNameEntry));
        player.Type("Ann");
        player.Press("Return");
        ASSERT_TRUE(player.WaitForScreen(screens::kTimeNotSavedNotice)) << "the best time was called saved";
        player.Shot("TimeNotSaved");
        EXPECT_TRUE(Logged(player, "Not saved: " + (maps / "FirstSteps" / "Tutorial.dat").string()));
        EXPECT_FALSE(fs::exists(maps / "FirstSteps" / "Tutorial.dat"));
        EXPECT_EQ(player.Game().Stop(), 0);
    }

    ASSERT_TRUE(steps::StartedToTheBrowser(player));
    player.Press("Up");
    player.Press("End");
    EXPECT_TRUE(player.WaitForScreen(screens::kQuickTourBanner)) << "after a restart";
    EXPECT_EQ(player.Game().Stop(), 0);
    EXPECT_TRUE(fs::exists(maps / "Quick" / "tour.dat"));
    EXPECT_FALSE(fs::exists(maps / "Slow"));
}

// Byte 0 of the first tour's tour.dat changed: the tour is one that could not
// be read, kept as it is under its folder's name with its levels in name
// order, and nothing of it is written; mended, it is its own again.
TEST(SavesRoad, ADamagedTourFileKeepsItsTourItsLevelsAndItsFiles)
{
    RoadPlayer player("SavesDamagedTour");
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    ASSERT_EQ(player.Game().Stop(), 0);
    const fs::path maps = player.UserFolder() / "Maps";
    const fs::path tourFile = maps / "FirstSteps" / "tour.dat";
    const std::string intact = BytesOf(tourFile);
    std::string damaged = intact;
    damaged[0] = static_cast<char>(damaged[0] + 1);
    WriteBytes(tourFile, damaged);
    const std::map<std::string, std::string> before = FilesOf(maps);

    ASSERT_TRUE(steps::StartedToTheBrowser(player));
    ASSERT_TRUE(player.WaitForScreen(screens::kFirstStepsFolderBanner)) << "the tour lost its name";
    ASSERT_TRUE(player.WaitForScreen(screens::kCowCountryFirst)) << "the levels are not in name order";
    EXPECT_EQ(player.Game().Stop(), 0);
    EXPECT_EQ(ChangedSince(before, FilesOf(maps)), std::vector<std::string>{}) << "a file was written";
    EXPECT_FALSE(fs::exists(maps / "NewTour"));
    EXPECT_TRUE(Logged(player, "Kept tour Maps/FirstSteps as it is: its tour.dat does not read as a tour."));

    WriteBytes(tourFile, intact);
    ASSERT_TRUE(steps::StartedToTheBrowser(player));
    EXPECT_TRUE(player.WaitForScreen(screens::kFirstTourFirstSteps));
    EXPECT_TRUE(player.WaitForScreen(screens::kTutorialCaption));
    EXPECT_EQ(player.Game().Stop(), 0);
}

} // namespace road
