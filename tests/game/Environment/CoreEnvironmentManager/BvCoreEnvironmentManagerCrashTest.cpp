// Every operation of the map store that changes more than one file, cut short
// at each of its file steps (the process ended there) and failing at each of
// them: a fresh start on what is on disk must find every tour with its old or
// its new name, order, levels, scores and locks, no tour or level that was
// not there before or after, a level to race, and the same again at a second
// start; a failed operation leaves the whole of it as it was (on a full disk
// but for a level it unlocked first), or says nothing failed and leaves it as
// it is after.

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include "App/KeRandom.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "MapStoreTestSupport.h"
#include "Platform/FileSteps.h"
#include "game/Gameplay/ScoreFileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using maptest::MapStoreTest;
using maptest::RecordingStore;

namespace {
constexpr uint32_t kSeed = 72;
constexpr uint64_t kMemoryKilobytes = 8192;

// Everything in the player's "Maps", which may be a file system of its own.
void EmptyMaps()
{
    for (const auto& entry : fs::directory_iterator(testenv::UserDataFolder() / "Maps")) {
        fs::remove_all(entry.path());
    }
}

// One level as a fresh start shows it: its lock apart, as an unlock may come
// early.
struct SeenLevel {
    std::string file;
    std::string id;
    std::string lock;
    std::vector<std::string> rest;
    std::vector<std::string> score;
    bool operator==(const SeenLevel&) const = default;
};

struct SeenTour {
    std::string folder;
    BvTourEntry entry;
    bool unread = false;
    std::vector<SeenLevel> levels;
    bool operator==(const SeenTour& other) const
    {
        const auto fields = [](const SeenTour& t) {
            return std::tie(t.folder, t.entry.fixed, t.entry.name, t.entry.locked, t.entry.editable, t.entry.autoAdd,
                            t.entry.tourId, t.unread, t.levels);
        };
        return fields(*this) == fields(other);
    }
};

using Seen = std::vector<SeenTour>;

std::vector<std::string> ScoreLines(const fs::path& file)
{
    return fs::exists(file) ? scoretest::PlainLines(testenv::ReadTextFile(file)) : std::vector<std::string>{};
}

SeenLevel SeeLevel(const std::string& folder, const std::string& file)
{
    SeenLevel level;
    level.file = file;
    const fs::path path = testenv::UserDataFolder() / "Maps" / folder / file;
    for (const std::string& line : ReadDataLines(fs::exists(path) ? testenv::ReadTextFile(path) : "")) {
        if (!line.empty() && line[0] == 'l') {
            level.lock = line.substr(1);
        } else {
            level.id = !line.empty() && line[0] == 'u' ? line.substr(1) : level.id;
            level.rest.push_back(line);
        }
    }
    level.score = ScoreLines(path.parent_path() / (file.substr(0, file.size() - 4) + ".dat"));
    return level;
}

Seen See(BvCoreEnvironmentManager& store)
{
    Seen seen;
    for (int32_t tour = 0; tour < store.TourCount(); ++tour) {
        store.SelectTour(tour);
        SeenTour seenTour{.folder = store.CurrentTourFolder(),
                          .entry = store.GetTour(tour),
                          .unread = store.IsUnreadTour(tour),
                          .levels = {}};
        for (const std::string& file : store.CurrentTourLevels()) {
            seenTour.levels.push_back(SeeLevel(seenTour.folder, file));
        }
        seen.push_back(std::move(seenTour));
    }
    return seen;
}

std::string Describe(const Seen& seen)
{
    std::ostringstream text;
    for (const SeenTour& tour : seen) {
        text << tour.folder << " '" << tour.entry.name << "'" << (tour.entry.locked ? " locked" : "")
             << (tour.unread ? " unread" : "") << ":";
        for (const SeenLevel& level : tour.levels) {
            text << " " << level.file << "(" << level.id << (level.lock == "1" ? ",l" : "")
                 << (level.score.empty() ? "" : ",s") << ")";
        }
        text << "\n";
    }
    return text.str();
}

const SeenTour* TourWithId(const Seen& seen, const std::string& id)
{
    const auto found = std::ranges::find_if(seen, [&id](const SeenTour& tour) { return tour.entry.tourId == id; });
    return found == seen.end() ? nullptr : &*found;
}

const SeenLevel* LevelWithId(const SeenTour* tour, const std::string& id)
{
    if (tour == nullptr) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(tour->levels, [&id](const SeenLevel& level) { return level.id == id; });
    return found == tour->levels.end() ? nullptr : &*found;
}

// The id a seen tour has before or after: a new tour without levels may have
// been given its id by the start that found it, not by the operation.
std::string KnownId(const SeenTour& tour, const Seen& before, const Seen& after)
{
    if (TourWithId(before, tour.entry.tourId) != nullptr || TourWithId(after, tour.entry.tourId) != nullptr) {
        return tour.entry.tourId;
    }
    for (const SeenTour& made : after) {
        if (TourWithId(before, made.entry.tourId) == nullptr && made.levels.empty() && tour.levels.empty() &&
            made.entry.name == tour.entry.name) {
            return made.entry.tourId;
        }
    }
    return "";
}

std::vector<std::string> Ids(const Seen& seen)
{
    std::vector<std::string> ids;
    for (const SeenTour& tour : seen) {
        ids.push_back(tour.entry.tourId);
    }
    return ids;
}

// A tour's settings but its lock, with its folder.
auto Settings(const SeenTour& tour)
{
    return std::tie(tour.folder, tour.entry.name, tour.entry.fixed, tour.entry.editable, tour.entry.autoAdd,
                    tour.unread);
}

std::vector<std::string> LevelIds(const SeenTour& tour)
{
    std::vector<std::string> ids;
    for (const SeenLevel& level : tour.levels) {
        ids.push_back(level.id);
    }
    return ids;
}

// Whether a seen value is one of the values of the versions there are.
template <typename Get>
bool OldOrNew(const Get& get, const auto& seen, const auto* old, const auto* made)
{
    return (old != nullptr && get(*old) == seen) || (made != nullptr && get(*made) == seen);
}

// What is wrong with a seen state; "" when each tour has its old or its new
// settings, order of levels and levels, each lock is old or new, the tours
// stand in their old or their new order, and there is a level to race.
std::string Fault(const Seen& seen, const Seen& before, const Seen& after)
{
    std::vector<std::string> order;
    for (const SeenTour& tour : seen) {
        const std::string id = KnownId(tour, before, after);
        if (id.empty()) {
            return "a tour appeared: " + tour.folder;
        }
        order.push_back(id);
        const SeenTour* old = TourWithId(before, id);
        const SeenTour* made = TourWithId(after, id);
        if (!OldOrNew([](const SeenTour& t) { return Settings(t); }, Settings(tour), old, made)) {
            return "tour " + tour.folder + " has neither its old nor its new settings";
        }
        if (!OldOrNew([](const SeenTour& t) { return t.entry.locked; }, tour.entry.locked, old, made)) {
            return "tour " + tour.folder + " is neither locked as it was nor as it is to be";
        }
        if (!OldOrNew([](const SeenTour& t) { return LevelIds(t); }, LevelIds(tour), old, made)) {
            return "the levels of tour " + tour.folder + " are neither its old ones nor its new ones";
        }
        for (const SeenLevel& level : tour.levels) {
            const SeenLevel* oldLevel = LevelWithId(old, level.id);
            const SeenLevel* newLevel = LevelWithId(made, level.id);
            const auto content = [](const SeenLevel& l) { return std::tie(l.file, l.rest, l.score); };
            if (!OldOrNew(content, content(level), oldLevel, newLevel)) {
                return "level " + tour.folder + "/" + level.file + " is neither its old nor its new self";
            }
            if (!OldOrNew([](const SeenLevel& l) { return l.lock; }, level.lock, oldLevel, newLevel)) {
                return "level " + tour.folder + "/" + level.file + " is neither locked as it was nor as it is to be";
            }
        }
    }
    if (order != Ids(before) && order != Ids(after)) {
        return "the tours are in neither their old nor their new order";
    }
    const bool race = std::ranges::any_of(seen, [](const SeenTour& tour) {
        return !tour.entry.locked && !tour.unread && !tour.levels.empty() && tour.levels.front().lock != "1";
    });
    return race ? "" : "no level to race";
}

// What the player sees of the tours: a folder or a level file whose name
// is not its tour's or level's yet takes it at the next start.
Seen WithoutFileNames(Seen seen)
{
    for (SeenTour& tour : seen) {
        tour.folder.clear();
        for (SeenLevel& level : tour.levels) {
            level.file.clear();
        }
    }
    return seen;
}

Seen WithoutLocks(Seen seen)
{
    for (SeenTour& tour : seen) {
        tour.entry.locked = false;
        for (SeenLevel& level : tour.levels) {
            level.lock.clear();
        }
    }
    return seen;
}

// Files left by what was cut short that a start has to remove.
std::vector<std::string> Leftovers()
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(testenv::UserDataFolder() / "Maps")) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp") || name.ends_with(".deleted")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

struct Operation {
    const char* name;
    // The player's files for it, changed (nullptr: as they are).
    std::function<void()> prepare;
    // Nothing: it says nothing of having failed.
    std::function<std::optional<bool>(RecordingStore&)> run;
    // The start itself, on files it has to tidy.
    bool isStart = false;
};

struct Figures {
    int64_t steps = 0;
    int32_t states = 0;
    int32_t failures = 0;
    int32_t mixed = 0;
};

class BvCoreEnvironmentManagerCrashTest : public MapStoreTest {
protected:
    // A file system in memory, where it can be had, flushes in no time: the
    // table takes a few thousand writes.
    testenv::SmallFileSystem m_memory{User("Maps"), kMemoryKilobytes};

    // Told once the log is no longer caught.
    std::vector<std::string> m_failures;

    // Three tours with scores and locks, and an empty one.
    void WritePlayersFolder()
    {
        const auto level = [](const std::string& tour, const std::string& name, const std::string& tourId, int32_t id,
                              bool locked, bool scored) {
            const std::string file = "Maps/" + tour + "/" + name + ".map";
            WriteScrambled(file,
                           maptest::Lines("i64\nn" + name + "\nu" + std::to_string(id) + "\nl" + (locked ? "1" : "0") +
                                          "\ne1\nt" + tourId + "\n" + maptest::PlainGrid({{1, 1, 255}, {8, 8, 254}})));
            if (scored) {
                WriteUser("Maps/" + tour + "/" + name + ".dat",
                          scoretest::ScoreText("u" + std::to_string(id) + "@ann:950.000000;", "0:2"));
            }
        };
        const auto tour = [](const std::string& folder, const std::string& name, const std::string& id, bool locked,
                             bool autoAdd, const std::vector<std::string>& levels) {
            std::string joined;
            for (const std::string& level : levels) {
                joined += (joined.empty() ? "" : ",") + level + ".map";
            }
            WriteUser("Maps/" + folder + "/tour.dat", FormatDataLines({"o0", "n" + name, locked ? "l1" : "l0", "e1",
                                                                       autoAdd ? "a1" : "a0", "u" + id, joined},
                                                                      false));
        };
        level("First", "Alpha", "11", 101, false, true);
        level("First", "Beta", "11", 102, true, true);
        level("First", "Gamma", "11", 103, true, false);
        tour("First", "First", "11", false, true, {"Alpha", "Beta", "Gamma"});
        level("Second", "Delta", "22", 201, true, true);
        level("Second", "Echo", "22", 202, true, false);
        tour("Second", "Second", "22", true, false, {"Delta", "Echo"});
        level("Third", "Foxtrot", "33", 301, false, false);
        level("Third", "Golf", "33", 302, true, true);
        tour("Third", "Third", "33", false, true, {"Foxtrot", "Golf"});
        tour("Downloads", "Downloads", "44", false, true, {});
        WriteToursDat({"First", "Second", "Third", "Downloads"});
    }

    static std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(User("Maps"))) {
            const std::string relative = fs::relative(entry.path(), User("")).string();
            files[relative + (entry.is_directory() ? "/" : "")] =
                entry.is_directory() ? "" : testenv::ReadTextFile(entry.path());
        }
        return files;
    }

    static void Restore(const std::map<std::string, std::string>& files)
    {
        EmptyMaps();
        for (const auto& [relative, contents] : files) {
            if (relative.ends_with("/")) {
                fs::create_directories(User(relative));
            } else {
                WriteUser(relative, contents);
            }
        }
    }

    // A fresh start on what is on disk, twice: the second must find the
    // same and leave nothing to tidy.
    Seen SeenByFreshStarts(std::string& fault)
    {
        const Seen first = See(Initialized());
        const Seen second = See(Initialized());
        if (first != second) {
            fault = "a second start found another state:\n" + Describe(second);
        } else if (!Leftovers().empty()) {
            fault = "a start left " + Leftovers().front();
        }
        return first;
    }

    // The player's folder, for the operation, with a store started on it
    // (unless the start is what is tried).
    RecordingStore& Ready(const Operation& operation, const std::map<std::string, std::string>& files)
    {
        Restore(files);
        KeSeedRandom(kSeed);
        return operation.isStart ? Store() : Initialized();
    }

    Figures Try(const Operation& operation)
    {
        EmptyMaps();
        WritePlayersFolder();
        if (operation.prepare) {
            operation.prepare();
        }
        const std::map<std::string, std::string> files = Snapshot();
        std::string fault;
        Restore(files);
        Seen before = operation.isStart ? Seen{} : SeenByFreshStarts(fault);
        EXPECT_EQ(fault, "") << operation.name << " (before)";

        RecordingStore& reference = Ready(operation, files);
        platform::DisarmFileStepFault();
        const std::optional<bool> done = operation.run(reference);
        Figures figures{.steps = platform::FileStepsTaken()};
        EXPECT_NE(done, std::optional<bool>(false)) << operation.name;
        const Seen after = SeenByFreshStarts(fault);
        EXPECT_EQ(fault, "") << operation.name << " (after)";
        if (operation.isStart) {
            before = after;
        }
        for (int64_t step = 1; step <= figures.steps; ++step) {
            for (const platform::StepFault kind :
                 {platform::StepFault::Crash, platform::StepFault::Fail, platform::StepFault::Full}) {
                RecordingStore& store = Ready(operation, files);
                platform::ArmFileStepFault(step, kind);
                const std::optional<bool> result = operation.run(store);
                platform::DisarmFileStepFault();
                // What the game goes on showing is what its files hold, but
                // for the names of files and folders.
                const bool failing = kind != platform::StepFault::Crash;
                const Seen shown = failing && result.has_value() && !operation.isStart ? See(store) : Seen{};
                std::string found;
                const Seen seen = SeenByFreshStarts(found);
                const bool whole = seen == before || seen == after;
                if (found.empty()) {
                    found = Fault(seen, before, after);
                }
                // An unlock written before a change that then failed is
                // taken back, unless the disk is full: a level unlocked early.
                const bool asSaid = kind == platform::StepFault::Full && result.has_value() && !*result
                                        ? WithoutLocks(seen) == WithoutLocks(before)
                                        : result.has_value() && seen == (*result ? after : before);
                if (found.empty() && failing && result.has_value() && !asSaid) {
                    found = *result ? "it said it was done, and is not" : "it said it failed, and is changed";
                }
                if (found.empty() && !shown.empty() && WithoutFileNames(shown) != WithoutFileNames(seen)) {
                    found = "the game shows what its files do not hold:\n" + Describe(shown);
                }
                ++figures.states;
                figures.mixed += found.empty() && !whole ? 1 : 0;
                if (!found.empty()) {
                    ++figures.failures;
                    std::ostringstream failure;
                    failure << operation.name << ", step " << step << " of " << figures.steps
                            << (kind == platform::StepFault::Crash  ? " cut short"
                                : kind == platform::StepFault::Fail ? " failed"
                                                                    : " on a disk full from there")
                            << ": " << found << "\nseen:\n"
                            << Describe(seen) << "before:\n"
                            << Describe(before) << "after:\n"
                            << Describe(after);
                    m_failures.push_back(failure.str());
                }
            }
        }
        return figures;
    }

    // The operations, each as the game calls it. The tour editor, the level
    // browser, the level editor and the race's finish are their callers.
    std::vector<Operation> Operations()
    {
        const auto level = [](RecordingStore& store, int32_t tour, int32_t index) {
            store.SelectTour(tour);
            store.ReadLevelFile(index, false);
        };
        return {
            {"rename a tour", nullptr,
             [](RecordingStore& store) {
                 BvTourEntry entry = store.GetTour(2);
                 entry.name = "Last Stop";
                 entry.autoAdd = false;
                 return std::optional<bool>(store.ChangeTour(2, entry));
             }},
            {"delete the first tour", nullptr,
             [](RecordingStore& store) { return std::optional(store.DeleteTour(0)); }},
            {"delete a tour with levels after it", nullptr,
             [](RecordingStore& store) { return std::optional(store.DeleteTour(2)); }},
            {"move a locked tour first", nullptr,
             [](RecordingStore& store) {
                 store.SelectTour(1);
                 return std::optional(store.MoveTourUp());
             }},
            {"make a new tour", nullptr, [](RecordingStore& store) { return std::optional(store.AddTour()); }},
            {"make a new level", nullptr,
             [level](RecordingStore& store) {
                 level(store, 2, 1);
                 return std::optional(store.SaveMap(true));
             }},
            {"delete the first level", nullptr,
             [](RecordingStore& store) { return std::optional(store.DeleteLevelFiles(0, 0, true)); }},
            {"move a locked level first", nullptr,
             [level](RecordingStore& store) {
                 level(store, 0, 1);
                 return std::optional(store.MoveLevelUp(true));
             }},
            {"rename a level with best times", nullptr,
             [level](RecordingStore& store) {
                 level(store, 0, 0);
                 store.AssignLevelName("Ace");
                 return std::optional(store.SetLevelName());
             }},
            {"finish the last level of a tour", nullptr,
             [level](RecordingStore& store) {
                 level(store, 0, 2);
                 store.UnlockNextLevel();
                 return std::optional<bool>();
             }},
            {"start on files to tidy",
             [] {
                 // A folder and a level file that are not named after their names.
                 fs::rename(User("Maps/Third"), User("Maps/OldThird"));
                 WriteToursDat({"First", "Second", "OldThird", "Downloads"});
                 fs::rename(User("Maps/First/Beta.map"), User("Maps/First/B.map"));
                 fs::rename(User("Maps/First/Beta.dat"), User("Maps/First/B.dat"));
                 WriteUser(
                     "Maps/First/tour.dat",
                     FormatDataLines({"o0", "nFirst", "l0", "e1", "a1", "u11", "Alpha.map,B.map,Gamma.map"}, false));
             },
             [this](RecordingStore& /*store*/) {
                 Initialized();
                 return std::optional<bool>();
             },
             true},
        };
    }
};

} // namespace

TEST_F(BvCoreEnvironmentManagerCrashTest, EveryFileStepCutShortOrFailingLeavesEachTourOldOrNew)
{
    testing::internal::CaptureStdout();
    std::vector<std::pair<std::string, Figures>> table;
    for (const Operation& operation : Operations()) {
        table.emplace_back(operation.name, Try(operation));
    }
    testing::internal::GetCapturedStdout();
    for (const std::string& failure : m_failures) {
        ADD_FAILURE() << failure;
    }
    std::string printed = "operation | steps | states checked | failures | mixed (each tour old or new)\n";
    for (const auto& [name, figures] : table) {
        char row[200];
        std::snprintf(row, sizeof row, "%s | %lld | %d | %d | %d\n", name.c_str(),
                      static_cast<long long>(figures.steps), figures.states, figures.failures, figures.mixed);
        printed += row;
        EXPECT_GT(figures.steps, 1) << name;
    }
    std::printf("%s", printed.c_str());
}
