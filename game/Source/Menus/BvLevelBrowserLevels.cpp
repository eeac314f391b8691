// The level browser's actions on whole levels: copy into its clipboard,
// paste the clipboard as a new level (with or without its best times and
// best run), delete the current level with its files, and a new empty level.
#include "Menus/BvLevelBrowser.h"

#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/OvGameplayManager.h"

// A new level that could not be written is neither listed nor opened: the
// level shown before is shown again, and the player is told what was not
// saved, as every save of the map store tells it.
bool BvLevelBrowser::SaveNewLevel()
{
    OvEnvironmentManager& environment = Environment();
    if (!environment.SaveMap(true)) {
        ThePopup()->Show(BvPopup::Notice, false, 0, "", environment.WriteErrorLine(), LineText(BvLine::Notice));
        RefreshPreviews();
        return false;
    }
    environment.Initialize();
    m_tourIndex = environment.CurrentTour();
    m_levelIndex = environment.CurrentLevel();
    return true;
}

void BvLevelBrowser::DeleteCurrentLevel()
{
    OvEnvironmentManager& environment = Environment();
    if (!ShowsLevel() || !environment.DeleteLevelFiles(m_tourIndex, m_levelIndex, true)) {
        m_deleteFailed = true;
        return;
    }
    const auto count = static_cast<int32_t>(environment.CurrentTourLevels().size());
    if (m_levelIndex >= count) {
        m_levelIndex = count - 1;
    }
    RefreshPreviews();
}

void BvLevelBrowser::CopyLevel()
{
    const OvEnvironmentManager& environment = Environment();
    if (!ShowsLevel() || environment.IsLocked()) {
        Play("Disabled");
        return;
    }
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            m_clip.cells.Set(x, y, environment.GetCell(x, y));
        }
    }
    m_clip.blockSize = environment.BlockSize();
    m_clip.name = environment.GetLevelName();
    if (const OvGameplayManager* gameplay = m_game.Gameplay()) {
        m_clip.table = gameplay->GetScoreTable();
        m_clip.recording = gameplay->LoadedRecording();
        m_clip.recordingLine = gameplay->GetRecordingLine();
    } else {
        m_clip.table.clear();
        m_clip.recording = {};
        m_clip.recordingLine.clear();
    }
}

void BvLevelBrowser::PasteLevel(bool withScores)
{
    OvEnvironmentManager& environment = Environment();
    const BvTourEntry tour = environment.GetTour(environment.CurrentTour());
    // As NEW: a level pasted into a locked tour could not be raced.
    if (tour.locked || !tour.autoAdd || environment.CurrentTourLevels().size() >= kMaxLevels) {
        Play("Disabled");
        return;
    }
    environment.ClearGrid();
    if (!SaveNewLevel()) {
        return;
    }
    RefreshCaption();
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            environment.SetCell(x, y, m_clip.cells.Get(x, y));
        }
    }
    environment.ClearCellFlags();
    if (environment.BlockSize() != m_clip.blockSize) {
        environment.SetBlockSize(OtherBlockSize(environment.BlockSize()));
    }
    environment.AssignLevelName(m_clip.name);
    environment.SaveMap(false);
    RefreshPreviews();
    OvGameplayManager* gameplay = m_game.Gameplay();
    if (gameplay == nullptr) {
        return;
    }
    // The new file starts empty, without the run last read or raced.
    gameplay->ResetScore();
    if (withScores) {
        gameplay->SetScoreData(m_clip.table, m_clip.recording, m_clip.recordingLine);
        gameplay->SaveScore(m_clip.recording, true, false, "", false);
    } else {
        gameplay->SetBestTime("");
    }
    gameplay->LoadScoreFile("");
    RefreshPreviews();
}

void BvLevelBrowser::NewLevel()
{
    OvEnvironmentManager& environment = Environment();
    environment.ClearGrid();
    if (!SaveNewLevel()) {
        return;
    }
    if (OvGameplayManager* gameplay = m_game.Gameplay()) {
        gameplay->SetBestTime("");
        // Empty, without the run last read or raced.
        gameplay->ResetScore();
    }
    RefreshCaption();
    OpenEditor(m_game);
}
