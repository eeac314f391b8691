/*
 * Tests the online user list from the text of a server reply down to the pixels drawn for it. A
 * reply is a leading 1 followed by records of id, name, count and marker; the parser turns it into
 * entries, and the screen shows them in pages of 17 rows with one selected row. Some tests hand a
 * payload straight to OnUserList, which needs no server; others let the test web server answer and
 * run frames until the client has taken the reply in. What choosing a row asks for is read back
 * from the requests the server recorded.
 */
#include "Online/BvUserListScreen.h"

#include "AccountScreenFixture.h"
#include "App/KeUtilities.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuResultsLinks.h"
#include "Online/BvAltUserListScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvUserListEntry.h"
#include "Screen/KeColours.h"
#include "Support/LoadProbe.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "engine/Threads/BoundedWait.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// The entries as "id name count [Q]" joined by "; ", or "refused".
std::string Listed(const std::string& payload)
{
    // A refused payload gives no list at all, while a good one without records gives an empty
    // list. The two must stay apart in the text: "1" yields "" and "0" yields "refused".
    const auto entries = BvUserListEntry::ParseList(payload);
    if (!entries) {
        return "refused";
    }
    std::string text;
    for (const BvUserListEntry& entry : *entries) {
        text += (text.empty() ? "" : "; ") + std::to_string(entry.userId) + " " + entry.name + " " +
                std::to_string(entry.mapCount) + (entry.marked ? " Q" : "");
    }
    return text;
}

// "1" followed by n records of users 100, 101, ... named u0, u1, ...
std::string Users(int n)
{
    // The leading 1 stands directly before the first id, with no separator. Users(2) is
    // "1100,u0,1,0;101,u1,1,0;", whose first user is 100, not 1100.
    std::string payload = "1";
    for (int i = 0; i < n; ++i) {
        payload += std::to_string(100 + i) + ",u" + std::to_string(i) + ",1,0;";
    }
    return payload;
}

TEST(BvUserListEntry, ParsesTheRecordsOfAListReply)
{
    struct Case {
        const char* payload;
        const char* listed;
    };
    // The first character is taken off before the records are read, so "17,racer7,3,0" is user 7.
    // The accepted cases also fix the looser rules: empty records between semicolons are skipped,
    // the last record needs no semicolon, and 2147483647 as an id and 1000000 as a count are still
    // in range, one more of either being refused.
    const Case cases[] = {
        {"17,racer7,3,0;12,blue,1,1;", "7 racer7 3; 12 blue 1 Q"},
        {"1", ""},
        {"", "refused"},
        {"0", "refused"},
        {"1;;5,a,1,0;;", "5 a 1"},
        {"18,a b,2,1", "8 a b 2 Q"},
        {"12147483647,c,2,1;0,zero,1000000,0", "2147483647 c 2 Q; 0 zero 1000000"},
        // A record that cannot be read refuses the whole list: ids, counts and
        // markers are digits only and in range (a marker 0 or 1), every record
        // has its four fields and a name, and no user is listed twice.
        {"15,a,1,1 ", "refused"},
        {"16,b,1,11", "refused"},
        {"17,c,1,", "refused"},
        {"17,racer7,3,+0", "refused"},
        {"17,racer7,3,2", "refused"},
        {"17,racer7,3,0,extra", "refused"},
        {"17,racer7,3,0,", "refused"},
        {"17,,3,0", "refused"},
        {"17,racer7,3,0;7,racer7,3,0", "refused"},
        {"17,racer7,3,0;8,blue,1,0;7,again,1,1", "refused"},
        {"1x7,a,1,1", "refused"},
        {"15,a,3x,0", "refused"},
        {"1 8,a,2,1", "refused"},
        {"1+8,a,2,1", "refused"},
        {"10x10,a,1,0;6,b,1,0", "refused"},
        {"16,b,1,0;-7,a,1,0", "refused"},
        {"12147483648,big,1,0", "refused"},
        {"15,a,-1,0", "refused"},
        {"15,a,1000001,0", "refused"},
        {"15,a,1;6,b,1,0", "refused"},
        {"16,b,1,0;8,y,,0", "refused"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Listed(c.payload), c.listed) << c.payload;
    }
    // A name longer than the registration takes is cut where it is read.
    const std::string longName(50000, 'n');
    EXPECT_EQ(Listed("17," + longName + ",1,0;8," + std::string(19, 'm') + ",2,0"),
              "7 " + longName.substr(0, 19) + " 1; 8 " + std::string(19, 'm') + " 2");
}

class BvUserListScreenTest : public AccountScreenFixture {
protected:
    // Neither accessor checks its pointer, so the online menu and its list must exist before a
    // test calls them.
    BvOnlineMenu& Online() { return *OnlineMenuOf(Menus()); }
    BvUserListScreen& List() { return *Online().UserList(); }
    // The user-list item chosen: BvOnlineViewUserList, the list requested.
    void OpenUserList()
    {
        LogIn();
        // Return takes the item selected when the online menu opens after the login, so nothing
        // may move the selection between these two steps.
        PressAndRun({SDL_SCANCODE_RETURN});
        ASSERT_EQ(Online().View(), BvOnlineViewUserList);
    }
    std::vector<testweb::Request> Requests(const std::string& qcode) const
    {
        // The matches are copied in the order the server lists its requests, so the back of the
        // result is the last one listed.
        std::vector<testweb::Request> found;
        for (const testweb::Request& request : m_server.Requests()) {
            if (request.Field("qcode") == qcode) {
                found.push_back(request);
            }
        }
        return found;
    }
    bool MapsRequestedFor(int32_t user)
    {
        // Only the last request counts: an earlier one for the same user does not satisfy the wait
        // once another user has been asked for. The empty check comes first because back() needs
        // an element.
        return FramesUntil([&] {
            const auto requests = Requests("requestmaps");
            return !requests.empty() && requests.back().Field("uid") == std::to_string(user);
        });
    }
};

} // namespace

TEST_F(BvUserListScreenTest, PagesFollowTheRepliesAndKeepTheSelectionInRange)
{
    LogIn();
    struct Case {
        int users;
        int32_t page, row;
        int32_t pageCount, lastPageRows, pageAfter, rowAfter;
    };
    // A page holds 17 rows, so 18 users make two pages with one row on the last. A row past the
    // end of its page moves up to the last one: with 17 users row 17 becomes 16, and with 18 users
    // row 5 of page 1 becomes 0. A page that no longer exists sends the selection to page 0, row
    // 0, as page 3 does with 18 users.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},  {17, 0, 17, 1, 17, 0, 16}, {18, 1, 5, 2, 1, 1, 0},
        {18, 3, 4, 2, 1, 0, 0}, {34, 1, 16, 2, 17, 1, 16}, {35, 2, 0, 3, 1, 2, 0},
    };
    for (const Case& c : cases) {
        // The selection is made before the reply arrives, so it may point outside the new list;
        // bringing it back into range is what the reply is tested for.
        List().Select(c.page, c.row);
        List().OnUserList(Users(c.users));
        EXPECT_EQ(List().Entries().size(), static_cast<size_t>(c.users)) << c.users;
        EXPECT_EQ(List().PageCount(), c.pageCount) << c.users;
        EXPECT_EQ(List().LastPageRows(), c.lastPageRows) << c.users;
        EXPECT_EQ(List().Page(), c.pageAfter) << c.users << " " << c.page;
        EXPECT_EQ(List().Row(), c.rowAfter) << c.users << " " << c.page;
        EXPECT_FALSE(List().Error());
    }
    // A refusal empties the list and leaves the pages as they were.
    List().OnUserList(Users(35));
    // 35 users fill pages of 17, 17 and 1, so page 2, row 0 is the last user. After a refusal the
    // page numbers still stand but no entry lies under the selection, hence the id of -1.
    List().Select(2, 0);
    for (const char* refusal : {"", "0", "x1,a,1,1"}) {
        List().OnUserList(refusal);
        EXPECT_TRUE(List().Error()) << refusal;
        EXPECT_TRUE(List().Entries().empty());
        EXPECT_EQ(List().PageCount(), 3);
        EXPECT_EQ(List().Page(), 2);
        EXPECT_EQ(List().SelectedUserId(), -1);
    }
    // A good reply does not clear the refusal; only a refresh does.
    List().OnUserList(Users(3));
    EXPECT_TRUE(List().Error());
    List().Refresh();
    EXPECT_FALSE(List().Error());
    EXPECT_TRUE(List().Waiting());
}

TEST_F(BvUserListScreenTest, ListsTheServersUsersAndChoosingOneEmptiesItsCacheAndAsksForItsLevels)
{
    std::vector<testweb::User> users;
    for (int i = 0; i < 40; ++i) {
        // The position in the list gives the id, the name and the marker: entry 5 is user 305,
        // "player5", and marked, because 5 divides by 5.
        users.push_back({.id = 300 + i, .name = "player" + std::to_string(i), .maps = i, .marked = i % 5 == 0});
    }
    m_server.AnswerUserList(users);
    OpenUserList();
    // The reply is taken in by the client's poll, which menu frames leave out.
    EXPECT_TRUE(List().Waiting());
    m_clock.Advance(650);
    MenuFrame();
    EXPECT_TRUE(RowsHold(375, 10, kWhite));
    WriteOnlineFrame("UserListWaiting");
    // Waiting ends with a refusal too, so the number of entries is asserted next, before entry 5
    // is read.
    ASSERT_TRUE(FramesUntil([this] { return !List().Waiting(); }));
    ASSERT_EQ(List().Entries().size(), 40u);
    EXPECT_EQ(List().Entries()[5].name, "player5");
    EXPECT_TRUE(List().Entries()[5].marked);
    EXPECT_EQ(List().PageCount(), 3);
    MenuFrame();
    EXPECT_TRUE(RowsHold(147, 23, kRed)); // the selection frame of row 0
    WriteOnlineFrame("UserList");

    // The folder is named after the user's id. Two steps down from row 0 reach row 2, which is
    // user 302, and the file put inside makes sure that a folder with content is removed as well.
    const std::string cache = GetUserDataPath() + "Cache/302";
    std::filesystem::create_directories(cache);
    std::ofstream(cache + "/Old.map") << "old";
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_TRUE(MapsRequestedFor(302));
    EXPECT_EQ(List().SelectedUserId(), 302);

    // Two steps right lead from page 0 to page 2. The first two pages take 34 of the 40 users,
    // which leaves 6 rows.
    PressAndRun({SDL_SCANCODE_RIGHT});
    PressAndRun({SDL_SCANCODE_RIGHT});
    EXPECT_EQ(List().Page(), 2);
    EXPECT_EQ(List().RowsOnPage(), 6);
    MenuFrame();
    WriteOnlineFrame("UserListLastPage");
    PressAndRun({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(Online().View(), BvOnlineViewMenu);
}

TEST_F(BvUserListScreenTest, AFailedReplyShowsTheRefusalInRed)
{
    // The payload after the marker is "0", which the parser refuses.
    m_server.AnswerForm("mapuserlist", "MAPUSERLIST0");
    OpenUserList();
    ASSERT_TRUE(FramesUntil([this] { return List().Error(); }));
    MenuFrame();
    EXPECT_TRUE(RowsHold(312, 16, kRed));
    WriteOnlineFrame("UserListRefused");
}

TEST_F(BvUserListScreenTest, AnEmptyOrUnreadableListSaysSoOnItsOnePage)
{
    // The page label of a list of one page, to compare the others with.
    m_server.AnswerUserList({{7, "racer7", 3, false}});
    OpenUserList();
    ASSERT_TRUE(FramesUntil([this] { return List().Entries().size() == 1; }));
    MenuFrame();
    // Copies the area of the page label, 240 by 20 pixels, so that labels can be compared as
    // pictures without reading their text. It must be called after a menu frame has drawn the
    // state in question.
    const auto pageLabel = [this] {
        std::vector<uint32_t> pixels;
        for (int32_t y = 510; y < 530; ++y) {
            for (int32_t x = 200; x < 440; ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    };
    const std::vector<uint32_t> onePage = pageLabel();
    struct Case {
        const char* label;
        const char* reply;
        uint32_t colour; // of the word in the middle of the body
        const char* frame;
    };
    // The first two replies are good lists without a record, so the word is white. The third has
    // "0x10" as its first id once the leading 1 is taken off, which refuses the whole list and
    // turns the word red.
    const Case cases[] = {
        {"no players", "MAPUSERLIST1", kWhite, "UserListEmpty"},
        {"only empty records", "MAPUSERLIST1;;", kWhite, "UserListEmptyRecords"},
        {"no record readable", "MAPUSERLIST10x10,a,1,0;-7,b,1,0", kRed, "UserListUnreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_server.AnswerForm("mapuserlist", c.reply);
        // The answer is set before the refresh so that the new request meets it. The refresh also
        // clears the error of the case before and sets the waiting state that the next line
        // watches.
        List().Refresh();
        ASSERT_TRUE(FramesUntil([this] { return !List().Waiting(); }));
        MenuFrame();
        EXPECT_TRUE(List().Entries().empty());
        // Red is used only for the refused case, so the expected colour also tells whether an
        // error is expected.
        EXPECT_EQ(List().Error(), c.colour == kRed);
        EXPECT_TRUE(RowsHold(312, 16, c.colour));
        EXPECT_TRUE(pageLabel() == onePage) << "the page label reads 1 / 1";
        WriteOnlineFrame(c.frame);
    }
}

TEST_F(BvUserListScreenTest, AListThatNeverComesShowsTheRefusalAndRefreshAsksAgain)
{
    LogIn();
    // The stall begins after the login, which needs its own answer from the same server.
    m_server.SetFault(testweb::Fault::Stall);
    PressAndRun({SDL_SCANCODE_RETURN});
    ASSERT_EQ(Online().View(), BvOnlineViewUserList);
    // The request must have reached the server before the clock moves, so that the time limit runs
    // out on a request already under way. One millisecond more than the limit is enough to pass
    // it.
    ASSERT_TRUE(FramesUntil([this] { return Requests("mapuserlist").size() == 1; }));
    m_clock.Advance(BvNetworkManager::kReplyTimeLimitMs + 1);
    GameFrame();
    MenuFrame();
    EXPECT_FALSE(List().Waiting());
    EXPECT_TRUE(List().Error());
    EXPECT_TRUE(RowsHold(312, 16, kRed));

    // The fault is lifted and the answer set before the refresh; otherwise the second request
    // would stall like the first.
    m_server.SetFault(testweb::Fault::None);
    m_server.AnswerUserList({{7, "racer7", 3, false}});
    List().Refresh();
    ASSERT_TRUE(FramesUntil([this] { return List().Entries().size() == 1; }));
    EXPECT_FALSE(List().Error());
}

TEST_F(BvUserListScreenTest, JumpingToMineSelectsThePlayersRowAndAnEmptySelectionAsksForNothing)
{
    LogIn();
    std::string payload = Users(60);
    // Gives the entry at index 53 the id 42, the player's own. 53 is 3 * 17 + 2, so the jump must
    // land on page 3, row 2. The name is part of the search so that only the start of that record
    // can match.
    payload.replace(payload.find("153,u53,"), 3, "42");
    List().OnUserList(payload);
    List().Select(1, 4);
    List().SelectUser(true);
    EXPECT_EQ(List().Page(), 3);
    EXPECT_EQ(List().Row(), 2);
    EXPECT_TRUE(MapsRequestedFor(42));

    // Without the player's row the selection stays, but the row under it is
    // another user's: their levels are not asked for.
    List().OnUserList(Users(20));
    // With 20 users page 1 holds the three rows 17 to 19, so row 1 is user 118. The requests are
    // counted before the jump and again after some quiet frames, which give an unwanted request
    // time to show up.
    List().Select(1, 1);
    const size_t asked = Requests("requestmaps").size();
    List().SelectUser(true);
    EXPECT_EQ(List().Page(), 1);
    EXPECT_EQ(List().Row(), 1);
    QuietFrames();
    EXPECT_EQ(Requests("requestmaps").size(), asked);

    // No entry at the selection: nothing deleted, nothing asked.
    const size_t before = Requests("requestmaps").size();
    // Row 3 of page 1 would be index 20, one past the last of the 20 entries. The reply "1" then
    // empties the list, so the second call finds no entries whatever the selection is.
    List().Select(1, 3);
    EXPECT_EQ(List().SelectedUserId(), -1);
    List().SelectUser(false);
    List().OnUserList("1");
    List().SelectUser(true);
    QuietFrames();
    EXPECT_EQ(Requests("requestmaps").size(), before);
}

TEST_F(BvUserListScreenTest, ThePointerHitsRowsAndArrowsOnlyWithinTheirEdges)
{
    LogIn();
    Online().SetView(BvOnlineViewUserList);
    List().OnUserList(Users(40));
    List().Select(1, 0);
    struct Case {
        int x, y;
        int32_t row;
    };
    // A row of -1 means that the pointer hits nothing. The edges at x 7 and 633 belong to the
    // rows, while 6 and 634 do not, and y 164 lies in the gap between row 0, hit at 161, and row
    // 1, hit at 167.
    const Case rows[] = {{7, 147, 0},    {633, 150, 0}, {320, 161, 0}, {320, 167, 1},
                         {320, 164, -1}, {6, 150, -1},  {634, 150, -1}};
    for (const Case& c : rows) {
        // The pointer is first parked above the rows and row 5 is selected, which no case points
        // at. A miss therefore leaves 5, and a hit shows as a change.
        m_frames.MoveMouse(320, 100);
        MenuFrame();
        List().Select(1, 5);
        m_frames.MoveMouse(c.x, c.y);
        MenuFrame();
        MenuFrame();
        EXPECT_EQ(List().Row(), c.row < 0 ? 5 : c.row) << c.x << "," << c.y;
    }
    // Both arrows take in their edges: x 120 to 140 for the previous page, 500 to 520 for the
    // next, and y 507 to 533. With false as the first argument even a point inside is no hit.
    EXPECT_TRUE(List().HitPreviousPage(true, 120.0f, 533.0f));
    EXPECT_TRUE(List().HitPreviousPage(true, 140.0f, 507.0f));
    EXPECT_FALSE(List().HitPreviousPage(true, 141.0f, 520.0f));
    EXPECT_FALSE(List().HitPreviousPage(false, 130.0f, 520.0f));
    EXPECT_TRUE(List().HitNextPage(true, 500.0f, 520.0f));
    EXPECT_TRUE(List().HitNextPage(true, 520.0f, 533.0f));
    EXPECT_FALSE(List().HitNextPage(true, 521.0f, 520.0f));
    EXPECT_FALSE(List().HitNextPage(true, 510.0f, 534.0f));
    // A click on an arrow turns the page; on page 0 the previous arrow is gone.
    m_frames.ClickAt(130, 520);
    MenuFrame();
    EXPECT_EQ(List().Page(), 0);
    m_frames.ClickAt(131, 520);
    MenuFrame();
    EXPECT_EQ(List().Page(), 0);
    m_frames.ClickAt(510, 520);
    MenuFrame();
    EXPECT_EQ(List().Page(), 1);
}

TEST_F(BvUserListScreenTest, HomeAndEndTurnTheArrowsRedWithoutTurningThePage)
{
    LogIn();
    Online().SetView(BvOnlineViewUserList);
    List().OnUserList(Users(40));
    List().Select(1, 2);
    // The x values are the middles of the two arrows' areas. The key is released before the pixel
    // is read, but no frame has been drawn since, so the picture is still the one with the key
    // down.
    for (const auto& [key, x] : {std::pair{SDL_SCANCODE_HOME, 130}, std::pair{SDL_SCANCODE_END, 510}}) {
        m_frames.Hold({key});
        MenuFrame();
        m_frames.Hold({key}, false);
        EXPECT_EQ(Pixel(x, 520), kRed) << key;
        EXPECT_EQ(List().Page(), 1);
    }
    MenuFrame();
    EXPECT_NE(Pixel(130, 520), kRed);
    // The left key does turn the page, and the selection starts again at row 0 instead of keeping
    // row 2.
    PressAndRun({SDL_SCANCODE_LEFT});
    EXPECT_EQ(List().Page(), 0);
    EXPECT_EQ(List().Row(), 0);
}

TEST_F(BvUserListScreenTest, TheButtonRowRefreshesAndOpensTheUploadChoice)
{
    LogIn();
    Online().SetView(BvOnlineViewUserList);
    List().OnUserList(Users(2));
    const std::vector<KeButton*> buttons = List().Menu().List()->GetButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const BvLine lines[] = {BvLine::Back, BvLine::Refresh, BvLine::MyLevels};
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The buttons stand 210 pixels apart, at 10, 220 and 430.
        EXPECT_EQ(buttons[i]->Left(), 10 + 210 * static_cast<int32_t>(i)) << i;
        EXPECT_EQ(buttons[i]->Top(), 549) << i;
        EXPECT_EQ(buttons[i]->LabelText(), KeText::UpperCase(LineText(lines[i]))) << i;
    }
    // With two users the rows are 0 and 1, and row 2, one past the last, stands for the buttons. A
    // further step down has nowhere to go and leaves the row at 2.
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_DOWN});
    EXPECT_EQ(List().Row(), 2);
    PressAndRun({SDL_SCANCODE_DOWN});
    EXPECT_EQ(List().Row(), 2);
    EXPECT_TRUE(List().Menu().List()->IsActive());
    PressAndRun({SDL_SCANCODE_RIGHT});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_TRUE(List().Waiting());
    // The reply moves the selection from the buttons to the last row.
    List().OnUserList(Users(2));
    EXPECT_EQ(List().Row(), 1);
    // The button row still has Refresh selected from before, so a single step right reaches
    // MyLevels.
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_RIGHT});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Online().View(), BvOnlineViewUploadChoice);
    EXPECT_EQ(Menus().LevelBrowser()->TourIndex(), 0);
    EXPECT_EQ(Menus().LevelBrowser()->LevelIndex(), 0);
    EXPECT_TRUE(Menus().LevelBrowser()->IsSharedMode());
}

TEST_F(BvUserListScreenTest, TheSecondListKeepsTheCacheAndShowsItsWaitUntilLeft)
{
    LogIn();
    BvAltUserListScreen& alt = *Online().AltUserList();
    EXPECT_EQ(alt.Menu().List()->GetButtons().size(), 2u);
    m_server.AnswerUserList({{.id = 7, .name = "seven", .maps = 1}});
    Online().SetView(BvOnlineViewAltUserList);
    alt.Refresh();
    ASSERT_TRUE(FramesUntil([this] { return !List().Entries().empty() || List().Error(); }));
    // The server's reply goes to the first list even though the second one asked, so the second
    // still waits. The test therefore hands it its users directly in the next step.
    EXPECT_TRUE(alt.Waiting());
    alt.OnUserList(Users(3));
    const std::string cache = GetUserDataPath() + "Cache/101";
    std::filesystem::create_directories(cache);
    // One step down selects row 1, user 101. Unlike in the first list, choosing a user here leaves
    // the cache folder in place, which is checked after the request has been seen.
    PressAndRun({SDL_SCANCODE_DOWN});
    PressAndRun({SDL_SCANCODE_RETURN});
    EXPECT_TRUE(MapsRequestedFor(101));
    EXPECT_TRUE(std::filesystem::exists(cache));
    MenuFrame();
    WriteOnlineFrame("AltUserList");
    PressAndRun({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(Online().View(), BvOnlineViewMenu);
}

TEST_F(BvUserListScreenTest, TheSecondListDrawsTypedNamesInCapitalsSoThatEveryLetterShows)
{
    LogIn();
    BvAltUserListScreen& alt = *Online().AltUserList();
    Online().SetView(BvOnlineViewAltUserList);
    alt.OnUserList("17,seven,1,0;");
    MenuFrame();
    WriteOnlineFrame("AltUserListNames");
    // Each text is small letters only: without them drawn the area stays dark.
    struct Case {
        const char* text;
        int32_t x0, y0, x1, y1;
    };
    const Case cases[] = {{"a user's name in its row", 10, 150, 80, 170},
                          {"the logged-in user's name after the heading's line", 178, 615, 230, 640}};
    // Each box is half open, from x0, y0 up to but not including x1, y1. A single white pixel
    // inside is enough to show that the text was drawn.
    for (const Case& c : cases) {
        int32_t white = 0;
        for (int32_t y = c.y0; y < c.y1; ++y) {
            for (int32_t x = c.x0; x < c.x1; ++x) {
                white += Pixel(x, y) == kWhite ? 1 : 0;
            }
        }
        EXPECT_GT(white, 0) << c.text;
    }
}

TEST_F(BvUserListScreenTest, TheBrowsersOwnLevelsItemSelectsThePlayerAndAsksForTheirLevels)
{
    LogIn();
    std::string payload = Users(30);
    // Index 20 becomes the player's own entry. 20 is 17 + 3, which gives the page 1 and row 3
    // expected below.
    payload.replace(payload.find("120,u20,"), 3, "42");
    List().OnUserList(payload);
    List().OpenUploadView();
    MenuFrame();
    const KeButton* mine =
        Menus().LevelBrowser()->Menu().List()->FindByLabel(KeText::UpperCase(LineText(BvLine::Uploaded)));
    // The button's position is read right after this, so the test has to stop if the label is not
    // found.
    ASSERT_NE(mine, nullptr);
    m_frames.MoveMouse(mine->Left() + 4, mine->Top() + 4);
    MenuFrame();
    MenuFrame();
    m_frames.ClickAt(mine->Left() + 5, mine->Top() + 5);
    MenuFrame();
    EXPECT_EQ(Online().View(), BvOnlineViewSharedMaps);
    EXPECT_EQ(List().Page(), 1);
    EXPECT_EQ(List().Row(), 3);
    EXPECT_EQ(List().SelectedUserId(), 42);
    EXPECT_TRUE(MapsRequestedFor(42));
    // The highscores screen's way back into the shared levels writes the same view.
    Online().SetView(BvOnlineViewMenu);
    BvMenuResultsLinks(Menus()).SetOnlineView(BvOnlineViewSharedMaps);
    EXPECT_EQ(Online().View(), BvOnlineViewSharedMaps);
}

TEST_F(BvUserListScreenTest, NamesLongerThanTheServiceRegistersAreCutSoThatTheListCostsLittle)
{
    const testenv::LoadProbe probe;
    m_server.SetFault(testweb::Fault::LongNames);
    OpenUserList();
    ASSERT_TRUE(FramesUntil([this] { return List().Entries().size() == testweb::kLongNameUsers; }));
    size_t names = 0;
    for (const BvUserListEntry& entry : List().Entries()) {
        // The expected name is built from the first letter of the received one, so each name must
        // be one letter repeated up to the full permitted length.
        EXPECT_EQ(entry.name, std::string(BvUserListEntry::kLongestName, entry.name.front()));
        names += entry.name.size();
    }
    EXPECT_EQ(names, testweb::kLongNameUsers * BvUserListEntry::kLongestName);
    // The rows of names so cut are drawn as quickly as any.
    const auto start = std::chrono::steady_clock::now();
    GameFrame();
    // The limit of 100 milliseconds passes through the probe made at the start of the test instead
    // of being compared as it stands.
    EXPECT_LT(std::chrono::steady_clock::now() - start, probe.Stretched(std::chrono::milliseconds(100)));
    WriteOnlineFrame("UserListLongNames");
}
