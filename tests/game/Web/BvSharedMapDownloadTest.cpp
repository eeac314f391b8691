#include "Web/BvSharedMapDownload.h"

#include "Environment/CoreEnvironmentManager/BvLevelFile.h"
#include "Environment/CoreEnvironmentManager/BvMapText.h"
#include "Platform/HttpDownload.h"
#include "Platform/QuitSignals.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/LoadProbe.h"
#include "Support/TestEnvironment.h"
#include "Web/BvPresentedProgress.h"
#include "Web/UrlDownload.h"
#include "engine/Network/TestPeers.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A level file as the game writes one, of blocks of that size: the keyed
// lines, then every grid line.
std::vector<std::string> LevelLines(int32_t blockSize = 64)
{
    BvLevelFile level;
    level.blockSize = blockSize;
    level.grid.Set(1, 1, 255);
    return level.Lines();
}
// Every grid line is included, so this passes the check for a whole level that the download makes.
std::string WholeLevel()
{
    return FormatDataLines(LevelLines(), true);
}

// The bar drawn on a surface of the test's; its green width is read back
// after each level, as the screen would present it.
class WatchedDownload : public BvSharedMapDownload {
public:
    // The watcher keeps a reference to this object, so the object must stay where it is for as
    // long as downloads run.
    WatchedDownload(std::string host, uint16_t port) : BvSharedMapDownload(std::move(host), port)
    {
        SetProgress(std::make_unique<Watch>(*this));
    }

    // One entry for each level gone through, whether it was kept or not.
    std::vector<int32_t> greenWidths;
    KeSurface surface{640, 640};
    // Run after each level's bar, with the level's index.
    std::function<void(int32_t)> afterLevel;

private:
    // While a file arrives the bar is presented as the game presents it.
    class Watch : public BvPresentedProgress {
    public:
        explicit Watch(WatchedDownload& download) : BvPresentedProgress(BvHoldView()), m_download(download) {}

        void AfterLevel(int32_t index, int32_t count, float /*share*/) override
        {
            KeSurface& surface = m_download.surface;
            // Filled with another colour first, so no green from the previous bar is measured
            // again.
            surface.Fill(0x123456);
            DrawProgress(surface, index, count);
            // The bar's left edge is x 270; its outline covers the first green column.
            int32_t width = 0;
            for (int32_t x = 270; x < surface.Width(); ++x) {
                // The top byte of a pixel is masked out, as only the colour counts. The last green
                // pixel on row 320 decides: at x 294 the width is 294 - 270 + 1 = 25. With no
                // green it stays 0.
                if ((surface.Pixels()[320 * surface.Pitch() + x] & 0xFFFFFFu) == kGreen) {
                    width = x - 270 + 1;
                }
            }
            m_download.greenWidths.push_back(width);
            // Runs after the width is stored, so a hook that ends the list does not lose the entry
            // of its level.
            if (m_download.afterLevel) {
                m_download.afterLevel(index);
            }
        }

    private:
        WatchedDownload& m_download;
    };
};

class SharedMapDownload : public testing::Test {
protected:
    SharedMapDownload()
    {
        fs::remove_all(Cache());
        fs::create_directories(testenv::UserDataFolder());
    }

    static fs::path Cache() { return testenv::UserDataFolder() / "Cache"; }
    // The payload must be one that parses, since value() throws on a refused list.
    std::vector<std::string> Run(int32_t user, const std::string& payload)
    {
        return m_download.Run(user, BvSharedMapList::Parse(payload).value(), m_error);
    }
    // Sorted because a directory is read in no fixed order. Everything in the folder is listed, so
    // a partial file left behind would show up too. The user's folder must exist.
    static std::vector<std::string> FilesOf(int32_t user)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Cache() / std::to_string(user))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The level files of the server, "<id>/<file>", in the order they were asked for.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> asked;
        for (const testweb::Request& request : m_server.Requests()) {
            asked.push_back(request.path.substr(std::string("/uploads/").size()));
        }
        return asked;
    }

    testenv::ManualClock m_clock;
    // Declared before the download, which takes the port while it is being constructed.
    testweb::TestWebServer m_server;
    WatchedDownload m_download{testpeer::kLoopback, m_server.Port()};
    // Not empty at the start, so an empty error afterwards shows that Run has written it.
    std::string m_error = "untouched";
};
} // namespace

TEST_F(SharedMapDownload, FetchesEachLevelAndTheDataFilesTheFlagsAnnounce)
{
    m_server.ShareFile(42, "Castle.map", WholeLevel());
    m_server.ShareFile(42, "Castle.dat", "castle scores");
    m_server.ShareFile(42, "Caves.map", WholeLevel());
    // Present on the server, so its absence from the cache is due to the flag 0 and not to a
    // failed request.
    m_server.ShareFile(42, "Caves.dat", "never asked for");

    testpeer::CapturedOutput output;
    output.Begin();
    EXPECT_EQ(Run(42, "Castle.map:1,Caves.map:0"), (std::vector<std::string>{"42/Castle.map", "42/Caves.map"}));
    // Each file's end is logged under its own name, not as the update's.
    EXPECT_EQ(output.Take(), "Shared level Castle.map: Download OK\nShared level Castle.dat: Download OK\n"
                             "Shared level Caves.map: Download OK\n");

    EXPECT_EQ(FilesOf(42), (std::vector<std::string>{"Castle.dat", "Castle.map", "Caves.map"}));
    EXPECT_EQ(testenv::ReadTextFile(Cache() / "42" / "Castle.dat"), "castle scores");
    // The bar shows the levels before the current one: 0 of 2 gives 0, 1 of 2 gives 50.
    EXPECT_EQ(m_download.greenWidths, (std::vector<int32_t>{0, 50}));
    EXPECT_EQ(m_error, "");
}

TEST_F(SharedMapDownload, LeavesOutALevelWhoseFileFailedAndAdvancesTheBarForIt)
{
    m_server.ShareFile(7, "a.map", WholeLevel());
    m_server.ShareFile(7, "b.map", WholeLevel());
    m_server.ShareFile(7, "d.map", WholeLevel());
    // An old copy of the missing level goes, so nothing stale is shown for it.
    fs::create_directories(Cache() / "7");
    testenv::WriteTextFile(Cache() / "7" / "c.map", "stale");

    EXPECT_EQ(Run(7, "a.map:0,b.map:1,c.map:0,d.map:0"), (std::vector<std::string>{"7/a.map", "7/b.map", "7/d.map"}));

    // b's data file is missing on the server: b stays, without one.
    EXPECT_EQ(FilesOf(7), (std::vector<std::string>{"a.map", "b.map", "d.map"}));
    // Four levels make steps of 25, and the missing c.map takes its step like the others.
    EXPECT_EQ(m_download.greenWidths, (std::vector<int32_t>{0, 25, 50, 75}));
    // The failure of c.map leaves no error behind once d.map has arrived.
    EXPECT_EQ(m_error, "");
}

TEST_F(SharedMapDownload, KeepsNothingOfAFileAboveTheCapOrOfAnUnreachableServer)
{
    const std::string level = WholeLevel();
    // A good level padded with spaces to one byte above the cap, so its size is what rules it out.
    // The data file of edge.map has exactly kMostBytes and must be kept.
    m_server.ShareFile(5, "big.map", level + std::string(BvSharedMapDownload::kMostBytes + 1 - level.size(), ' '));
    m_server.ShareFile(5, "edge.map", level);
    m_server.ShareFile(5, "edge.dat", std::string(BvSharedMapDownload::kMostBytes, 'x'));
    EXPECT_EQ(Run(5, "big.map:0,edge.map:1"), (std::vector<std::string>{"5/edge.map"}));
    EXPECT_EQ(FilesOf(5), (std::vector<std::string>{"edge.dat", "edge.map"}));

    // Nothing listens on this port. Both levels are still gone through, as the two widths show.
    WatchedDownload offline{testpeer::kLoopback, testpeer::ClosedTcpPort()};
    EXPECT_TRUE(offline.Run(6, BvSharedMapList::Parse("a.map:1,b.map:0").value(), m_error).empty());
    EXPECT_EQ(m_error, "Website offline");
    EXPECT_EQ(offline.greenWidths, (std::vector<int32_t>{0, 50}));
}

TEST_F(SharedMapDownload, TheListStopsWhenItsTimeIsUpAndAFileGetsOnlyWhatIsLeft)
{
    for (const char* file : {"a.map", "b.map", "c.map", "d.map"}) {
        m_server.ShareFile(3, file, WholeLevel());
    }
    // The first level seems to take a quarter of the list's time, the second
    // all but 300 ms of the rest.
    m_download.afterLevel = [this](int32_t index) {
        // A quarter and then three quarters less 300 ms add up to the whole limit less 300 ms,
        // which is what remains when c.map is asked for.
        m_clock.Advance(index == 1 ? BvSharedMapDownload::kListTimeLimitMs * 3 / 4 - 300
                                   : BvSharedMapDownload::kListTimeLimitMs / 4);
        // Switched on only after b.map, so the first two files arrive at full speed.
        if (index == 1) {
            m_server.SetFault(testweb::Fault::Drip);
        }
    };
    const testenv::LoadProbe probe;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(3, "a.map:0,b.map:0,c.map:0,d.map:0"), (std::vector<std::string>{"3/a.map", "3/b.map"}));
    const auto took = std::chrono::steady_clock::now() - start;

    // c.map dripped for the 300 ms left, not for the 5 s a file may take.
    EXPECT_LT(took, probe.Stretched(std::chrono::milliseconds(BvSharedMapDownload::kFileTimeLimitMs / 2)));
    // c.map was begun and given up, d.map not even asked for.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"3/a.map", "3/b.map", "3/c.map"}));
    EXPECT_EQ(m_download.greenWidths, (std::vector<int32_t>{0, 25, 50}));
    EXPECT_EQ(m_error, kNoAnswerInTime);
    EXPECT_EQ(FilesOf(3), (std::vector<std::string>{"a.map", "b.map"}));
}

TEST_F(SharedMapDownload, AQuitEndsTheListAfterTheLevelOnItsWay)
{
    // Without the handlers the SIGTERM raised below would end the test program itself.
    platform::InstallQuitSignalHandlers();
    for (const char* file : {"a.map", "b.map", "c.map"}) {
        m_server.ShareFile(3, file, WholeLevel());
    }
    m_server.ShareFile(3, "a.dat", "a.dat");
    // The hook runs once the level and its data file are done, so the signal arrives between two
    // levels.
    m_download.afterLevel = [](int32_t) { std::raise(SIGTERM); };
    const std::vector<std::string> arrived = Run(3, "a.map:1,b.map:0,c.map:0");
    // Cleared before the checks, so that the signal does not reach later tests even if one of them
    // fails.
    platform::ClearQuitSignal();
    EXPECT_EQ(arrived, (std::vector<std::string>{"3/a.map"}));
    // a.dat was still fetched, so the quit did not split the level from its data file.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"3/a.map", "3/a.dat"}));
}

TEST_F(SharedMapDownload, WritesNothingThroughACacheFolderLinkedElsewhere)
{
    m_server.ShareFile(9, "a.map", "a");
    testenv::ScopedFolder elsewhere("elsewhere");
    testenv::WriteTextFile(elsewhere.Path() / "a.map", "the player's own");
    fs::create_directories(Cache());
    // The user's folder in the cache is now a link, so a write to "9/a.map" would land on the file
    // outside.
    fs::create_directory_symlink(elsewhere.Path(), Cache() / "9");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Run(9, "a.map:0").empty());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testenv::ReadTextFile(elsewhere.Path() / "a.map"), "the player's own");
    // Still one entry: no partial or additional file was put there either.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Path()), fs::directory_iterator()), 1);
}

TEST_F(SharedMapDownload, KeepsALevelOnlyWhenItArrivedWholeAndAsAnnounced)
{
    std::vector<std::string> cut = LevelLines();
    cut.resize(cut.size() - 11); // the keyed lines and nine of the ten grid lines a 10 x 10 level needs
    std::vector<std::string> shortLine = LevelLines();
    // Nine cells where blocks of 64 need ten, on a line that belongs to the grid.
    shortLine[8] = "0,0,0,0,0,0,0,0,0,";
    std::vector<std::string> halfOfLarge = LevelLines(32);
    // Ten grid lines remain. They would do for blocks of 64, but blocks of 32 need 20 of them.
    halfOfLarge.resize(halfOfLarge.size() - 10);
    struct Case {
        const char* label;
        std::string bytes;
        testweb::Fault fault;
        std::string error;
    };
    const std::string pastLength = std::string("Other error: ") + platform::kHttpPastLength;
    const Case cases[] = {
        {"whole", WholeLevel(), testweb::Fault::None, ""},
        {"more than announced", WholeLevel(), testweb::Fault::PastLength, pastLength},
        {"less than announced", WholeLevel(), testweb::Fault::ShortBody, "Other error: Transferred a partial file"},
        {"nine grid lines", FormatDataLines(cut, true), testweb::Fault::None, BvSharedMapDownload::kNotWholeLevel},
        {"a grid line short of a cell", FormatDataLines(shortLine, true), testweb::Fault::None,
         BvSharedMapDownload::kNotWholeLevel},
        {"half the lines of blocks of 32", FormatDataLines(halfOfLarge, true), testweb::Fault::None,
         BvSharedMapDownload::kNotWholeLevel},
        {"nothing", "", testweb::Fault::None, BvSharedMapDownload::kNotWholeLevel},
    };
    // All cases use the same file name, so the copy kept from "whole" must be gone after the next
    // case fails: a failed download also removes what was there before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_server.ShareFile(4, "a.map", c.bytes);
        m_server.SetFault(c.fault);
        const std::vector<std::string> kept = Run(4, "a.map:0");
        EXPECT_EQ(kept.empty(), !c.error.empty());
        EXPECT_EQ(fs::exists(Cache() / "4" / "a.map"), c.error.empty());
        EXPECT_EQ(m_error, c.error);
    }
}

TEST_F(SharedMapDownload, FollowsARedirectOnlyOnTheUploadsHost)
{
    // A server of its own, so a redirect that was followed to it would show among its requests.
    testweb::TestWebServer elsewhere;
    elsewhere.ShareFile(4, "a.map", WholeLevel());
    m_server.ShareFile(4, "b.map", WholeLevel());
    m_server.AnswerPath("/uploads/4/a.map", {302, "", "Location: " + elsewhere.Url("/uploads/4/a.map") + "\r\n", true});
    // A redirect that stays on the same server is followed, and the file is kept under the name
    // asked for, c.map, not under b.map.
    m_server.AnswerPath("/uploads/4/c.map", {302, "", "Location: /uploads/4/b.map\r\n", true});

    EXPECT_EQ(Run(4, "a.map:0,c.map:0"), (std::vector<std::string>{"4/c.map"}));
    EXPECT_TRUE(elsewhere.Requests().empty());
    EXPECT_EQ(FilesOf(4), (std::vector<std::string>{"c.map"}));
    EXPECT_EQ(m_error, "");
    // Run alone, the refused level leaves its error visible; in the list above it was gone after
    // c.map arrived.
    EXPECT_EQ(Run(4, "a.map:0"), std::vector<std::string>{});
    EXPECT_EQ(m_error, std::string("Other error: ") + platform::kHttpRedirectRefused);
}
