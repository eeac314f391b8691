// The map store's tours: choosing, adding, deleting and reordering tours and
// their levels, and unlocking the next level and the next tour.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "App/KeAssert.h"
#include "Core/BvLine.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

#include <cstdio>
#include <utility>

namespace {
constexpr float kNoticeVolume = 0.8f;
} // namespace

// ---- The tours

std::vector<std::string> BvCoreEnvironmentManager::CurrentTourLevels() const
{
    return TourInRange(m_currentTour) ? m_tourLevels[static_cast<size_t>(m_currentTour)] : std::vector<std::string>();
}

std::string BvCoreEnvironmentManager::CurrentTourFolder() const
{
    return TourInRange(m_currentTour) ? m_tourFolders[static_cast<size_t>(m_currentTour)] : std::string();
}

void BvCoreEnvironmentManager::SelectTour(int32_t index)
{
    if (TourInRange(index)) {
        m_currentTour = index;
    }
}

BvTourEntry BvCoreEnvironmentManager::GetTour(int32_t index) const
{
    KE_ASSERT(TourInRange(index));
    return m_tours[static_cast<size_t>(index)];
}

void BvCoreEnvironmentManager::SetTour(int32_t index, BvTourEntry entry)
{
    KE_ASSERT(TourInRange(index));
    m_tours[static_cast<size_t>(index)] = std::move(entry);
}

bool BvCoreEnvironmentManager::AddTour()
{
    AppendTour("");
    const bool written = WriteTourFile(TourCount() - 1, true);
    return WriteToursFile() && written;
}

void BvCoreEnvironmentManager::DeleteTour(int32_t index)
{
    if (!TourInRange(index)) {
        return;
    }
    const std::string folder = m_tourFolders[static_cast<size_t>(index)];
    std::printf("Deleting Tour: '%s'\n", ("Maps/" + folder).c_str());
    // Only ever one folder directly inside the user's "Maps".
    const std::string path = UserPath("Maps/" + folder);
    const bool deleted =
        IsSafeFolderName(folder) && platform::IsDirectory(path) && platform::RemoveTreeInsideUserData(path);
    std::printf("ret %i\n", deleted ? 0 : 1);
    const bool unlocks = DeleteUnlocksFirstTour(index);
    EraseTour(index);
    WriteToursFile();
    if (unlocks) {
        UnlockFirstTour();
    }
}

bool BvCoreEnvironmentManager::DeleteUnlocksFirstTour(int32_t index) const
{
    const int32_t first = index == 0 ? 1 : 0;
    return TourInRange(index) && TourInRange(first) && m_tours[static_cast<size_t>(first)].locked;
}

bool BvCoreEnvironmentManager::MoveTourDown()
{
    return TourInRange(m_currentTour) && TourInRange(m_currentTour + 1) && SwapTourWith(m_currentTour + 1);
}

bool BvCoreEnvironmentManager::MoveTourUp()
{
    return TourInRange(m_currentTour) && TourInRange(m_currentTour - 1) && SwapTourWith(m_currentTour - 1);
}

bool BvCoreEnvironmentManager::MoveLevelDown(bool toEnd)
{
    if (!TourInRange(m_currentTour)) {
        return false;
    }
    const auto count = static_cast<int32_t>(m_tourLevels[static_cast<size_t>(m_currentTour)].size());
    return MoveLevel(toEnd ? count - 1 : m_currentLevel + 1);
}

bool BvCoreEnvironmentManager::MoveLevelUp(bool toFirst)
{
    if (m_currentLevel <= 0) {
        return false;
    }
    return MoveLevel(toFirst ? 0 : m_currentLevel - 1);
}

void BvCoreEnvironmentManager::UnlockNextLevel()
{
    const int32_t tour = m_currentTour;
    if (!TourInRange(tour)) {
        return;
    }
    const auto count = static_cast<int32_t>(m_tourLevels[static_cast<size_t>(tour)].size());
    const int32_t next = m_currentLevel + 1;
    if (LevelInRange(tour, next)) {
        const std::string name =
            GetMapProperty('n', m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(next)]);
        const PropertyChange change = ChangeMapProperty('l', tour, next, "0", "");
        if (change.old != "1") {
            return;
        }
        if (!change.written) {
            ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
            return;
        }
        ShowNotice(LineText(BvLine::NextLevelUnlocked) + ": " + name, LineText(BvLine::WellDone));
        PlaySound("Unlocked", kNoticeVolume);
    } else if (m_currentLevel == count - 1 && TourInRange(tour + 1)) {
        UnlockNextTour(tour + 1);
    }
}

bool BvCoreEnvironmentManager::DeleteLevelFiles(int32_t tour, int32_t level, bool dropFromList)
{
    if (!LevelInRange(tour, level)) {
        return false;
    }
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::string file = levels[static_cast<size_t>(level)];
    if (!platform::RemoveFile(UserPath(LevelPath(tour, level)))) {
        return false;
    }
    platform::RemoveFile(UserPath(TourPath(tour) + "/" + ScoreFileOf(file)));
    if (dropFromList) {
        levels.erase(levels.begin() + level);
        WriteTourFile(tour, false);
    }
    return true;
}

// ---- Helpers

// As finishing the tour before it would have, but without a notice: the
// question before the delete said so.
void BvCoreEnvironmentManager::UnlockFirstTour()
{
    m_tours.front().locked = false;
    bool written = true;
    if (!m_tourLevels.front().empty()) {
        written = ChangeMapProperty('l', 0, 0, "0", "").written;
    }
    const std::string levelError = written ? std::string() : WriteErrorLine();
    if (!WriteTourFile(0, false) || !written) {
        ShowNotice(levelError.empty() ? WriteErrorLine() : levelError, LineText(BvLine::Notice));
    }
}

void BvCoreEnvironmentManager::AppendTour(std::string folder)
{
    m_tourFolders.push_back(std::move(folder));
    m_tourLevels.emplace_back();
    m_tours.emplace_back();
}

void BvCoreEnvironmentManager::EraseTour(int32_t tour)
{
    m_unreadTours.erase(m_tourFolders[static_cast<size_t>(tour)]);
    m_tourFolders.erase(m_tourFolders.begin() + tour);
    m_tourLevels.erase(m_tourLevels.begin() + tour);
    m_tours.erase(m_tours.begin() + tour);
}

// The level's file is written before the tour lists it, so that a write that
// fails leaves the tour, and the level that was open, as they were.
bool BvCoreEnvironmentManager::AddNewLevelToTour()
{
    const std::string name = m_levelName;
    const bool locked = m_locked;
    const bool editable = m_editable;
    m_levelName = m_backupLevelName;
    m_locked = false;
    m_editable = true;
    const std::string file = MakeUniqueFileName(false, m_levelName, TourPath(m_currentTour) + "/", ".map", "");
    if (!WriteMapFile(TourPath(m_currentTour) + "/" + file)) {
        m_levelName = name;
        m_locked = locked;
        m_editable = editable;
        return false;
    }
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(m_currentTour)];
    levels.push_back(file);
    m_currentLevel = static_cast<int32_t>(levels.size()) - 1;
    m_levelFromDownloads = false;
    m_downloadedLevelPath.clear();
    return WriteTourFile(m_currentTour, true);
}

bool BvCoreEnvironmentManager::MoveLevel(int32_t target)
{
    const int32_t tour = m_currentTour;
    if (!LevelInRange(tour, m_currentLevel) || !LevelInRange(tour, target)) {
        return false;
    }
    if (!m_tours[static_cast<size_t>(tour)].editable) {
        ShowNotice(LineText(BvLine::TourLevelsFixed), LineText(BvLine::Notice));
        return false;
    }
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    std::swap(levels[static_cast<size_t>(m_currentLevel)], levels[static_cast<size_t>(target)]);
    WriteTourFile(tour, false);
    return true;
}

// The level lists move with their tours, so that the three lists stay
// parallel whatever is written before the tours are read again.
bool BvCoreEnvironmentManager::SwapTourWith(int32_t other)
{
    const auto a = static_cast<size_t>(m_currentTour);
    const auto b = static_cast<size_t>(other);
    if (m_tours[a].fixed || m_tours[b].fixed) {
        ShowNotice(LineText(BvLine::TourFixed), LineText(BvLine::Notice));
        return false;
    }
    std::swap(m_tourFolders[a], m_tourFolders[b]);
    std::swap(m_tours[a], m_tours[b]);
    std::swap(m_tourLevels[a], m_tourLevels[b]);
    WriteToursFile();
    return true;
}

void BvCoreEnvironmentManager::UnlockNextTour(int32_t tour)
{
    BvTourEntry& entry = m_tours[static_cast<size_t>(tour)];
    const bool wasLocked = entry.locked;
    entry.locked = false;
    PropertyChange first{.old = "", .written = true};
    if (!m_tourLevels[static_cast<size_t>(tour)].empty()) {
        first = ChangeMapProperty('l', tour, 0, "0", "");
    }
    // The level names what the player lost better than the tour's file.
    const std::string levelError = first.written ? std::string() : WriteErrorLine();
    const bool listed = WriteTourFile(tour, false);
    if (!wasLocked && first.old != "1") {
        return;
    }
    if (!listed || !first.written) {
        ShowNotice(levelError.empty() ? WriteErrorLine() : levelError, LineText(BvLine::Notice));
        return;
    }
    ShowNotice(LineText(BvLine::NextTourUnlocked) + ": " + m_tours[static_cast<size_t>(tour)].name,
               LineText(BvLine::WellDone));
    PlaySound("UnlockedTour", kNoticeVolume);
}
