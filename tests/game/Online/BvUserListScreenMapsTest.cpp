/*
 * Checks what happens when a user in the online list is chosen and that user's shared levels are
 * fetched from a test server. A test puts a level list and its files on the server, chooses Bob,
 * runs frames until the reply has been handled, then looks at the view, the notice, the downloaded
 * list and the cache folder. The cases cover good downloads, missing files, lists that are too
 * long, empty or unreadable, replies that come too late, and hostile contents. Bytes for valid
 * levels come from the game's own writer, so the reader is tested on its real format.
 */
#include "AccountScreenFixture.h"
#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapFiles.h"
#include "Environment/CoreEnvironmentManager/BvTourFile.h"
#include "Menus/BvLevelBrowser.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvUserListScreen.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "Web/BvSharedMapDownload.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// This id also names Bob's cache folder and starts each of his entries in the downloaded list, as
// in "7/Castle.map".
constexpr int32_t kBob = 7;

// The bytes of a level file of that name, as the game writes one.
std::string LevelBytes(const std::string& name)
{
    BvLevelFile level;
    level.hasName = true;
    level.name = name;
    level.levelId = "5150";
    level.grid.Set(1, 1, 255);
    level.grid.Set(8, 8, 254);
    const std::string scratch = "LevelSource.map";
    EXPECT_TRUE(WriteDataFile(scratch, level.Lines(), true));
    const std::string bytes = testenv::ReadTextFile(testenv::UserDataFolder() / scratch);
    // The scratch file is removed at once, so it does not show up when the user data folder is
    // compared later.
    fs::remove(testenv::UserDataFolder() / scratch);
    return bytes;
}

// Every file of the user data folder with what it holds: a map-store file's
// data lines (its stored form changes at each write), else its bytes.
std::map<std::string, std::string> UserTree()
{
    std::map<std::string, std::string> tree;
    const fs::path root = testenv::UserDataFolder();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        // Folders are entered with a closing slash and no contents, so even an empty folder that
        // appears or vanishes counts as a change.
        if (entry.is_directory()) {
            tree[relative + "/"] = "";
            continue;
        }
        std::vector<std::string> lines;
        std::string text;
        // The map-store reader is tried on each file; whatever it refuses is compared by its raw
        // bytes.
        if (ReadDataFile(relative, lines) == BvReadResult::Read) {
            for (const std::string& line : lines) {
                text += line + "\n";
            }
        } else {
            text = testenv::ReadTextFile(entry.path());
        }
        tree[relative] = text;
    }
    return tree;
}

class SharedLevelsTest : public AccountScreenFixture {
protected:
    SharedLevelsTest()
    {
        // Saving writes the race's score table beside the level.
        Coordinator().ReplaceGameplay();
        LogIn();
        Online().SetView(BvOnlineViewUserList);
        // Ann, with id 142, becomes entry 0 and Bob, with id 7, entry 1; the tests reach both by
        // these positions.
        List().OnUserList("142,ann,2,0;7,bob,3,0;");
    }

    BvOnlineMenu& Online() { return *OnlineMenuOf(Menus()); }
    BvUserListScreen& List() { return *Online().UserList(); }
    // Bob chosen in the list: his levels are asked for. The clock moves on,
    // so that the reply's time stamp tells when it has been handled.
    void ChooseBob()
    {
        m_clock.Advance(1000);
        List().Select(0, 1);
        List().SelectUser(false);
    }
    // The time is taken once on entry and compared for equality, so this has to follow ChooseBob
    // with no move of the clock between them. The stamp left by an earlier reply is older and
    // cannot match, since ChooseBob advances the clock first.
    bool ReplyHandled()
    {
        const auto now = static_cast<int64_t>(GetMilliseconds());
        return FramesUntil([this, now] { return Client().PreviousTimeStamp() == now; });
    }
    // The Downloads tour, as the shipped maps hold it.
    void AddDownloadsTour()
    {
        fs::create_directories(testenv::UserDataFolder() / "Maps" / "Downloads");
        BvTourFile tour;
        tour.entry.name = "DOWNLOADS";
        tour.entry.fixed = true;
        tour.entry.autoAdd = true;
        tour.entry.tourId = "3";
        ASSERT_TRUE(WriteDataFile("Maps/Downloads/tour.dat", tour.Lines(), false));
        std::vector<std::string> tours;
        ASSERT_EQ(ReadDataFile("Maps/tours.dat", tours), BvReadResult::Read);
        // The tour is known by its folder name, which is added to the tours already listed, so
        // those stay in place.
        tours.emplace_back("Downloads");
        ASSERT_TRUE(WriteDataFile("Maps/tours.dat", tours, false));
        // The environment has to read the tour list again to learn of the new folder; the check
        // after it makes sure that this has not removed the tour file.
        ASSERT_TRUE(Environment().Initialize());
        ASSERT_TRUE(fs::exists(testenv::UserDataFolder() / "Maps" / "Downloads" / "tour.dat"));
    }
    // Gives "none" when no popup is active, so the text of a closed notice cannot pass for a new
    // one.
    std::string Notice() { return Popup().IsActive() ? Popup().MessageText()->Text() : "none"; }
    static fs::path CacheOf(int32_t user) { return testenv::UserDataFolder() / "Cache" / std::to_string(user); }
    static std::vector<std::string> FilesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        // A directory is walked in no fixed order, so the names are sorted to be comparable. A
        // folder that does not exist gives an empty list.
        std::sort(names.begin(), names.end());
        return names;
    }
};
} // namespace

TEST_F(SharedLevelsTest, TheChosenUsersLevelsAreDownloadedAndOpenInTheBrowser)
{
    // Each record is a file name and a flag. With flag 1 the data file of the same name is fetched
    // as well, so Castle brings Castle.dat and Caves brings only its level.
    m_server.ShareMapList(kBob, "Castle.map:1,Caves.map:0");
    m_server.ShareFile(kBob, "Castle.map", LevelBytes("Castle"));
    m_server.ShareFile(kBob, "Castle.dat", "");
    m_server.ShareFile(kBob, "Caves.map", LevelBytes("Caves"));
    ChooseBob();
    ASSERT_TRUE(ReplyHandled());

    EXPECT_EQ(Online().View(), BvOnlineViewSharedMaps);
    EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"7/Castle.map", "7/Caves.map"}));
    // The data file was served empty and is still stored.
    EXPECT_EQ(FilesIn(CacheOf(kBob)), (std::vector<std::string>{"Castle.dat", "Castle.map", "Caves.map"}));
    EXPECT_EQ(List().Entries()[1].maps, (std::vector<std::string>{"Castle.map", "Caves.map"}));
    EXPECT_FALSE(List().Downloading());
    EXPECT_EQ(Menus().LevelBrowser()->LevelIndex(), 0);
    EXPECT_EQ(Environment().GetLevelName(), "Castle");
    MenuFrame();
    WriteOnlineFrame("SharedLevels");
}

TEST_F(SharedLevelsTest, ALevelThatFailedIsLeftOutAndNoneArrivingIsRefused)
{
    m_server.ShareMapList(kBob, "a.map:0,b.map:0");
    // Only b.map is on the server, so a.map fails and the download goes on without it.
    m_server.ShareFile(kBob, "b.map", LevelBytes("B"));
    ChooseBob();
    ASSERT_TRUE(ReplyHandled());
    EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"7/b.map"}));

    Online().SetView(BvOnlineViewUserList);
    // Neither of these files is on the server, so no level arrives at all.
    m_server.ShareMapList(kBob, "x.map:0,y.map:1");
    ChooseBob();
    ASSERT_TRUE(ReplyHandled());
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));
    EXPECT_EQ(Online().View(), BvOnlineViewUserList);
    // The level from the first download is gone as well: a failed download does not leave the
    // former list standing.
    EXPECT_TRUE(Environment().DownloadedMaps().empty());
    EXPECT_EQ(List().DownloadError(), "Website offline");
}

TEST_F(SharedLevelsTest, AListOfThousandsIsTakenOnlyAsFarAsATourHolds)
{
    std::string payload;
    for (int i = 0; i < 2000; ++i) {
        // The names run from m0.map to m1999.map, each with flag 1, so each level taken costs two
        // requests.
        payload += "m" + std::to_string(i) + ".map:1,";
    }
    m_server.ShareMapList(kBob, payload);
    ChooseBob();
    ASSERT_TRUE(ReplyHandled());
    size_t files = 0;
    for (const testweb::Request& request : m_server.Requests()) {
        files += request.path.starts_with("/uploads/") ? 1 : 0;
    }
    // Each level and its data file, none of them on the server.
    EXPECT_EQ(files, 2u * BvLevelBrowser::kMaxLevels);
    EXPECT_EQ(List().Entries()[1].maps.size(), static_cast<size_t>(BvLevelBrowser::kMaxLevels));
    // The last name kept is m99.map, so the levels from m0 to m99 were taken, 100 in number, and
    // the server saw 200 file requests.
    EXPECT_EQ(List().Entries()[1].maps.back(), "m99.map");
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));
}

TEST_F(SharedLevelsTest, AUserWithoutLevelsIsToldAndTheListAskedForAgain)
{
    // A level of another user stands in the list beforehand, to show below that an empty reply
    // leaves it alone.
    Environment().AddDownloadedMap("9/kept.map");
    // A lone comma is a list without a single record.
    m_server.ShareMapList(kBob, ",");
    ChooseBob();
    ASSERT_TRUE(ReplyHandled());
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::NoSharedLevels)));
    EXPECT_EQ(Popup().TitleText().Text(), KeText::UpperCase(LineText(BvLine::Notice)));
    // Waiting with no entries means that the user list has been dropped and requested anew.
    EXPECT_TRUE(List().Waiting());
    EXPECT_TRUE(List().Entries().empty());
    EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"9/kept.map"}));
    EXPECT_EQ(Online().View(), BvOnlineViewUserList);
}

TEST_F(SharedLevelsTest, AListWithARecordThatCannotBeReadIsRefusedWhole)
{
    Environment().AddDownloadedMap("9/kept.map");
    // These two files are on the server, so an empty cache below means that they were not asked
    // for, rather than not found.
    m_server.ShareFile(kBob, "a.map", LevelBytes("plain"));
    m_server.ShareFile(kBob, "Caves.map", LevelBytes("plain"));
    // One bad record spoils each list: a flag with text after it, a flag with a sign, a flag that
    // is neither 0 nor 1, no flag, a third part, a name that does not end in ".map", and a name
    // with a folder in it. In all but the last a good record comes first, and it must not be
    // fetched either.
    for (const char* payload : {"a.map:1,b.map:1x", "a.map:0,b.map:+0", "a.map:0,b.map:2", "a.map:0,Caves.map",
                                "a.map:0,b.map:0:1", "a.map:0,notes.txt:1", "sub/Castle.map:1"}) {
        SCOPED_TRACE(payload);
        // The notice of the round before is closed, so the one read below belongs to this list.
        Popup().SetActive(false);
        m_server.ShareMapList(kBob, payload);
        ChooseBob();
        ASSERT_TRUE(ReplyHandled());
        EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SomethingWentWrong)));
        EXPECT_TRUE(FilesIn(CacheOf(kBob)).empty()) << "nothing of the list was fetched";
        EXPECT_TRUE(List().Entries()[1].maps.empty());
        EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"9/kept.map"}));
        EXPECT_EQ(Online().View(), BvOnlineViewUserList);
    }
}

TEST_F(SharedLevelsTest, TheLevelsGoToTheUserAskedForAndOnlyTheOnlineViewsTakeThem)
{
    m_server.ShareMapList(kBob, "a.map:0");
    m_server.ShareFile(kBob, "a.map", LevelBytes("A"));
    // Ann is selected by the time the reply comes: the levels are still Bob's.
    ChooseBob();
    // The selection moves to entry 0 while the request is under way; the reply has to follow the
    // id it was asked for and not the selection.
    List().Select(0, 0);
    ASSERT_TRUE(ReplyHandled());
    EXPECT_EQ(Environment().DownloadedMaps(), (std::vector<std::string>{"7/a.map"}));
    EXPECT_TRUE(List().Entries()[0].maps.empty());

    struct Late {
        const char* label;
        BvOnlineView view;
        BvAppState state;
        BvScreenId screen;
    };
    // Each row departs in one point from the state that would take the levels: the view, the
    // application state or the current screen.
    const Late lates[] = {
        {"online menu", BvOnlineViewMenu, BvAppStateMenus, BvScreenOnlineMenu},
        {"level editor", BvOnlineViewUserList, BvAppStateLevelEditor, BvScreenOnlineMenu},
        {"race", BvOnlineViewUserList, BvAppStateRace, BvScreenOnlineMenu},
        {"main menu", BvOnlineViewUserList, BvAppStateMenus, BvScreenMainMenu},
    };
    for (const Late& late : lates) {
        SCOPED_TRACE(late.label);
        Environment().ClearDownloadedMaps();
        // The cache and the list are emptied for each row, since a level left from an earlier
        // download would look like one taken late.
        fs::remove_all(CacheOf(kBob));
        Online().SetView(BvOnlineViewUserList);
        ChooseBob();
        // The change comes after the request and before its reply, which is what makes the reply
        // late.
        Online().SetView(late.view);
        App().SetAppState(late.state);
        Menus().SetCurrentScreen(late.screen);
        ASSERT_TRUE(FramesUntil([&] {
            // The client is polled here directly, so the reply is taken up even in a state whose
            // frames might not do it.
            Client().Poll();
            return Client().PreviousTimeStamp() == static_cast<int64_t>(GetMilliseconds());
        }));
        EXPECT_TRUE(Environment().DownloadedMaps().empty());
        EXPECT_FALSE(fs::exists(CacheOf(kBob) / "a.map"));
        EXPECT_EQ(Online().View(), late.view);
        // The state and the screen go back to those that take levels, so the next row starts from
        // them.
        App().SetAppState(BvAppStateMenus);
        Menus().SetCurrentScreen(BvScreenOnlineMenu);
    }

    // A reply for a user the list no longer holds is dropped.
    Online().SetView(BvOnlineViewUserList);
    ChooseBob();
    // The new list holds only Ann, so id 7 has no entry when Bob's reply arrives.
    List().OnUserList("142,ann,2,0;");
    ASSERT_TRUE(ReplyHandled());
    EXPECT_FALSE(fs::exists(CacheOf(kBob) / "a.map"));
}

TEST_F(SharedLevelsTest, AHostileServerReachesNothingButTheCacheAndTheDownloads)
{
    std::string bigLevel = LevelBytes("Big");
    // The padding alone is as long as the limit, so together with the level before it the file is
    // over it.
    bigLevel += std::string(BvSharedMapDownload::kMostBytes, ' ');
    // Names that could leave the cache refuse the whole list (BvSharedMapList);
    // these are fit, and what they hold is hostile.
    m_server.ShareMapList(kBob, "a.map:0,big.map:0,up.map:1,slashes.map:1,grid.map:1,%2e%2e%2fesc.map:0");
    m_server.ShareFile(kBob, "a.map", LevelBytes("plain"));
    m_server.ShareFile(kBob, "big.map", bigLevel);
    // Here the file name is harmless, and the level name inside the file is the one that looks
    // like a path out of the folder.
    m_server.ShareFile(kBob, "up.map", LevelBytes("../../x"));
    m_server.ShareFile(kBob, "up.dat", "not a score file\r\n../../x\r\n");
    m_server.ShareFile(kBob, "slashes.map", LevelBytes("///"));
    m_server.ShareFile(kBob, "grid.map", "e9238472395760202363405873\r\nnonsense\r\n\x01\x02\xff\r\n");
    m_server.ShareFile(kBob, "grid.dat", std::string(5000, '\xfe'));
    m_server.ShareFile(kBob, "%2e%2e%2fesc.map", LevelBytes("escaped"));
    // The tour is added before the snapshot, so its own files do not count as changes.
    AddDownloadsTour();
    const std::map<std::string, std::string> before = UserTree();

    ChooseBob();
    ASSERT_TRUE(ReplyHandled());
    ASSERT_EQ(Online().View(), BvOnlineViewSharedMaps);
    // Four of the six are left: big.map is over the size limit and grid.map holds no whole level.
    // The percent signs stay in the last name as they are and are not turned into "../".
    EXPECT_EQ(Environment().DownloadedMaps(),
              (std::vector<std::string>{"7/a.map", "7/up.map", "7/slashes.map", "7/%2e%2e%2fesc.map"}));
    BvLevelBrowser& browser = *Menus().LevelBrowser();
    for (size_t level = 0; level < Environment().DownloadedMaps().size(); ++level) {
        browser.SetLevelIndex(static_cast<int32_t>(level));
        browser.RefreshPreviews();
        // Enter in the browser saves the shown level into the Downloads tour, which is the step
        // where a name from inside the file could reach a path.
        PressAndRun({SDL_SCANCODE_RETURN});
        EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SavedInDownloads))) << level;
        // The notice is closed before the next level, so each save has to raise its own.
        Popup().SetActive(false);
        MenuFrame();
    }

    const std::map<std::string, std::string> after = UserTree();
    std::vector<std::string> changed;
    for (const auto& [path, contents] : after) {
        const auto old = before.find(path);
        // New paths and altered contents are gathered here; the second loop adds the paths that
        // have vanished.
        if (old == before.end() || old->second != contents) {
            changed.push_back(path);
        }
    }
    for (const auto& [path, contents] : before) {
        if (after.find(path) == after.end()) {
            changed.push_back(path);
        }
    }
    for (const std::string& path : changed) {
        // The closing slash that UserTree gives to folders lets the entry of the folder "Cache/7/"
        // itself match the prefix too.
        EXPECT_TRUE(path.starts_with("Cache/7/") || path.starts_with("Maps/Downloads/")) << path;
    }
    // The file of no whole level is not kept.
    EXPECT_FALSE(fs::exists(CacheOf(kBob) / "grid.map"));
    // The tour file and the four saved levels make at least five, so no save has overwritten
    // another, not even for the names made of dots and slashes.
    EXPECT_GE(FilesIn(testenv::UserDataFolder() / "Maps" / "Downloads").size(), 5u);
}
