// The gameplay manager's score file and profile.
#include "Gameplay/BvClientGameplayManager.h"

#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvProfile.h"
#include "Gameplay/BvResultsLinks.h"
#include "Gameplay/Entities/OvPlayer.h"

// ---- The score file

std::string BvClientGameplayManager::GetScoreFilePath() const
{
    // Random levels have no score file of their own; the empty path tells callers so, and
    // SaveScoreAfterRename() refuses it.
    if (m_game.Session().gameMode == BvGameModeRandomLevels) {
        return {};
    }
    return BvScoreFile::PathOfLevel(m_map.CurrentLevelPath());
}

// An empty path stands for the current level's file. Loading also refreshes what is derived from
// the table: the playback position, the badge thresholds and the best time texts.
void BvClientGameplayManager::LoadScoreFile(std::string relativePath)
{
    if (relativePath.empty()) {
        relativePath = GetScoreFilePath();
    }
    m_scoreFile.Load(relativePath, m_map.LevelId());
    // The playback position belongs to the recording just replaced, so it goes back to the start.
    m_playback.Rewind();
    // The order pairs each threshold with the badge image of the same index, and DrawHud() takes
    // the first one that fits, so the best place must come first.
    m_badgeThresholds = {m_scoreFile.ThresholdSeconds(1), m_scoreFile.ThresholdSeconds(2),
                         m_scoreFile.ThresholdSeconds(3), m_scoreFile.ThresholdSeconds(10)};
    const std::string caption = BvBestTimeText::CaptionOf(m_scoreFile.Table(), m_badgeThresholds[0], m_game);
    m_bestTimeTexts.Rebuild(caption);
    // The level browser shows the best time of the level it loads.
    if (BvResultsLinks* links = FrontEndLinks()) {
        links->ShowBrowserBestTime(caption);
    }
}

// The common way to the file for the callers here that keep a table; m_finalTime always goes
// along, whether or not it is to be inserted.
bool BvClientGameplayManager::WriteScoreFile(const std::string& relativePath, const BvInputRecording& recording,
                                             bool saveRecording, bool freshFile, std::string name, bool insert)
{
    return m_scoreFile.Write(relativePath, m_map.LevelId(),
                             {.recording = &recording,
                              .saveRecording = saveRecording,
                              .fresh = freshFile,
                              .name = std::move(name),
                              .insert = insert,
                              .finalTime = m_finalTime});
}

bool BvClientGameplayManager::SaveScoreFileAs(const std::string& relativePath)
{
    // Writes the file without asking for a new entry: the name is empty and insert is false. It
    // counts as fresh when no times are loaded.
    return WriteScoreFile(relativePath, m_runRecording, true, m_scoreFile.Table().empty(), "", false);
}

bool BvClientGameplayManager::CreateScoreFile()
{
    return SaveScore(m_runRecording, false, true, "", true);
}

// The recording is saved only for a first place, so the ghost keeps replaying the best run.
// m_lastRank is read before SaveScore() is called, so the rank must be settled by then. A failed
// save gives no value.
std::optional<BvSavedFinish> BvClientGameplayManager::SaveFinish(std::string name)
{
    if (!SaveScore(m_runRecording, m_lastRank == 1, false, std::move(name), true)) {
        return std::nullopt;
    }
    return BvSavedFinish{.table = m_scoreFile.Table(), .place = m_lastRank, .timeMs = m_finalTime};
}

bool BvClientGameplayManager::ResetScore()
{
    const bool written = BvScoreFile::WriteEmpty(GetScoreFilePath(), m_map.LevelId());
    // Reloaded even if the write failed, so that the table, texts and thresholds follow what is
    // really in the file.
    LoadScoreFile("");
    return written;
}

std::vector<BvScoreEntry> BvClientGameplayManager::InsertScore(std::vector<BvScoreEntry> table, int64_t timeMs,
                                                               const std::string& name)
{
    return BvScoreFile::InsertScore(std::move(table), timeMs, name);
}

int32_t BvClientGameplayManager::RankOfTime(const std::vector<BvScoreEntry>& table, int64_t finalTime)
{
    return BvScoreFile::RankOfTime(table, finalTime);
}

bool BvClientGameplayManager::SaveScoreAfterRename(const std::string& oldScorePath, const std::string& newScorePath)
{
    const std::string path = GetScoreFilePath();
    // Writes only if the loaded scores came from the old path and the new path is the current
    // level's; otherwise the table in memory would land in another level's file.
    if (!m_scoreFile.WasReadFrom(oldScorePath) || path.empty() || path != newScorePath) {
        return false;
    }
    return WriteScoreFile(path, m_runRecording, !m_runRecording.Empty(), false, "", false);
}

// ---- The profile

void BvClientGameplayManager::LoadProfile()
{
    OvPlayer* player = LivePlayer();
    if (player == nullptr) {
        return;
    }
    player->SetSkin(BvProfile::LoadSkin(m_map.BlockSize()));
    ApplySkin(false, player->Skin());
}

bool BvClientGameplayManager::SaveProfile()
{
    const OvPlayer* player = LivePlayer();
    // Without a live player there is no skin to save, which is reported as a failure.
    return player != nullptr && BvProfile::SaveSkin(player->Skin());
}
