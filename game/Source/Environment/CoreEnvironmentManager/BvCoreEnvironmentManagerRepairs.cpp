// The map store's start finds what a run that was cut short (a kill, a power
// loss) left half done, and finishes or undoes it: the store changes its
// files in an order that leaves every such state one of these. Nothing is
// made that the player did not make, and each repair is one log line.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "App/KeScrambler.h"
#include "Environment/CoreEnvironmentManager/BvFileNames.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Platform/FileSystem.h"
#include "Platform/UserFolders.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace {
// The name a tour.dat or a level file holds; "" when it cannot be read.
std::string NameIn(const std::string& relative)
{
    std::vector<std::string> lines;
    return ReadDataFile(relative, lines) == BvReadResult::Read ? KeyedValue(lines, 'n') : std::string();
}

// The level id of a score file's first line ("u" + id + "@"); "" when it has
// none.
std::string ScoreLevelId(const std::string& relative)
{
    std::string contents;
    if (!platform::ReadWholeFile(UserPath(relative), contents, BvMaxScoreFileBytes)) {
        return "";
    }
    std::string line = contents.substr(0, contents.find('\n'));
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    line = DescrambleText(kDataFileScrambleLevel, line);
    const size_t at = line.find('@');
    return line.size() > 1 && line[0] == 'u' && at != std::string::npos ? line.substr(1, at - 1) : std::string();
}

// Of the unlisted entries and the names they hold, the one whose name gives
// the missing one; "" when none or several do.
std::string OnlyOneNamedFor(const std::string& missing, const std::unordered_map<std::string, std::string>& names,
                            const std::string& fallback, const std::string& suffix,
                            const std::unordered_set<std::string>& claimed)
{
    std::string found;
    int32_t count = 0;
    for (const auto& [entry, name] : names) {
        if (claimed.count(entry) == 0 && IsFileNamedAfter(missing, name, fallback, suffix)) {
            found = entry;
            ++count;
        }
    }
    return count == 1 ? found : std::string();
}
} // namespace

// A delete moves the tour's folder aside before the list leaves the tour
// out: a folder aside whose tour is still listed goes back; any other is
// what a delete left to remove.
void BvCoreEnvironmentManager::FinishCutShortTourDeletes()
{
    const std::unordered_set<std::string> listed(m_tourFolders.begin(), m_tourFolders.end());
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath("Maps"))) {
        const std::string folder = TourOfDeletedName(entry.name);
        if (!entry.isDirectory || folder.empty()) {
            continue;
        }
        const std::string aside = UserPath("Maps/" + entry.name);
        const std::string path = UserPath("Maps/" + folder);
        if (listed.count(folder) != 0 && !platform::PathExists(path)) {
            if (platform::MoveWithoutReplacing(aside, path)) {
                std::printf("Put back tour %s: its delete was cut short.\n", path.c_str());
            }
        } else if (platform::RemoveTreeInsideUserData(aside)) {
            std::printf("Removed %s, what a tour delete left.\n", aside.c_str());
        }
    }
}

// A listed tour whose folder is gone: a rename cut short moved the folder
// before the list named it (or the start's own rename named it before the
// move), and the tour.dat inside it still holds the name the listed folder
// has. One such folder takes the listed one's place; without one, the tour
// leaves the list.
bool BvCoreEnvironmentManager::FindMovedTours()
{
    std::vector<int32_t> missing;
    for (int32_t tour = 0; tour < TourCount(); ++tour) {
        if (!platform::IsDirectory(UserPath(TourPath(tour)))) {
            missing.push_back(tour);
        }
    }
    if (missing.empty()) {
        return false;
    }
    const std::unordered_set<std::string> listed(m_tourFolders.begin(), m_tourFolders.end());
    std::unordered_map<std::string, std::string> names;
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath("Maps"))) {
        if (entry.isDirectory && listed.count(entry.name) == 0 && IsSafeFolderName(entry.name) &&
            TourOfDeletedName(entry.name).empty()) {
            names[entry.name] = NameIn("Maps/" + entry.name + "/tour.dat");
        }
    }
    std::unordered_set<std::string> claimed;
    bool leftOut = false;
    for (auto tour = static_cast<int32_t>(missing.size()) - 1; tour >= 0; --tour) {
        const int32_t index = missing[static_cast<size_t>(tour)];
        std::string& folder = m_tourFolders[static_cast<size_t>(index)];
        const std::string found = OnlyOneNamedFor(folder, names, m_defaultTourName, "", claimed);
        if (!found.empty()) {
            std::printf("Found tour Maps/%s in Maps/%s, where a rename that was cut short left it.\n", folder.c_str(),
                        found.c_str());
            claimed.insert(found);
            folder = found;
            continue;
        }
        std::printf("Left tour Maps/%s out of the tour list: its folder is gone.\n", folder.c_str());
        EraseTour(index);
        leftOut = true;
    }
    return leftOut;
}

// As a tour's delete: a level file aside whose level is still listed goes
// back; any other goes, with the score file its level left.
void BvCoreEnvironmentManager::FinishCutShortLevelDeletes(int32_t tour)
{
    const std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::unordered_set<std::string> listed(levels.begin(), levels.end());
    const std::string folder = TourPath(tour) + "/";
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath(folder))) {
        const std::string file = LevelOfDeletedName(entry.name);
        if (entry.isDirectory || file.empty()) {
            continue;
        }
        const std::string aside = UserPath(folder + entry.name);
        const std::string path = UserPath(folder + file);
        if (listed.count(file) != 0 && !platform::PathExists(path)) {
            if (platform::MoveWithoutReplacing(aside, path)) {
                std::printf("Put back level %s: its delete was cut short.\n", path.c_str());
            }
        } else if (platform::RemoveFile(aside)) {
            if (!platform::PathExists(path)) {
                platform::RemoveFile(UserPath(folder + ScoreFileOf(file)));
            }
            std::printf("Removed %s, what a level delete left.\n", aside.c_str());
        }
    }
}

// As a tour's folder: a listed level whose file is gone was moved by a
// rename cut short, and the file still holds the name the listed one has.
// One such file takes its place; without one, the level leaves the tour,
// which never shows a level that is not there.
bool BvCoreEnvironmentManager::FindMovedLevels(int32_t tour)
{
    std::vector<std::string>& levels = m_tourLevels[static_cast<size_t>(tour)];
    const std::string folder = TourPath(tour) + "/";
    std::vector<size_t> missing;
    for (size_t level = 0; level < levels.size(); ++level) {
        if (!platform::PathExists(UserPath(folder + levels[level]))) {
            missing.push_back(level);
        }
    }
    if (missing.empty()) {
        return false;
    }
    const std::unordered_set<std::string> listed(levels.begin(), levels.end());
    std::unordered_map<std::string, std::string> names;
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(UserPath(folder))) {
        if (!entry.isDirectory && IsPlainLevelFileName(entry.name) && listed.count(entry.name) == 0) {
            names[entry.name] = NameIn(folder + entry.name);
        }
    }
    std::unordered_set<std::string> claimed;
    bool leftOut = false;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        std::string& file = levels[*it];
        const std::string found = OnlyOneNamedFor(file, names, m_backupLevelName, ".map", claimed);
        if (!found.empty()) {
            std::printf("Found level %s%s in %s, where a rename that was cut short left it.\n",
                        UserPath(folder).c_str(), file.c_str(), found.c_str());
            claimed.insert(found);
            file = found;
            continue;
        }
        std::printf("Left level %s%s out of its tour: its file is gone.\n", UserPath(folder).c_str(), file.c_str());
        levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(*it));
        leftOut = true;
    }
    return leftOut;
}

// A score file without its level file goes beside the listed level that has
// its level id and no score file; true when it did.
bool BvCoreEnvironmentManager::ReuniteScoreFile(int32_t tour, const std::string& scoreFile)
{
    const std::string folder = TourPath(tour) + "/";
    const std::string id = ScoreLevelId(folder + scoreFile);
    if (id.empty()) {
        return false;
    }
    for (const std::string& level : m_tourLevels[static_cast<size_t>(tour)]) {
        const std::string score = ScoreFileOf(level);
        std::vector<std::string> lines;
        if (platform::PathExists(UserPath(folder + score)) ||
            ReadDataFile(folder + level, lines) != BvReadResult::Read || KeyedValue(lines, 'u') != id) {
            continue;
        }
        if (platform::MoveWithoutReplacing(UserPath(folder + scoreFile), UserPath(folder + score))) {
            std::printf("Put %s%s back beside its level, as %s.\n", UserPath(folder).c_str(), scoreFile.c_str(),
                        score.c_str());
            return true;
        }
    }
    return false;
}
