#pragma once

#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/CoreEnvironmentManager/BvLevelOutline.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvStoreLinks.h"
#include "Environment/CoreEnvironmentManager/BvTileGrid.h"
#include "Environment/CoreEnvironmentManager/BvTourEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class BvRaceLinks;
struct BvLevelFile;
namespace platform {
struct DirectoryEntry;
}

// The map store: the current level's grid and properties, the tours with
// their folders and level lists, the downloaded shared maps, and the files
// they live in below the user data folder ("Maps/tours.dat", one folder per
// tour with its "tour.dat", one ".map" per level with a ".dat" score file
// beside it). The block renderer derives from it and adds drawing; the
// coordinator owns the one instance. It reaches the popup and the sounds
// through its BvStoreLinks (the running game's unless it is handed others),
// the race through the BvRaceLinks the coordinator hands it.
class BvCoreEnvironmentManager {
public:
    BvCoreEnvironmentManager();
    BvCoreEnvironmentManager(const BvCoreEnvironmentManager&) = delete;
    BvCoreEnvironmentManager& operator=(const BvCoreEnvironmentManager&) = delete;
    virtual ~BvCoreEnvironmentManager() = default;

    // Writes the current level to its file, or as a new level appended to the
    // current tour. A level that came from the downloads is written back to
    // its own file and never into a tour, unless asNew. True when the level
    // file was written (else WriteErrorLine tells which file was not).
    virtual bool SaveMap(bool asNew);
    // Builds the tour lists from the user's "Maps" (see the source for the
    // steps), finishing or undoing what a run cut short left half done, and
    // making nothing the player did not make; false when there is no tour at
    // all, or when the user's "Maps" could not be made (then StartProblem
    // says what and where).
    virtual bool Initialize();
    const BvStartProblem& StartProblem() const { return m_startProblem; }
    virtual void ClearGrid();
    // 64 gives a 10 x 10 level, anything else 20 x 20; the cells stay.
    virtual void SetBlockSize(int32_t size);
    // The block the random level generator lays.
    virtual int32_t GeneratedBlockType();
    virtual void OpenRedGates();
    virtual void ReportError(const std::string& message);
    virtual BvTileCode GetCell(int32_t x, int32_t y) const;
    virtual void SetCell(int32_t x, int32_t y, BvTileCode code);

    // The backup level name (BvLine::NewLevelName) and the default tour name
    // (BvLine::NewTourName), taken from the coordinator's translations; the
    // renderer does this before ResetToFirstLevel.
    void LoadDefaultNames();
    void SetDefaultNames(std::string backupLevelName, std::string defaultTourName);
    std::string DefaultTourName() const { return m_defaultTourName; }

    // Start-up: block size 64, first tour, Initialize, then its first level
    // (an empty one, and nothing saved, when the first tour has none).
    void ResetToFirstLevel();

    // The grid.
    int32_t BlockSize() const { return m_blockSize; }
    int32_t GridSize() const { return m_gridSize; }
    void ToggleBlockSize();
    // Tolerates any coordinates: outside the N x N level nothing is passable.
    // A Red Gate never lets a strict (live) actor through, others only while
    // the gates flag is set.
    bool IsPassable(int32_t x, int32_t y, bool strict) const;
    // Pixel positions of the Enemy cells, column by column.
    std::vector<std::pair<float, float>> EnemySpawnPositions() const;
    bool AllCellsEqual(BvTileCode code) const;
    void FillGrid(BvTileCode code);
    // Every Start of the whole 20 x 20 grid becomes Blank.
    void ClearStartCells();
    void GenerateLevel();
    float StartX() const { return m_startX; }
    float StartY() const { return m_startY; }
    bool GatesFlag() const { return m_gatesFlag; }
    void SetGatesFlag(bool open) { m_gatesFlag = open; }

    // The current level.
    std::string GetLevelName() const { return m_levelName; }
    // In memory only; SetLevelName stores it.
    void AssignLevelName(std::string name) { m_levelName = std::move(name); }
    std::string LevelId() const { return m_levelId; }
    void NewLevelId();
    std::string LevelTourId() const { return m_levelTourId; }
    bool IsLocked() const { return m_locked; }
    bool IsEditable() const { return m_editable; }
    int32_t CurrentTour() const { return m_currentTour; }
    int32_t CurrentLevel() const { return m_currentLevel; }
    // Whether the current level was read from the downloads rather than a
    // tour, and the file it came from (relative to the user data folder; "" for
    // a tour level that has no file yet).
    bool IsDownloadedMap() const { return m_levelFromDownloads; }
    std::string CurrentLevelPath() const;
    // Each stores the flag or name and writes it into the level's file; true
    // when the file was written.
    bool SetLocked(bool locked);
    bool SetEditable(bool editable);
    // An empty name becomes the backup name; the level's files are renamed
    // after a new name.
    bool SetLevelName();
    // Reads the current level again from where it came from.
    void ReloadLevel();

    // The files. Every write of one is true when it was written; one that was
    // not is logged, and WriteErrorLine names it.
    void ReadToursFile();
    bool WriteToursFile();
    void ReadTourFile(int32_t tour);
    // Gives the tour an id when it has none (then stamping it into every level
    // file), names its folder after the tour, and writes its tour.dat.
    bool WriteTourFile(int32_t tour, bool stampIds);
    // Level index of the current tour, or entry index of the downloads. An
    // index past the tour's levels saves the empty level as a new one instead.
    void ReadLevelFile(int32_t index, bool fromDownloads);
    BvLevelOutline LevelOutline(int32_t tour, int32_t level) const;
    bool WriteMapFile(const std::string& relativePath);
    // Rewrites one keyed line of a level file and returns its old value; tour
    // and level -1 stand for the current ones, an empty file for that level's
    // file. Out of range: "" and nothing written.
    std::string SetMapProperty(char key, int32_t tour, int32_t level, const std::string& value, std::string file);
    // The value of one keyed line of a level file of the current tour.
    std::string GetMapProperty(char key, const std::string& file) const;
    // What the player is told of the last write of the map store that failed:
    // BvLine::NotSaved and the name of the file that was not written ("" while
    // none has failed).
    std::string WriteErrorLine() const;
    // A name, made from name by the name rule, that is free below the user
    // data folder + prefix; current counts as free. An empty name is fatal.
    std::string MakeUniqueFileName(bool isFolder, const std::string& name, const std::string& prefix,
                                   const std::string& suffix, const std::string& current) const;

    // The tours.
    int32_t TourCount() const { return static_cast<int32_t>(m_tourFolders.size()); }
    std::vector<std::string> TourFolders() const { return m_tourFolders; }
    std::vector<std::string> CurrentTourLevels() const;
    std::string CurrentTourFolder() const;
    void SelectTour(int32_t index);
    BvTourEntry GetTour(int32_t index) const;
    void SetTour(int32_t index, BvTourEntry entry);
    // Gives the tour new settings and writes them (its folder renamed after a
    // new name). Settings that could not be written whole are undone, in the
    // files and here: false, and WriteErrorLine says what was not saved.
    bool ChangeTour(int32_t index, BvTourEntry entry);
    // Appends a new empty tour with its folder and tour.dat; a tour that
    // could not be made whole is not listed (false, WriteErrorLine says why).
    bool AddTour();
    // Deletes the tour with its folder. A folder that could not be moved
    // aside, or a list or an unlock that could not be written, leaves the tour
    // listed and tours.dat and every lock as they were (false).
    //
    // There is always a level to race: a delete or a move (of a tour or a
    // level) that leaves the first level of an open tour it changed, or the
    // first tour with levels, locked unlocks it (and that tour), as nothing
    // before it can unlock it any more. A delete's question says so first.
    // The unlock is written before the change, so that a change cut short
    // leaves at most a level unlocked early; one that could not be written
    // refuses the change (with a notice, or false for a delete).
    bool DeleteTour(int32_t index);
    // Whether deleting that tour unlocks the first tour with levels.
    bool DeleteUnlocksFirstTour(int32_t index) const;
    enum class DeleteUnlock { Nothing, FirstLevel, FirstTour };
    // What deleting that level unlocks: the level then first in its tour,
    // or the first tour with levels.
    DeleteUnlock WhatDeletingLevelUnlocks(int32_t tour, int32_t level) const;
    bool MoveTourDown();
    bool MoveTourUp();
    bool MoveLevelDown(bool toEnd);
    bool MoveLevelUp(bool toFirst);
    // After a finished race: unlocks the next level, or after a tour's last
    // level the next tour, and tells the player when it was locked. Nothing
    // unlocks in or after a tour whose tour.dat could not be read; the player
    // is told so where an unlock would have been.
    void UnlockNextLevel();
    bool DeleteLevelFiles(int32_t tour, int32_t level, bool dropFromList);
    // Whether the tour's tour.dat is there but could not be read: nothing of
    // the tour, its level files included, is written until it reads again.
    bool IsUnreadTour(int32_t tour) const;

    // The downloaded shared maps, paths below "Cache/".
    std::vector<std::string> DownloadedMaps() const { return m_downloadedMaps; }
    void MoveDownloadedMapDown(int32_t index, bool toEnd);
    void MoveDownloadedMapUp(int32_t index, bool toFirst);
    void AddDownloadedMap(std::string path) { m_downloadedMaps.push_back(std::move(path)); }
    void ClearDownloadedMaps() { m_downloadedMaps.clear(); }

    // The race the hooks below reach, or none; the coordinator hands it over
    // whenever it makes or replaces the gameplay manager.
    void SetRaceLinks(BvRaceLinks* race) { m_race = race; }
    BvRaceLinks* RaceLinks() const { return m_race; }
    // In place of the running game's popup and sounds.
    void SetStoreLinks(std::unique_ptr<BvStoreLinks> links) { m_links = std::move(links); }

private:
    friend class BvLevelGenerator;

    // The race's three (placing the player on the Start, spawning the enemies
    // and sizing the player, saving the score file from memory) do nothing
    // until the race exists.
    void PlacePlayerOnStart(int32_t x, int32_t y);
    void SpawnLevelEntities();
    // After a rename of a level's files (paths relative to the user data
    // folder): true when the race wrote the new score file from the table it
    // holds, which it does only for the table it read from the old one.
    bool SaveScoreFromMemory(const std::string& oldScorePath, const std::string& newScorePath);

    // What a change unlocked before it was written, to lock again when the
    // change is not made: level files (relative paths) and a tour's folder.
    struct Opened {
        std::vector<std::string> levels;
        std::string tour;
    };
    // One tour's place in the lists, to put it back.
    struct TourPlace {
        std::string folder;
        BvTourEntry entry;
        std::vector<std::string> levels;
        bool unread = false;
    };

    struct PropertyChange {
        std::string old;
        bool written = false;
    };
    // The tours whose first level a change leaves locked where nothing can
    // unlock it any more (by index), and the locked tour among them.
    struct Openings {
        std::vector<int32_t> firstLevels;
        int32_t lockedTour = -1;
    };
    struct TourLists {
        const std::vector<std::string>& folders;
        const std::vector<BvTourEntry>& tours;
        const std::vector<std::vector<std::string>>& levels;
    };
    // The lists as they would be without one tour, for asking what a delete would open.
    struct TourListsWithout {
        std::vector<std::string> folders;
        std::vector<BvTourEntry> tours;
        std::vector<std::vector<std::string>> levels;
        TourLists View() const { return {folders, tours, levels}; }
    };
    TourListsWithout ListsWithoutTour(int32_t index) const;

    bool TourInRange(int32_t tour) const;
    bool LevelInRange(int32_t tour, int32_t level) const;
    // "Maps/" + the tour's folder, and that + "/" + the level's file.
    std::string TourPath(int32_t tour) const;
    std::string LevelPath(int32_t tour, int32_t level) const;
    void AppendTour(std::string folder);
    TourPlace EraseTour(int32_t tour);
    void InsertTour(int32_t tour, TourPlace place);
    void BeginLevelRead(int32_t index, bool fromDownloads);
    void ReadLevelFrom(const std::string& path, bool fromDownloads);
    void ApplyLevelFile(const BvLevelFile& level, bool fromDownloads, const std::string& path);
    void PrepareLevelEntities();
    void SetStart(int32_t x, int32_t y);
    bool SaveDownloadedMap();
    bool AddNewLevelToTour();
    void AddFoldersAsTours();
    // True when a level of it was left out.
    bool InitializeTour(int32_t tour);
    void TidyTourFolder(int32_t tour, const std::vector<platform::DirectoryEntry>& listing);
    // The start's repairs of what a run cut short left (the source of each
    // says which state it finds and how it is told).
    void FinishCutShortTourDeletes();
    // True when a tour was left out (so FindMovedLevels for a level).
    bool FindMovedTours();
    void FinishCutShortLevelDeletes(int32_t tour);
    bool FindMovedLevels(int32_t tour);
    bool ReuniteScoreFile(int32_t tour, const std::string& scoreFile);
    // Names every level file after its level; true when it wrote the tour's
    // file on the way (then read holds what it wrote).
    bool RenameLevelsAfterNames(int32_t tour, std::vector<std::string>& read);
    BvReadResult ReadToursFile(std::vector<std::string>& lines);
    BvReadResult ReadTourFile(int32_t tour, std::vector<std::string>& lines);
    bool UpdateTourFile(int32_t tour, bool stampIds, const std::vector<std::string>* read);
    void KeepUnreadTour(int32_t tour, const char* why);
    PropertyChange ChangeMapProperty(char key, int32_t tour, int32_t level, const std::string& value, std::string file);
    bool WriteStoreFile(const std::string& relative, const std::vector<std::string>& lines, bool endLastLine);
    void NoteFailedWrite(const std::string& relative);
    // True when the folder took a new name; movedFrom is then its old one
    // (empty for a new tour's new folder).
    bool RenameTourFolder(int32_t tour, std::string& movedFrom);
    // After a new name that could not be written whole: the folder takes its
    // old name again, and the list too when it was written (listed).
    void UndoTourRename(int32_t tour, const std::string& oldFolder, bool listed);
    bool MoveTourFolder(int32_t tour, const std::string& to);
    bool RenameLevel(int32_t tour, int32_t level, const std::string& newFile, const std::vector<std::string>& lines);
    std::string MakeUniqueName(bool isFolder, const std::string& name, const std::string& prefix,
                               const std::string& suffix, const std::string& current,
                               const std::unordered_set<std::string>* claimed) const;
    bool MoveLevel(int32_t target);
    bool SwapTourWith(int32_t other);
    void UnlockNextTour(int32_t tour);
    // Refuses (true) a write into a tour whose tour.dat could not be read,
    // noting that file as the one not saved.
    bool RefuseUnreadTour(int32_t tour);
    void TellNothingUnlocks();
    bool FirstLevelLocked(const TourLists& lists, int32_t tour) const;
    // What a change to the tour changed (-1: to the list of tours) leaves
    // to unlock, in lists that may be the store's or as they would be.
    Openings OpeningsAfter(const TourLists& lists, int32_t changed) const;
    TourLists Lists() const { return {m_tourFolders, m_tours, m_tourLevels}; }
    // Unlocks what the lists as a change would leave them need to keep a
    // level to race; false (everything locked again) when that could not be
    // written.
    bool OpenBeforeChange(const TourLists& after, int32_t changed, Opened& opened);
    void CloseAgain(const Opened& opened);
    // The level file's "l" line; true when it says so (written if need be).
    bool WriteLockLine(const std::string& relative, bool locked, bool& changed);
    int32_t TourIndexOf(const std::string& folder) const;
    void DropUnmadeTour(int32_t tour);

    int32_t m_blockSize = kBigBlockSize;
    int32_t m_gridSize = kBigBlockCells;
    BvTileGrid m_grid;
    int32_t m_currentTour = 0;
    int32_t m_currentLevel = 0;
    std::vector<BvTourEntry> m_tours;
    std::vector<std::string> m_tourFolders;
    std::vector<std::vector<std::string>> m_tourLevels;
    std::vector<std::string> m_downloadedMaps;
    std::string m_levelName;
    std::string m_levelId;
    std::string m_levelTourId;
    bool m_locked = false;
    bool m_editable = true;
    float m_startX = 0.0f;
    float m_startY = 0.0f;
    bool m_noPlayer = false;
    std::string m_backupLevelName;
    bool m_gatesFlag = false;
    std::string m_defaultTourName;
    // Where the current level came from: a tour, or this file below the user
    // data folder ("Cache/...").
    bool m_levelFromDownloads = false;
    std::string m_downloadedMapPath;
    // While Initialize goes through the tours, or a new tour is made:
    // tours.dat waits for its end.
    bool m_toursFileHeld = false;
    // While Initialize runs: a folder it renames is named in tours.dat first.
    bool m_starting = false;
    // The folders tours.dat holds as last read or written; none when it was
    // not read, or a write of it failed.
    std::optional<std::vector<std::string>> m_listOnDisk;
    // The folders of the tours whose tour.dat is there but could not be read:
    // nothing of them is written until it reads again.
    std::unordered_set<std::string> m_unreadTours;
    // The last file a write could not keep, relative to the user data folder.
    std::string m_failedWrite;
    BvStartProblem m_startProblem;
    // The coordinator's; not owned.
    BvRaceLinks* m_race = nullptr;
    std::unique_ptr<BvStoreLinks> m_links;
};
