#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Editor/BvEditorPalette.h"
#include "Editor/BvLevelEditor.h"
#include "Environment/OvEnvironmentManager.h"

namespace {
struct StatusLook {
    BvLine line;
    bool red;
};
// By BvLevelEditor::Status.
constexpr StatusLook kStatusTexts[] = {{BvLine::LevelSaved, false},     {BvLine::LevelRenamed, false},
                                       {BvLine::ScoresDeleted, false},  {BvLine::LevelLocked, true},
                                       {BvLine::LevelUnlocked, false},  {BvLine::LevelEditable, false},
                                       {BvLine::LevelNotEditable, true}};
// The start of the map store's error line, shown alone when it has none.
constexpr StatusLook kNotSavedText = {BvLine::NotSaved, true};

} // namespace

void BvLevelEditor::FillMap()
{
    OvEnvironmentManager& environment = Environment();
    const BvTileCode code = PaletteTileCode(paletteIndex);
    if (!environment.AllCellsEqual(code)) {
        edited = true;
    }
    if (paletteIndex == BvEditorPalette::StartEntry) {
        environment.ClearStartCells();
    }
    environment.FillGrid(code);
    environment.SetMapChanged(true);
}

void BvLevelEditor::GenerateMap()
{
    Environment().GenerateLevel();
    Environment().SetMapChanged(true);
    edited = true;
}

void BvLevelEditor::SetEditable(bool editable)
{
    if (!Environment().SetEditable(editable)) {
        SetNotSavedByStore();
        return;
    }
    SetStatus(Environment().IsEditable() ? StatusEditable : StatusNotEditable);
}

void BvLevelEditor::SetLocked(bool locked)
{
    if (!Environment().SetLocked(locked)) {
        SetNotSavedByStore();
        return;
    }
    SetStatus(Environment().IsLocked() ? StatusLocked : StatusUnlocked);
}

// A level that could not be written stays edited, with its best times, so
// that leaving still asks and nothing is lost.
void BvLevelEditor::Save()
{
    if (edited) {
        if (!Environment().SaveMap(false)) {
            SetNotSavedByStore();
            return;
        }
        // The best times and run were made on the level as it was.
        m_race->ResetScores();
        edited = false;
    }
    SetStatus(StatusSaved);
}

// A level that could not be written is not raced: the race would read it
// back from its file, without the edits.
void BvLevelEditor::SaveAndPlay()
{
    if (edited) {
        if (!Environment().SaveMap(false)) {
            SetNotSavedByStore();
            return;
        }
        m_race->ResetScores();
        Links().BrowserRefreshPreviews(Environment().CurrentLevel());
        edited = false;
    }
    m_race->ApplyPlayerSkin();
    m_game.SetAppState(BvAppStateRace);
    m_race->StartRace();
    m_race->MarkRaceStartedFromEditor();
}

void BvLevelEditor::CopyMap()
{
    const OvEnvironmentManager& environment = Environment();
    backupTour = environment.CurrentTour();
    backupLevel = environment.CurrentLevel();
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            backupGrid.Set(x, y, environment.GetCell(x, y));
        }
    }
    Links().SetBrowserBusy(true);
    // The menu manager still shows the level browser, from which the editor was opened.
    m_game.SetAppState(BvAppStateMenus);
}

void BvLevelEditor::PasteCopiedMap()
{
    OvEnvironmentManager& environment = Environment();
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            backupGrid.Set(x, y, environment.GetCell(x, y));
        }
    }
    ReturnToBackedUpLevel();
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            if (environment.GetCell(x, y) != backupGrid.Get(x, y)) {
                edited = true;
            }
            environment.SetCell(x, y, backupGrid.Get(x, y));
        }
    }
    environment.SetMapChanged(true);
}

void BvLevelEditor::RestoreBackupMap()
{
    ReturnToBackedUpLevel();
    OvEnvironmentManager& environment = Environment();
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            environment.SetCell(x, y, backupGrid.Get(x, y));
        }
    }
    environment.SetMapChanged(true);
}

void BvLevelEditor::ReturnToBackedUpLevel()
{
    Links().BrowserSelectTour(backupTour);
    Links().BrowserRefreshPreviews(backupLevel);
}

void BvLevelEditor::Leave()
{
    // Unsaved changes go: the level is read again from its file.
    Links().BrowserRefreshPreviews(Environment().CurrentLevel());
    m_game.RequestReset(false);
}

void BvLevelEditor::StatusMessage()
{
    if (statusState == StatusNotSaved) {
        statusLine = kNotSavedText.line;
        statusRed = kNotSavedText.red;
        return;
    }
    if (statusState < 0 || statusState >= StatusNone) {
        return;
    }
    const StatusLook& text = kStatusTexts[statusState];
    statusLine = text.line;
    statusRed = text.red;
}

std::string BvLevelEditor::StatusText() const
{
    if (statusState == StatusNotSaved) {
        return statusText.empty() ? LineText(kNotSavedText.line) : statusText;
    }
    const bool known = statusState >= 0 && statusState < StatusNone;
    return LineText(known ? kStatusTexts[statusState].line : statusLine);
}
