// The game killed (SIGKILL) at a random moment of a save, again and again, on
// a player's folder with tours, levels, best times and locks: a tour renamed,
// deleted, moved or made, a level made or renamed. After each kill the game
// is started again on what the kill left, and its files must show every tour
// with its old or its new name, order, levels, best times and locks, no tour
// or level that was neither there before nor made by the save, and a level to
// race. Not part of the suite (its test is DISABLED_): tools/kill-saves.sh
// runs it, BLINKVALE_KILLS kills (60 unless given), with BLINKVALE_SLOW_DISK
// naming a library that slows every flush and rename so that kills land
// inside the saves. The figures go to kills.txt in its frame folder.
#include "App/KeScrambler.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Road/RoadFiles.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Road/RoadSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace road {
namespace {
namespace fs = std::filesystem;

constexpr int kDefaultKills = 60;
// A kill comes this long after the save's key or click at most.
constexpr int kLatestKillMs = 350;
constexpr int kLatestSlowKillMs = 700;
// The tour editor's buttons, its name box, and the YES of the delete question.
constexpr int32_t kSaveX = 240;
// The browser's EDIT, where the tour editor has its SAVE.
constexpr int32_t kEditX = 240;
constexpr int32_t kDeleteX = 400;
constexpr int32_t kNewX = 560;
constexpr int32_t kButtonsY = 599;
constexpr int32_t kNameBoxX = 200;
constexpr int32_t kNameBoxY = 212;
constexpr int32_t kYesX = 375;
constexpr int32_t kYesY = 392;
constexpr int32_t kPopupButtonTop = 377;
constexpr int32_t kButtonHalfHeight = 30;
constexpr int kEmptyingMs = 2500;
constexpr int kExitWaitMs = 10000;

// ---- What the player's files hold, as the game reads them

struct SeenLevel {
    std::string file;
    std::string id;
    std::string name;
    bool locked = false;
    std::vector<std::string> score;
};

struct SeenTour {
    std::string folder;
    std::string id;
    std::string name;
    bool locked = false;
    std::vector<SeenLevel> levels;
};

using Seen = std::vector<SeenTour>;

std::vector<std::string> DataLines(const fs::path& file)
{
    return ReadDataLines(BytesOf(file));
}

std::vector<std::string> ScoreLines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::istringstream text(BytesOf(file));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(DescrambleText(kDataFileScrambleLevel, line));
    }
    return lines;
}

Seen SeenIn(const fs::path& maps)
{
    Seen seen;
    for (const std::string& folder : DataLines(maps / "tours.dat")) {
        const BvTourFile tour = BvTourFile::Parse(DataLines(maps / folder / "tour.dat"));
        SeenTour shown{folder, tour.entry.tourId, tour.entry.name, tour.entry.locked, {}};
        for (const std::string& file : tour.levels) {
            const BvLevelFile level = BvLevelFile::Parse(DataLines(maps / folder / file));
            std::vector<std::string> score = ScoreLines(maps / folder / (file.substr(0, file.size() - 4) + ".dat"));
            // A level the save made has an id of its own at every try, and
            // so has its score file's first line.
            const std::string owner = "u" + level.levelId + "@";
            if (!score.empty() && score.front().starts_with(owner)) {
                score.front() = "u@" + score.front().substr(owner.size());
            }
            // A score file without a time is as good as none, which a new
            // level has until the browser writes its empty one.
            if (std::all_of(score.begin(), score.end(),
                            [](const std::string& line) { return line.empty() || line == "u@"; })) {
                score.clear();
            }
            shown.levels.push_back({file, level.levelId, level.name, level.locked, score});
        }
        seen.push_back(std::move(shown));
    }
    return seen;
}

std::string Describe(const Seen& seen)
{
    std::string text;
    for (const SeenTour& tour : seen) {
        text += tour.folder + " '" + tour.name + "'" + (tour.locked ? " locked" : "") + ":";
        for (const SeenLevel& level : tour.levels) {
            text += " " + level.file + (level.locked ? "(l)" : "") + (level.score.empty() ? "" : "(s)");
        }
        text += "\n";
    }
    return text;
}

// The version of the tour (or level) that has the id; one the save made has
// an id of its own at every try, and is known by its name.
template <typename T>
const T* Find(const std::vector<T>& among, const T& seen, const std::vector<T>* made)
{
    for (const T& one : among) {
        if (one.id == seen.id) {
            return &one;
        }
    }
    if (made != nullptr) {
        for (const T& one : *made) {
            if (one.name == seen.name) {
                return &one;
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T> MadeBy(const std::vector<T>& after, const std::vector<T>& before)
{
    std::vector<T> made;
    for (const T& one : after) {
        if (Find(before, one, static_cast<const std::vector<T>*>(nullptr)) == nullptr) {
            made.push_back(one);
        }
    }
    return made;
}

// "" when each tour is old or new as the crash table of the suite counts it.
std::string Fault(const Seen& seen, const Seen& before, const Seen& after)
{
    const Seen madeTours = MadeBy(after, before);
    std::vector<std::string> order;
    for (const SeenTour& tour : seen) {
        const SeenTour* old = Find(before, tour, static_cast<const Seen*>(nullptr));
        const SeenTour* made = Find(after, tour, &madeTours);
        if (old == nullptr && made == nullptr) {
            return "a tour appeared: " + tour.folder;
        }
        order.push_back((old != nullptr ? old : made)->id);
        const auto either = [&](const auto& get) {
            return (old != nullptr && get(*old) == get(tour)) || (made != nullptr && get(*made) == get(tour));
        };
        if (!either([](const SeenTour& t) { return t.folder + "|" + t.name; })) {
            return "tour " + tour.folder + " has neither its old nor its new name";
        }
        if (!either([](const SeenTour& t) { return t.locked; })) {
            return "tour " + tour.folder + " is locked neither as it was nor as it is to be";
        }
        const std::vector<SeenLevel> none;
        const std::vector<SeenLevel> madeLevels =
            MadeBy(made != nullptr ? made->levels : none, old != nullptr ? old->levels : none);
        std::vector<std::string> ids;
        for (const SeenLevel& level : tour.levels) {
            const SeenLevel* oldLevel = old != nullptr ? Find(old->levels, level, &none) : nullptr;
            const SeenLevel* newLevel = made != nullptr ? Find(made->levels, level, &madeLevels) : nullptr;
            if (oldLevel == nullptr && newLevel == nullptr) {
                return "a level appeared: " + tour.folder + "/" + level.file;
            }
            ids.push_back((newLevel != nullptr ? newLevel : oldLevel)->name);
            const auto same = [&](const SeenLevel* other) {
                return other != nullptr && other->file == level.file && other->name == level.name &&
                       other->score == level.score;
            };
            if (!same(oldLevel) && !same(newLevel)) {
                return "level " + tour.folder + "/" + level.file + " is neither its old nor its new self";
            }
            if (!(oldLevel != nullptr && oldLevel->locked == level.locked) &&
                !(newLevel != nullptr && newLevel->locked == level.locked)) {
                return "level " + tour.folder + "/" + level.file + " is locked neither as it was nor as it is to be";
            }
        }
        const auto names = [](const SeenTour& t) {
            std::vector<std::string> list;
            for (const SeenLevel& level : t.levels) {
                list.push_back(level.name);
            }
            return list;
        };
        if (!(old != nullptr && names(*old) == ids) && !(made != nullptr && names(*made) == ids)) {
            return "the levels of tour " + tour.folder + " are neither its old ones nor its new ones";
        }
    }
    const auto idsOf = [](const Seen& state) {
        std::vector<std::string> list;
        for (const SeenTour& tour : state) {
            list.push_back(tour.id);
        }
        return list;
    };
    if (order != idsOf(before) && order != idsOf(after)) {
        return "the tours are in neither their old nor their new order";
    }
    for (const SeenTour& tour : seen) {
        if (!tour.levels.empty()) {
            return !tour.locked && !tour.levels.front().locked ? "" : "no level to race";
        }
    }
    return "no level to race";
}

// ---- The saves, as a player makes them

struct Save {
    const char* name;
    // From the level browser to the moment before the save's last key or
    // click, the pointer resting on what the click takes.
    std::function<testing::AssertionResult(RoadPlayer&)> prepare;
    // The last key or click, from whose start the kill is timed.
    std::function<void(RoadPlayer&)> trigger;
};

// A button of 60 pixels' height, lit under the pointer and left so.
testing::AssertionResult OnButton(RoadPlayer& player, int32_t x, int32_t y)
{
    return steps::PointAt(player, x, y, y - kButtonHalfHeight) ? testing::AssertionSuccess()
                                                               : testing::AssertionFailure() << "no button there";
}

void Click(RoadPlayer& player)
{
    player.ClickInPlace();
}

testing::AssertionResult ToTourSettings(RoadPlayer& player, bool last)
{
    player.Press("Up");
    if (last) {
        player.Press("End");
    }
    player.Press("Return");
    return player.WaitForScreen(screens::kTourSettings);
}

std::vector<Save> Saves()
{
    return {
        {"rename a tour",
         [](RoadPlayer& player) {
             testing::AssertionResult open = ToTourSettings(player, true);
             if (!open) {
                 return open;
             }
             player.Click(kNameBoxX, kNameBoxY);
             player.Hold("BackSpace", kEmptyingMs);
             testing::AssertionResult typed = steps::TypeInto(player, "Slow", screens::kTourNameSlow);
             return typed ? OnButton(player, kSaveX, kButtonsY) : typed;
         },
         Click},
        {"delete the first tour",
         [](RoadPlayer& player) {
             testing::AssertionResult open = ToTourSettings(player, false);
             if (!open || !steps::ClickButton(player, kDeleteX, kButtonsY)) {
                 return testing::AssertionFailure() << "no DELETE";
             }
             if (!player.WaitForScreen(screens::kDeleteFirstTourQuestion) ||
                 !steps::PointAt(player, kYesX, kYesY, kPopupButtonTop)) {
                 return testing::AssertionFailure() << "no YES";
             }
             return testing::AssertionSuccess();
         },
         Click},
        {"make a new tour",
         [](RoadPlayer& player) {
             testing::AssertionResult open = ToTourSettings(player, false);
             return open ? OnButton(player, kNewX, kButtonsY) : open;
         },
         Click},
        {"move a locked tour first",
         [](RoadPlayer& player) {
             player.Press("Up");
             player.Press("Right");
             return player.WaitForScreen(screens::kDeepForestBanner);
         },
         [](RoadPlayer& player) {
             player.HoldTogether({"Shift_L", "Left"}, 100);
         }},
        {"make a new level",
         [](RoadPlayer& player) {
             player.Press("Up");
             player.Press("End");
             player.Press("Down");
             testing::AssertionResult shown = player.WaitForScreen(screens::kQuickTourBanner);
             return shown ? OnButton(player, kNewX, kButtonsY) : shown;
         },
         Click},
        {"rename a level",
         [](RoadPlayer& player) {
             player.Press("Up");
             player.Press("End");
             player.Press("Down");
             if (!player.WaitForScreen(screens::kQuickTourBanner)) {
                 return testing::AssertionFailure() << "no tour Quick";
             }
             if (!steps::ClickButton(player, kEditX, kButtonsY) || !player.WaitForScreen(screens::kEditorToolbar)) {
                 return testing::AssertionFailure() << "no editor";
             }
             player.Press("n");
             if (!player.WaitForScreen(screens::kEditorNameBox)) {
                 return testing::AssertionFailure() << "no name box";
             }
             player.Hold("BackSpace", kEmptyingMs);
             player.Type("My Castle");
             return player.WaitForScreen(screens::kEditorNameTyped);
         },
         [](RoadPlayer& player) { player.Press("Return"); }},
    };
}

// ---- The player's folder

// A tour of the player's own at the end of the list, "Quick", with two
// levels copied from the first tour and a best time on the first.
void AddPlayersTour(const fs::path& maps)
{
    const fs::path quick = maps / "Quick";
    fs::create_directories(quick);
    std::string joined;
    for (const char* level : {"Tutorial.map", "MindTheGap.map"}) {
        BvLevelFile file = BvLevelFile::Parse(DataLines(maps / "FirstSteps" / level));
        file.tourId = "424242";
        file.locked = joined.empty() ? false : true;
        file.editable = true;
        WriteBytes(quick / level, FormatDataLines(file.Lines(), true));
        joined += (joined.empty() ? "" : ",") + std::string(level);
        if (std::string(level) == "Tutorial.map") {
            int32_t count = 0;
            WriteBytes(quick / "Tutorial.dat",
                       ScrambleText(kDataFileScrambleLevel, count, "u" + file.levelId + "@Ann:5000.000000;") + "\n" +
                           ScrambleText(kDataFileScrambleLevel, count, "0:2"));
        }
    }
    WriteBytes(quick / "tour.dat", FormatDataLines({"o0", "nQuick", "l0", "e1", "a1", "u424242", joined}, false));
    std::vector<std::string> folders = DataLines(maps / "tours.dat");
    folders.push_back("Quick");
    WriteBytes(maps / "tours.dat", FormatDataLines(folders, false));
}

void CopyFolder(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// The game started on what is there, let to its main menu (its start
// repairs what it finds), and closed.
testing::AssertionResult Settled(RoadPlayer& player)
{
    if (!player.StartGame() || !player.WaitForScreen(screens::kSplash)) {
        return testing::AssertionFailure() << "the game did not start";
    }
    player.Press("Return");
    if (!player.WaitForScreen(screens::kMainMenu)) {
        return testing::AssertionFailure() << "no main menu";
    }
    const int status = player.Game().Stop();
    return status == 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "status " << status;
}

int Kills()
{
    const char* kills = std::getenv("BLINKVALE_KILLS");
    return kills != nullptr && std::atoi(kills) > 0 ? std::atoi(kills) : kDefaultKills;
}

struct Figures {
    int kills = 0;
    int before = 0;
    int after = 0;
    int mixed = 0;
    int repaired = 0;
    int failures = 0;
};

// Whether the log, from offset on, says the start found something half done.
bool RepairLogged(const std::string& log, size_t offset)
{
    std::istringstream text(log.substr(std::min(offset, log.size())));
    for (std::string line; std::getline(text, line);) {
        for (const char* said : {"cut short", "delete left", "back beside", "Left tour", "Left level"}) {
            if (line.find(said) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

TEST(KillsRoad, DISABLED_AKillAtAnyMomentOfASaveLeavesEachTourOldOrNew)
{
    RoadPlayer player("Kills");
    const char* slow = std::getenv("BLINKVALE_SLOW_DISK");
    const bool slowed = slow != nullptr && *slow != '\0';
    ASSERT_TRUE(steps::ToTheBrowserIn2D(player));
    ASSERT_EQ(player.Game().Stop(), 0);
    const fs::path user = player.UserFolder();
    const fs::path maps = user / "Maps";
    AddPlayersTour(maps);
    ASSERT_TRUE(Settled(player));
    const fs::path folder = user.parent_path() / "template";
    CopyFolder(user, folder);
    if (slowed) {
        player.Game().SetEnvironment("LD_PRELOAD", slow);
    }

    std::mt19937 random(72);
    std::uniform_int_distribution<int> delay(0, slowed ? kLatestSlowKillMs : kLatestKillMs);
    std::map<std::string, Figures> figures;
    std::vector<std::string> failures;
    const std::vector<Save> saves = Saves();
    std::vector<std::pair<Seen, Seen>> states;
    // Each save once without a kill: what it finds, and what it leaves.
    for (const Save& save : saves) {
        CopyFolder(folder, user);
        ASSERT_TRUE(steps::StartedToTheBrowser(player)) << save.name;
        ASSERT_TRUE(save.prepare(player)) << save.name;
        ASSERT_EQ(player.Game().Stop(), 0);
        ASSERT_TRUE(Settled(player));
        const Seen before = SeenIn(maps);
        CopyFolder(folder, user);
        ASSERT_TRUE(steps::StartedToTheBrowser(player)) << save.name;
        ASSERT_TRUE(save.prepare(player)) << save.name;
        save.trigger(player);
        RoadPlayer::Wait(kLatestSlowKillMs * 3);
        ASSERT_EQ(player.Game().Stop(), 0);
        ASSERT_TRUE(Settled(player));
        states.emplace_back(before, SeenIn(maps));
        ASSERT_NE(Describe(states.back().first), Describe(states.back().second)) << save.name << " changed nothing";
    }
    const int kills = Kills();
    for (int kill = 0; kill < kills; ++kill) {
        const size_t index = static_cast<size_t>(kill) % saves.size();
        const Save& save = saves[index];
        CopyFolder(folder, user);
        ASSERT_TRUE(steps::StartedToTheBrowser(player)) << save.name;
        ASSERT_TRUE(save.prepare(player)) << save.name;
        const int ms = delay(random);
        // The kill is timed from the first event of the key or click, which
        // goes on on its own.
        std::thread trigger([&] { save.trigger(player); });
        RoadPlayer::Wait(ms);
        ::kill(player.Game().Pid(), SIGKILL);
        trigger.join();
        player.Game().WaitForExit(kExitWaitMs);
        const size_t logged = BytesOf(player.Game().Log()).size();
        ASSERT_TRUE(Settled(player)) << "the start after a kill " << ms << " ms into '" << save.name << "'";
        const Seen seen = SeenIn(maps);
        const auto& [before, after] = states[index];
        Figures& counted = figures[save.name];
        ++counted.kills;
        const std::string fault = Fault(seen, before, after);
        const bool wasBefore = Describe(seen) == Describe(before);
        const bool wasAfter = Describe(seen) == Describe(after);
        counted.before += wasBefore ? 1 : 0;
        counted.after += wasAfter && !wasBefore ? 1 : 0;
        counted.mixed += fault.empty() && !wasBefore && !wasAfter ? 1 : 0;
        counted.repaired += RepairLogged(BytesOf(player.Game().Log()), logged) ? 1 : 0;
        if (!fault.empty()) {
            ++counted.failures;
            failures.push_back(std::string(save.name) + ", killed " + std::to_string(ms) + " ms in: " + fault +
                               "\nseen:\n" + Describe(seen) + "before:\n" + Describe(before) + "after:\n" +
                               Describe(after));
        }
    }
    std::ofstream out(player.FrameFolder() / "kills.txt");
    out << "save | kills | old state | new state | each tour old or new | repaired by the start | failures"
        << (slowed ? " (slowed)" : "") << "\n";
    for (const Save& save : saves) {
        const Figures& counted = figures[save.name];
        out << save.name << " | " << counted.kills << " | " << counted.before << " | " << counted.after << " | "
            << counted.mixed << " | " << counted.repaired << " | " << counted.failures << "\n";
    }
    for (const std::string& failure : failures) {
        ADD_FAILURE() << failure;
    }
}

} // namespace road
