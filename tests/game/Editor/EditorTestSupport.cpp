/*
 * Builds a level editor on a tour of two small level files and records what it asks of the rest of
 * the game. The tour is written first, then the environment is built and handed to the
 * coordinator, and the editor comes last. The race links just note a call, while the editor links
 * note it and pass it on to the real menus. Both kinds end up in one list, so tests can compare
 * the order across them.
 */
#include "EditorTestSupport.h"

#include "Core/BvAppState.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "game/Environment/CoreEnvironmentManager/MapStoreTestSupport.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace editortest {
namespace {
void WriteLevel(const std::string& file, const std::string& name, int32_t blockSize, const std::vector<Cell>& cells)
{
    BvLevelFile level;
    level.blockSize = blockSize;
    level.hasName = true;
    level.name = name;
    // Any name but "Small" gets "12", so a third level would share its id with the large one.
    level.levelId = name == "Small" ? "11" : "12";
    level.hasTourId = true;
    level.tourId = "77";
    for (const Cell& cell : cells) {
        level.grid.Set(cell.x, cell.y, cell.code);
    }
    // A failed ASSERT returns from this function only; the caller goes on to write the other
    // files.
    ASSERT_TRUE(WriteDataFile("Maps/Editing/" + file, level.Lines(), true));
}
} // namespace

bool RecordingRaceLinks::ScoreTableEmpty() const
{
    return m_editor.scoresEmpty;
}

bool RecordingRaceLinks::ResetScores()
{
    // No score file is touched; the result true tells the editor that the reset worked.
    m_editor.calls.emplace_back("ResetScore");
    return true;
}

void RecordingRaceLinks::CreateEmptyScoreFile()
{
    m_editor.calls.emplace_back("CreateScoreFile");
}

void RecordingRaceLinks::ApplyPlayerSkin()
{
    m_editor.calls.emplace_back("ApplySkin");
}

void RecordingRaceLinks::StartRace()
{
    m_editor.calls.emplace_back("StartRace");
}

void RecordingRaceLinks::MarkRaceStartedFromEditor()
{
    m_editor.calls.emplace_back("StartedFromEditor");
}

void RecordingRaceLinks::UpdateResultsTitle()
{
    m_editor.calls.emplace_back("UpdateTitle");
}

const KeSurface* RecordingRaceLinks::PickPicture() const
{
    return m_editor.pickPicture;
}

void RecordingEditorLinks::SetBrowserBusy(bool busy)
{
    // The call is noted before it is passed on, so it comes ahead of anything the menus may cause
    // in turn.
    m_calls.emplace_back(busy ? "SetBusy on" : "SetBusy off");
    BvMenuEditorLinks::SetBrowserBusy(busy);
}

void RecordingEditorLinks::BrowserSelectTour(int32_t tour)
{
    m_calls.push_back("SelectTour " + std::to_string(tour));
    BvMenuEditorLinks::BrowserSelectTour(tour);
}

void RecordingEditorLinks::BrowserRefreshPreviews(int32_t level)
{
    m_calls.push_back("RefreshPreviews " + std::to_string(level));
    BvMenuEditorLinks::BrowserRefreshPreviews(level);
}

void WriteEditingTour()
{
    // Maps left by an earlier test are removed first, so the tour holds just these two levels.
    maptest::RemoveUserMaps();
    fs::create_directories(testenv::UserDataFolder() / "Maps" / "Editing");
    fs::create_directories(testenv::UserDataFolder() / "Maps" / "Downloads");
    // On 640 pixels, blocks of 64 give 10 cells a side and blocks of 32 give 20. The small level's
    // cell at (15, 15) is therefore stored but outside the level, which tests of clearing, filling
    // and pasting rely on.
    WriteLevel("Small.map", "Small", 64, {{1, 8, BvTile::Start}, {0, 9, 1}, {15, 15, 3}});
    WriteLevel("Large.map", "Large", 32, {{12, 14, 5}, {19, 19, 2}, {3, 3, BvTile::Finish}});
    BvTourFile tour;
    tour.entry.name = "Editing";
    tour.entry.tourId = "77";
    // The order sets the level numbers: Small.map is 0, Large.map is 1.
    tour.levels = {"Small.map", "Large.map"};
    ASSERT_TRUE(WriteDataFile("Maps/tours.dat", {"Editing"}, false));
    ASSERT_TRUE(WriteDataFile("Maps/Editing/tour.dat", tour.Lines(), false));
}

EditorFixture::EditorFixture()
{
    WriteEditingTour();
    BvRenderTarget target;
    target.backBuffer = &m_screen;
    m_environment = std::make_unique<OvEnvironmentManager>(Coordinator(), target);
    Coordinator().SetEnvironmentForTests(m_environment.get());
    Options().SetOn(BvOptions::Flag::ThreeD, false);
    App().SetAppState(BvAppStateLevelEditor);
    NewEditor();
}

EditorFixture::~EditorFixture()
{
    // The coordinator holds a plain pointer to the editor, so it is cleared before the editor is
    // destroyed.
    Coordinator().SetEditorForTests(nullptr);
    m_editor.reset();
}

void EditorFixture::NewEditor()
{
    // The old editor is detached and freed before the new one is built, so two never exist at
    // once.
    Coordinator().SetEditorForTests(nullptr);
    m_editor.reset();
    m_editor = std::make_unique<RecordingEditor>(
        Coordinator(), BvMenuDevices{&m_screen, &m_frames.input, m_audio.get(), nullptr}, *Menus().LevelBrowser());
    Coordinator().SetEditorForTests(m_editor.get());
}

void EditorFixture::OpenLevel(int32_t level)
{
    Environment().LoadLevel(level, false);
    NewEditor();
}

bool EditorFixture::LevelWasGenerated()
{
    // Of the small level's three filled cells, two lie in the 10 x 10 area, (1, 8) and (0, 9).
    // More than two therefore means that generating has added some.
    int32_t filled = 0;
    for (int32_t x = 0; x < 10; ++x) {
        for (int32_t y = 0; y < 10; ++y) {
            filled += CellAt(x, y) != 0 ? 1 : 0;
        }
    }
    return filled > 2;
}

void EditorFixture::EditorFrame()
{
    Frame([this] { Coordinator().DrawLevel(BvAppStateLevelEditor, false, false); });
}

void EditorFixture::Press(std::initializer_list<KeKey> keys)
{
    m_frames.Press(keys, [this] { EditorFrame(); });
}

void EditorFixture::PressWith(KeKey modifier, KeKey key)
{
    m_frames.Hold({modifier});
    Press({key});
    // Without this release the modifier would still be down for later presses.
    m_frames.Hold({modifier}, false);
}

void EditorFixture::ClickAt(int x, int y)
{
    m_frames.ClickAt(x, y);
    EditorFrame();
}

void EditorFixture::ConfirmPopup()
{
    // Two separate presses, so the choice has moved to the other button before Return takes it.
    Press({KeKey::Right});
    Press({KeKey::Return});
}

} // namespace editortest
