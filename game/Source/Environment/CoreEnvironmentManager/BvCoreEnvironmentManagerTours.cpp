// The map store's tours: choosing, adding, deleting and reordering tours and
// their levels, and unlocking the next level and the next tour.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "App/KeAssert.h"
#include "Core/BvLine.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

#include <algorithm>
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

bool BvCoreEnvironmentManager::ChangeTour(int32_t index, BvTourEntry entry)
{
    KE_ASSERT(TourInRange(index));
    BvTourEntry& tour = m_tours[static_cast<size_t>(index)];
    const BvTourEntry old = tour;
    tour = std::move(entry);
    if (WriteTourFile(index, false)) {
        return true;
    }
    m_tours[static_cast<size_t>(index)] = old;
    return false;
}

// tours.dat names the new tour only once its folder and tour.dat are there,
// and a tour that could not be made is not listed at all.
bool BvCoreEnvironmentManager::AddTour()
{
    AppendTour("");
    const int32_t tour = TourCount() - 1;
    const bool held = m_toursFileHeld;
    m_toursFileHeld = true;
    const bool made = WriteTourFile(tour, true);
    m_toursFileHeld = held;
    if (made && WriteToursFile()) {
        return true;
    }
    DropUnmadeTour(tour);
    return false;
}

// The folder is moved aside first, then what the delete unlocks is written,
// then the list without the tour, and only then is the folder removed. Cut
// short before the list, the next start puts the folder back; after it, the
// start removes what is left of the folder.
bool BvCoreEnvironmentManager::DeleteTour(int32_t index)
{
    if (!TourInRange(index)) {
        return false;
    }
    const std::string folder = m_tourFolders[static_cast<size_t>(index)];
    std::printf("Deleting Tour: '%s'\n", ("Maps/" + folder).c_str());
    // Only ever one folder directly inside the user's "Maps"; a tour whose
    // folder is not there has nothing of it left to remove.
    const std::string path = UserPath("Maps/" + folder);
    const bool onDisk = IsSafeFolderName(folder) && platform::PathExists(path);
    const std::string aside = UserPath("Maps/" + DeletedTourName(folder));
    // What is aside already is what an earlier delete could not remove.
    const bool movedAside = onDisk && platform::IsDirectory(path) && platform::IsInsideUserDataFolder(path) &&
                            platform::RemoveTreeInsideUserData(aside) && platform::MoveWithoutReplacing(path, aside);
    const TourListsWithout after = ListsWithoutTour(index);
    Opened opened;
    bool deleted = (!onDisk || movedAside) && OpenBeforeChange(after.View(), -1, opened);
    if (deleted) {
        TourPlace place = EraseTour(index);
        deleted = WriteToursFile();
        if (!deleted) {
            InsertTour(index, std::move(place));
            CloseAgain(opened);
        }
    }
    if (!deleted && movedAside) {
        platform::MoveWithoutReplacing(aside, path);
    }
    std::printf("ret %i\n", deleted ? 0 : 1);
    if (deleted && movedAside && !platform::RemoveTreeInsideUserData(aside)) {
        std::printf("Not removed yet: %s (the next start removes it).\n", aside.c_str());
    }
    return deleted;
}

BvCoreEnvironmentManager::TourListsWithout BvCoreEnvironmentManager::ListsWithoutTour(int32_t index) const
{
    TourListsWithout lists{m_tourFolders, m_tours, m_tourLevels};
    lists.folders.erase(lists.folders.begin() + index);
    lists.tours.erase(lists.tours.begin() + index);
    lists.levels.erase(lists.levels.begin() + index);
    return lists;
}

bool BvCoreEnvironmentManager::DeleteUnlocksFirstTour(int32_t index) const
{
    if (!TourInRange(index)) {
        return false;
    }
    const Openings openings = OpeningsAfter(ListsWithoutTour(index).View(), -1);
    return openings.lockedTour >= 0 || !openings.firstLevels.empty();
}

BvCoreEnvironmentManager::DeleteUnlock BvCoreEnvironmentManager::WhatDeletingLevelUnlocks(int32_t tour,
                                                                                          int32_t level) const
{
    if (!LevelInRange(tour, level) || IsUnreadTour(tour)) {
        return DeleteUnlock::Nothing;
    }
    std::vector<std::vector<std::string>> levels = m_tourLevels;
    std::vector<std::string>& changed = levels[static_cast<size_t>(tour)];
    changed.erase(changed.begin() + level);
    const Openings openings = OpeningsAfter({m_tourFolders, m_tours, levels}, tour);
    const bool another = std::ranges::any_of(openings.firstLevels, [tour](int32_t open) { return open != tour; });
    if (openings.lockedTour >= 0 || another) {
        return DeleteUnlock::FirstTour;
    }
    return openings.firstLevels.empty() ? DeleteUnlock::Nothing : DeleteUnlock::FirstLevel;
}

bool BvCoreEnvironmentManager::IsUnreadTour(int32_t tour) const
{
    return TourInRange(tour) && m_unreadTours.count(m_tourFolders[static_cast<size_t>(tour)]) != 0;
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
    // Its levels stand in name order, which need not be the tour's: no level
    // of it is next to another, and none of it is its last.
    if (IsUnreadTour(tour)) {
        const bool nextLocked =
            LevelInRange(tour, next) &&
            GetMapProperty('l', m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(next)]) == "1";
        const bool nextTourLocked =
            m_currentLevel == count - 1 && TourInRange(tour + 1) &&
            (m_tours[static_cast<size_t>(tour) + 1].locked || FirstLevelLocked(Lists(), tour + 1));
        if (nextLocked || nextTourLocked) {
            TellNothingUnlocks();
        }
        return;
    }
    if (LevelInRange(tour, next)) {
        const std::string name =
            GetMapProperty('n', m_tourLevels[static_cast<size_t>(tour)][static_cast<size_t>(next)]);
        const PropertyChange change = ChangeMapProperty('l', tour, next, "0", "");
        if (change.old != "1") {
            return;
        }
        if (!change.written) {
            m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
            return;
        }
        m_links->ShowNotice(LineText(BvLine::NextLevelUnlocked) + ": " + name, LineText(BvLine::WellDone));
        m_links->PlaySound("Unlocked", kNoticeVolume);
    } else if (m_currentLevel == count - 1 && TourInRange(tour + 1)) {
        UnlockNextTour(tour + 1);
    }
}

// As a tour's delete: the level's file is moved aside first, then what the
// delete unlocks is written, then the tour's file without the level, and
// only then are the level's files removed.
bool BvCoreEnvironmentManager::DeleteLevelFiles(int32_t tour, int32_t level, bool dropFromList)
{
    if (!LevelInRange(tour, level) || RefuseUnreadTour(tour)) {
        return false;
    }
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::string file = levels[static_cast<size_t>(level)];
    const std::string path = UserPath(LevelPath(tour, level));
    if (!dropFromList) {
        if (!platform::RemoveFile(path)) {
            return false;
        }
        platform::RemoveFile(UserPath(TourPath(tour) + "/" + ScoreFileOf(file)));
        return true;
    }
    const std::string aside = UserPath(TourPath(tour) + "/" + DeletedLevelName(file));
    if (!platform::IsRegularFile(path) || (platform::PathExists(aside) && !platform::RemoveFile(aside)) ||
        !platform::MoveWithoutReplacing(path, aside)) {
        return false;
    }
    std::vector<std::vector<std::string>> after = m_tourLevels;
    after[static_cast<size_t>(tour)].erase(after[static_cast<size_t>(tour)].begin() + level);
    Opened opened;
    if (!OpenBeforeChange({m_tourFolders, m_tours, after}, tour, opened)) {
        platform::MoveWithoutReplacing(aside, path);
        return false;
    }
    levels.erase(levels.begin() + level);
    if (!WriteTourFile(tour, false)) {
        levels.insert(levels.begin() + level, file);
        CloseAgain(opened);
        platform::MoveWithoutReplacing(aside, path);
        return false;
    }
    // The tour's folder may have been renamed on the way.
    const std::string folder = UserPath(TourPath(tour) + "/");
    platform::RemoveFile(folder + ScoreFileOf(file));
    platform::RemoveFile(folder + DeletedLevelName(file));
    return true;
}

// ---- Helpers

bool BvCoreEnvironmentManager::RefuseUnreadTour(int32_t tour)
{
    if (!IsUnreadTour(tour)) {
        return false;
    }
    m_failedWrite = TourPath(tour) + "/tour.dat";
    std::printf("Not saved: %s could not be read, and is left as it is.\n", UserPath(m_failedWrite).c_str());
    return true;
}

void BvCoreEnvironmentManager::TellNothingUnlocks()
{
    m_links->ShowNotice(LineText(BvLine::NothingUnlocksInUnreadTour), LineText(BvLine::Notice));
}

bool BvCoreEnvironmentManager::FirstLevelLocked(const TourLists& lists, int32_t tour) const
{
    const auto index = static_cast<size_t>(tour);
    std::vector<std::string> lines;
    return !lists.levels[index].empty() &&
           ReadDataFile("Maps/" + lists.folders[index] + "/" + lists.levels[index].front(), lines) ==
               BvReadResult::Read &&
           KeyedValue(lines, 'l') == "1";
}

// The tour changed, while open, must keep its first level open; the first
// tour with levels has no tour before it to unlock it. A tour whose tour.dat
// could not be read is neither written nor looked past.
BvCoreEnvironmentManager::Openings BvCoreEnvironmentManager::OpeningsAfter(const TourLists& lists,
                                                                           int32_t changed) const
{
    Openings openings;
    const auto unread = [&](size_t tour) { return m_unreadTours.count(lists.folders[tour]) != 0; };
    const size_t count = lists.folders.size();
    const auto changedIndex = static_cast<size_t>(changed);
    if (changed >= 0 && changedIndex < count && !unread(changedIndex) && !lists.tours[changedIndex].locked &&
        FirstLevelLocked(lists, changed)) {
        openings.firstLevels.push_back(changed);
    }
    for (size_t tour = 0; tour < count; ++tour) {
        if (lists.levels[tour].empty()) {
            continue;
        }
        const auto index = static_cast<int32_t>(tour);
        if (!unread(tour) && lists.tours[tour].locked) {
            openings.lockedTour = index;
        }
        if (!unread(tour) && (lists.tours[tour].locked || FirstLevelLocked(lists, index)) &&
            std::ranges::find(openings.firstLevels, index) == openings.firstLevels.end()) {
            openings.firstLevels.push_back(index);
        }
        break;
    }
    return openings;
}

// As finishing the tour before it would have, but without a notice: a
// delete's question said so, and a move shows the level open. Written before
// the change, in the files the lists after it name.
bool BvCoreEnvironmentManager::OpenBeforeChange(const TourLists& after, int32_t changed, Opened& opened)
{
    const Openings openings = OpeningsAfter(after, changed);
    for (const int32_t tour : openings.firstLevels) {
        const auto index = static_cast<size_t>(tour);
        const std::string level = "Maps/" + after.folders[index] + "/" + after.levels[index].front();
        bool unlocked = false;
        if (!WriteLockLine(level, false, unlocked)) {
            CloseAgain(opened);
            return false;
        }
        if (unlocked) {
            opened.levels.push_back(level);
        }
    }
    if (openings.lockedTour >= 0) {
        const std::string& folder = after.folders[static_cast<size_t>(openings.lockedTour)];
        const int32_t tour = TourIndexOf(folder);
        m_tours[static_cast<size_t>(tour)].locked = false;
        if (!WriteTourFile(tour, false)) {
            m_tours[static_cast<size_t>(tour)].locked = true;
            CloseAgain(opened);
            return false;
        }
        opened.tour = m_tourFolders[static_cast<size_t>(tour)];
    }
    return true;
}

// As far as it can: a lock that stays open is a level unlocked early, which
// the player loses nothing by. The notice names what was not saved first.
void BvCoreEnvironmentManager::CloseAgain(const Opened& opened)
{
    const std::string failed = m_failedWrite;
    for (const std::string& level : opened.levels) {
        bool changed = false;
        WriteLockLine(level, true, changed);
    }
    const int32_t tour = opened.tour.empty() ? -1 : TourIndexOf(opened.tour);
    if (tour >= 0) {
        m_tours[static_cast<size_t>(tour)].locked = true;
        m_tours[static_cast<size_t>(tour)].locked = WriteTourFile(tour, false);
    }
    m_failedWrite = failed;
}

bool BvCoreEnvironmentManager::WriteLockLine(const std::string& relative, bool locked, bool& changed)
{
    std::vector<std::string> lines;
    changed = false;
    if (ReadDataFile(relative, lines) != BvReadResult::Read) {
        NoteFailedWrite(relative);
        return false;
    }
    const std::string line = locked ? "l1" : "l0";
    bool found = false;
    for (std::string& kept : lines) {
        if (!kept.empty() && kept[0] == 'l') {
            changed = changed || kept != line;
            kept = line;
            found = true;
        }
    }
    if (!found) {
        lines.push_back(line);
        changed = true;
    }
    return !changed || WriteStoreFile(relative, lines, true);
}

int32_t BvCoreEnvironmentManager::TourIndexOf(const std::string& folder) const
{
    const auto found = std::ranges::find(m_tourFolders, folder);
    return found == m_tourFolders.end() ? -1 : static_cast<int32_t>(found - m_tourFolders.begin());
}

// What a new tour that could not be made left goes again: the folder it
// made under a name that was free, with what was written into it.
void BvCoreEnvironmentManager::DropUnmadeTour(int32_t tour)
{
    if (IsSafeFolderName(m_tourFolders[static_cast<size_t>(tour)])) {
        platform::RemoveTreeInsideUserData(UserPath(TourPath(tour)));
    }
    EraseTour(tour);
}

void BvCoreEnvironmentManager::AppendTour(std::string folder)
{
    m_tourFolders.push_back(std::move(folder));
    m_tourLevels.emplace_back();
    m_tours.emplace_back();
}

BvCoreEnvironmentManager::TourPlace BvCoreEnvironmentManager::EraseTour(int32_t tour)
{
    const auto index = static_cast<size_t>(tour);
    TourPlace place{m_tourFolders[index], m_tours[index], m_tourLevels[index],
                    m_unreadTours.erase(m_tourFolders[index]) != 0};
    m_tourFolders.erase(m_tourFolders.begin() + tour);
    m_tourLevels.erase(m_tourLevels.begin() + tour);
    m_tours.erase(m_tours.begin() + tour);
    return place;
}

void BvCoreEnvironmentManager::InsertTour(int32_t tour, TourPlace place)
{
    if (place.unread) {
        m_unreadTours.insert(place.folder);
    }
    m_tourFolders.insert(m_tourFolders.begin() + tour, std::move(place.folder));
    m_tourLevels.insert(m_tourLevels.begin() + tour, std::move(place.levels));
    m_tours.insert(m_tours.begin() + tour, std::move(place.entry));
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
    const auto restore = [&] {
        m_levelName = name;
        m_locked = locked;
        m_editable = editable;
    };
    if (!WriteMapFile(TourPath(m_currentTour) + "/" + file)) {
        restore();
        return false;
    }
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(m_currentTour)];
    levels.push_back(file);
    const int32_t level = m_currentLevel;
    m_currentLevel = static_cast<int32_t>(levels.size()) - 1;
    if (!WriteTourFile(m_currentTour, true)) {
        // Unlisted, the file would join the tour at the next start after all.
        levels.pop_back();
        m_currentLevel = level;
        platform::RemoveFile(UserPath(TourPath(m_currentTour) + "/" + file));
        restore();
        return false;
    }
    m_levelFromDownloads = false;
    m_downloadedMapPath.clear();
    return true;
}

bool BvCoreEnvironmentManager::MoveLevel(int32_t target)
{
    const int32_t tour = m_currentTour;
    if (!LevelInRange(tour, m_currentLevel) || !LevelInRange(tour, target)) {
        return false;
    }
    if (!m_tours[static_cast<size_t>(tour)].editable) {
        m_links->ShowNotice(LineText(BvLine::TourLevelsFixed), LineText(BvLine::Notice));
        return false;
    }
    if (RefuseUnreadTour(tour)) {
        m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
        return false;
    }
    std::vector<std::vector<std::string>> after = m_tourLevels;
    const auto swap = [this, target](std::vector<std::string>& levels) {
        std::swap(levels[static_cast<size_t>(m_currentLevel)], levels[static_cast<size_t>(target)]);
    };
    swap(after[static_cast<size_t>(tour)]);
    Opened opened;
    if (!OpenBeforeChange({m_tourFolders, m_tours, after}, tour, opened)) {
        m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
        return false;
    }
    swap(m_tourLevels[static_cast<size_t>(tour)]);
    if (!WriteTourFile(tour, false)) {
        swap(m_tourLevels[static_cast<size_t>(tour)]);
        CloseAgain(opened);
        m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
        return false;
    }
    return true;
}

// The level lists move with their tours, so that the three lists stay
// parallel whatever is written before the tours are read again.
bool BvCoreEnvironmentManager::SwapTourWith(int32_t other)
{
    const auto a = static_cast<size_t>(m_currentTour);
    const auto b = static_cast<size_t>(other);
    if (m_tours[a].fixed || m_tours[b].fixed) {
        m_links->ShowNotice(LineText(BvLine::TourFixed), LineText(BvLine::Notice));
        return false;
    }
    const auto swap = [a, b](auto& folders, auto& tours, auto& levels) {
        std::swap(folders[a], folders[b]);
        std::swap(tours[a], tours[b]);
        std::swap(levels[a], levels[b]);
    };
    std::vector<std::string> folders = m_tourFolders;
    std::vector<BvTourEntry> tours = m_tours;
    std::vector<std::vector<std::string>> levels = m_tourLevels;
    swap(folders, tours, levels);
    Opened opened;
    if (!OpenBeforeChange({folders, tours, levels}, -1, opened)) {
        m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
        return false;
    }
    swap(m_tourFolders, m_tours, m_tourLevels);
    if (!WriteToursFile()) {
        swap(m_tourFolders, m_tours, m_tourLevels);
        CloseAgain(opened);
        m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
        return false;
    }
    return true;
}

void BvCoreEnvironmentManager::UnlockNextTour(int32_t tour)
{
    BvTourEntry& entry = m_tours[static_cast<size_t>(tour)];
    if (IsUnreadTour(tour)) {
        if (entry.locked || FirstLevelLocked(Lists(), tour)) {
            TellNothingUnlocks();
        }
        return;
    }
    const bool wasLocked = entry.locked;
    entry.locked = false;
    PropertyChange first{.old = "", .written = true};
    if (!m_tourLevels[static_cast<size_t>(tour)].empty()) {
        first = ChangeMapProperty('l', tour, 0, "0", "");
    }
    // A first level that could not be unlocked leaves the tour locked too:
    // the finish unlocks the tour whole or not at all.
    if (!first.written) {
        entry.locked = wasLocked;
        m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
        return;
    }
    const bool listed = WriteTourFile(tour, false);
    if (!listed && wasLocked) {
        entry.locked = true;
        if (first.old == "1") {
            CloseAgain({.levels = {LevelPath(tour, 0)}, .tour = ""});
        }
    }
    if (!wasLocked && first.old != "1") {
        return;
    }
    if (!listed) {
        m_links->ShowNotice(WriteErrorLine(), LineText(BvLine::Notice));
        return;
    }
    m_links->ShowNotice(LineText(BvLine::NextTourUnlocked) + ": " + m_tours[static_cast<size_t>(tour)].name,
                        LineText(BvLine::WellDone));
    m_links->PlaySound("UnlockedTour", kNoticeVolume);
}
