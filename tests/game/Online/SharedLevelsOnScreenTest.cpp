#include "Core/BvLine.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/BvScoreEntry.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvUserListScreen.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "Web/BvNetworkManager.h"
#include "game/Core/GameWindow.h"
#include "game/Web/SeededWebService.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The real game in its window against the seeded test service, in a user
// data folder of the test's own.
class SharedLevelsOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display";
        }
        for (const char* name : {"BLINKVALE_WEB_PORT", "BLINKVALE_UPLOADS_PORT", "XDG_DATA_HOME"}) {
            m_saved.emplace_back(name, std::getenv(name));
        }
        setenv("BLINKVALE_WEB_PORT", std::to_string(m_server.Port()).c_str(), 1);
        setenv("BLINKVALE_UPLOADS_PORT", std::to_string(m_server.Port()).c_str(), 1);
        setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
        m_game = std::make_unique<testgame::GameWindow>();
    }

    void TearDown() override
    {
        m_game.reset();
        for (const auto& [name, value] : m_saved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

    KaApp& App() { return m_game->App(); }
    BvMenuManager& Menus() { return *App().Coordinator()->UiContainer()->MenuManager(); }
    BvOnlineMenu& Online() { return *OnlineMenuOf(Menus()); }
    BvPopup& Popup() { return *App().Coordinator()->UiContainer()->Popup(); }
    std::string Notice() { return Popup().IsActive() ? Popup().MessageText()->Text() : "none"; }
    void Frame(std::initializer_list<KeKey> down = {}) { m_game->Frame(down); }
    void Press(KeKey key) { m_game->Press(key); }
    bool FramesUntil(const std::function<bool()>& condition) { return m_game->FramesUntil(condition); }
    void WriteFrame(const std::string& name) const { m_game->WriteFrame(name); }
    // The green of the progress bar on the back buffer's row 320, from its left edge.
    int32_t GreenWidth()
    {
        const KeScreen& screen = *App().Screen();
        int32_t width = 0;
        for (int32_t x = 270; x < 370; ++x) {
            if ((screen.Pixels()[320 * screen.Pitch() + x] & 0xFFFFFFu) == kGreen) {
                width = x - 270 + 1;
            }
        }
        return width;
    }

    BvLevelBrowser& Browser() { return *Menus().LevelBrowser(); }
    BvHighscoresManager& Highscores() { return *App().Coordinator()->UiContainer()->Highscores(); }
    OvEnvironmentManager& Map() { return *App().Coordinator()->Environment(); }

    // Logged in as that user (whose name the client keeps, as the login
    // screen has it keep), the user list on show.
    void LogIn(const std::string& name, size_t listed)
    {
        // From the login screen, which the acceptance leaves for the online menu.
        Menus().SetCurrentScreen(BvScreenLogin);
        App().WebClient()->SetLoginDetails(name, name);
        App().WebClient()->SendLogin(name, name);
        ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
        Press(KeKey::Return);
        ASSERT_EQ(Online().View(), BvOnlineViewUserList);
        ASSERT_TRUE(FramesUntil([this, listed] { return Online().UserList()->Entries().size() == listed; }));
    }
    // The levels of the user list's first user (racer7) in the browser.
    void OpenFirstUsersLevels()
    {
        Online().UserList()->Select(0, 0);
        Frame({KeKey::Return});
        ASSERT_TRUE(FramesUntil([this] { return Online().View() == BvOnlineViewSharedMaps; }));
        Frame();
    }
    // The browser's action item of that line, chosen by keys.
    void ChooseItem(BvLine line)
    {
        KeButtonList& list = *Browser().Menu().List();
        if (!list.IsActive()) {
            Press(KeKey::Down);
        }
        for (int i = 0; i < 6 && list.SelectedLabel() != KeText::UpperCase(LineText(line)); ++i) {
            Press(KeKey::Right);
        }
        ASSERT_EQ(list.SelectedLabel(), KeText::UpperCase(LineText(line)));
        Press(KeKey::Return);
    }
    void ShiftPress(KeKey key)
    {
        Frame({KeKey::LeftShift});
        Frame({KeKey::LeftShift, key});
        Frame();
    }
    // Delete, and the question's confirmation (one step right of its first button).
    void DeleteLevel()
    {
        Press(KeKey::Delete);
        ASSERT_TRUE(Popup().IsActive());
        ASSERT_EQ(Popup().DialogId(), "DELETE");
        Press(KeKey::Right);
        Press(KeKey::Return);
    }
    // The file names of the browser's shared list, and of the service's list of that account.
    std::vector<std::string> BrowserFiles()
    {
        std::vector<std::string> files;
        for (const std::string& path : Map().DownloadedMaps()) {
            files.push_back(path.substr(path.find('/') + 1));
        }
        return files;
    }
    // The service's requests of that kind so far.
    size_t RequestsOf(const std::string& qcode) const
    {
        size_t count = 0;
        for (const testweb::Request& request : m_server.Requests()) {
            count += request.Field("qcode") == qcode ? 1 : 0;
        }
        return count;
    }
    std::vector<std::string> ServiceFiles(size_t account)
    {
        std::vector<std::string> files;
        const std::vector<testweb::SeededWebService::Account> accounts = m_service.Accounts();
        for (const testweb::SeededWebService::Level& level : accounts[account].levels) {
            files.push_back(level.file);
        }
        return files;
    }

    testweb::TestWebServer m_server;
    testweb::SeededWebService m_service{m_server};
    testenv::ScopedFolder m_folder{"sharedgame"};
    std::vector<std::pair<std::string, std::string>> m_saved;
    std::unique_ptr<testgame::GameWindow> m_game;
};
} // namespace

TEST_F(SharedLevelsOnScreen, ALoggedInPlayerDownloadsSavesAndUploadsLevels)
{
    Menus().SetCurrentScreen(BvScreenLogin);
    App().WebClient()->SendLogin("racer7", "racer7");
    ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
    Press(KeKey::Return);
    ASSERT_EQ(Online().View(), BvOnlineViewUserList);
    ASSERT_TRUE(FramesUntil([this] { return Online().UserList()->Entries().size() == 2; }));
    WriteFrame("SharedUserList");

    // racer7's own three levels: the bar stands at 66 of 100 after the last.
    Online().UserList()->Select(0, 0);
    Frame({KeKey::Return});
    ASSERT_TRUE(FramesUntil([this] { return Online().View() == BvOnlineViewSharedMaps; }));
    EXPECT_EQ(GreenWidth(), 66);
    const fs::path user = m_folder.Path() / "Blinkvale";
    EXPECT_TRUE(fs::exists(user / "Cache" / "7" / "Tower.map"));
    Frame();
    WriteFrame("SharedLevelsView3");

    Press(KeKey::Return);
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::SavedInDownloads)));
    EXPECT_TRUE(fs::exists(user / "Maps" / "Downloads" / "Castle.map"));
    WriteFrame("SharedLevelSaved");
    Press(KeKey::Return);

    // Back in the list, then the player's own levels to upload one.
    Press(KeKey::Escape);
    ASSERT_EQ(Online().View(), BvOnlineViewUserList);
    Online().UserList()->OpenUploadView();
    Frame();
    ASSERT_EQ(Online().View(), BvOnlineViewUploadChoice);
    WriteFrame("SharedUploadChoice");
    Press(KeKey::Return);
    ASSERT_TRUE(FramesUntil([this] { return Popup().IsActive(); }));
    EXPECT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::LevelUploaded)));
    EXPECT_EQ(m_service.Accounts()[0].levels.size(), 4u);
    WriteFrame("SharedLevelUploaded");
}

TEST_F(SharedLevelsOnScreen, OwnSharedLevelsDeletedAndMovedChangeInTheBrowserAsOnTheService)
{
    LogIn("racer7", 2);
    OpenFirstUsersLevels();
    ASSERT_EQ(BrowserFiles(), (std::vector<std::string>{"Castle.map", "Caves.map", "Tower.map"}));

    // The map store still holds the shipped first tour, which is not
    // editable: it has no say over the player's uploads.
    DeleteLevel();
    ASSERT_TRUE(FramesUntil([this] { return BrowserFiles().size() == 2; }));
    EXPECT_EQ(BrowserFiles(), ServiceFiles(0));
    EXPECT_EQ(Browser().LevelIndex(), 0);
    EXPECT_EQ(Map().GetLevelName(), "Caves");
    // The user list counts as the service does.
    EXPECT_EQ(Online().UserList()->Entries()[0].mapCount, 2);

    ShiftPress(KeKey::Right);
    ASSERT_TRUE(FramesUntil([this] { return BrowserFiles().size() == 2 && BrowserFiles().front() == "Tower.map"; }));
    EXPECT_EQ(BrowserFiles(), ServiceFiles(0));
    EXPECT_EQ(Browser().LevelIndex(), 1);
    EXPECT_EQ(Map().GetLevelName(), "Caves");

    // The second delete removes the level on show, here as there.
    DeleteLevel();
    ASSERT_TRUE(FramesUntil([this] { return BrowserFiles().size() == 1; }));
    EXPECT_EQ(BrowserFiles(), (std::vector<std::string>{"Tower.map"}));
    EXPECT_EQ(BrowserFiles(), ServiceFiles(0));
    EXPECT_EQ(Browser().LevelIndex(), 0);
    EXPECT_EQ(Online().UserList()->Entries()[0].mapCount, 1);

    // The list asked for again agrees.
    Press(KeKey::Escape);
    ASSERT_EQ(Online().View(), BvOnlineViewUserList);
    Map().ClearDownloadedMaps();
    OpenFirstUsersLevels();
    EXPECT_EQ(BrowserFiles(), ServiceFiles(0));
    WriteFrame("SharedLevelsAfterDeletes");
}

TEST_F(SharedLevelsOnScreen, AfterAFirstUploadTheUploadedItemShowsThePlayersOwnLevels)
{
    // quiet shares nothing yet, so the service does not list quiet.
    LogIn("quiet", 2);
    Online().UserList()->OpenUploadView();
    Frame();
    ASSERT_EQ(Online().View(), BvOnlineViewUploadChoice);
    Press(KeKey::Return);
    ASSERT_TRUE(FramesUntil([this] { return Popup().IsActive(); }));
    ASSERT_EQ(Notice(), KeText::UpperCase(LineText(BvLine::LevelUploaded)));
    Press(KeKey::Return);

    ChooseItem(BvLine::Uploaded);
    ASSERT_TRUE(
        FramesUntil([this] { return Online().View() == BvOnlineViewSharedMaps && BrowserFiles().size() == 1; }));
    EXPECT_EQ(Online().UserList()->SelectedUserId(), 15);
    EXPECT_EQ(BrowserFiles(), ServiceFiles(2));
    EXPECT_EQ(Map().DownloadedMaps().front().substr(0, 3), "15/");
    EXPECT_EQ(Browser().Heading().Text(), LineText(BvLine::SharedLevels));
    EXPECT_EQ(Browser().Title().Text(), "quiet");
    // They are the player's own: Delete asks.
    Press(KeKey::Delete);
    EXPECT_EQ(Popup().DialogId(), "DELETE");
    WriteFrame("SharedLevelsFirstUpload");
}

TEST_F(SharedLevelsOnScreen, BeforeAFirstUploadTheUploadedItemShowsThePlayersOwnEmptyList)
{
    // quiet shares nothing yet, so the service does not list quiet; racer7's
    // levels were the last ones shown, and the list's selection stays on racer7.
    LogIn("quiet", 2);
    OpenFirstUsersLevels();
    ASSERT_EQ(BrowserFiles().size(), 3u);
    Press(KeKey::Escape);
    Online().UserList()->OpenUploadView();
    Frame();
    ASSERT_EQ(Online().View(), BvOnlineViewUploadChoice);
    const size_t asked = RequestsOf("requestmaps");

    ChooseItem(BvLine::Uploaded);
    ASSERT_TRUE(FramesUntil([this] { return Online().View() == BvOnlineViewSharedMaps; }));
    // A request made after the item arrives after anything the item asked for.
    const size_t lists = RequestsOf("mapuserlist");
    Online().UserList()->Refresh();
    ASSERT_TRUE(FramesUntil([this, lists] { return RequestsOf("mapuserlist") > lists; }));
    Frame();
    EXPECT_EQ(RequestsOf("requestmaps"), asked) << "another user's levels were asked for";
    EXPECT_TRUE(BrowserFiles().empty());
    EXPECT_EQ(Browser().Heading().Text(), LineText(BvLine::SharedLevels));
    EXPECT_EQ(Browser().Title().Text(), "quiet");
    WriteFrame("SharedLevelsNoneUploaded");
}

TEST_F(SharedLevelsOnScreen, ScoresShowsTheLevelsBestTimesAndBackReturnsToWhereItWasOpened)
{
    // From the tours: the table the race manager holds for the level on show.
    Press(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    App().Coordinator()->Gameplay()->SetScoreData({BvScoreEntry("ANN", "12345")}, {}, "");
    ChooseItem(BvLine::Scores);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenHighscores);
    EXPECT_EQ(Highscores().Title().Text(), KeText::UpperCase("1. " + Map().GetLevelName()));
    EXPECT_EQ(Highscores().NameCell(0).Text(), "ANN");
    EXPECT_FALSE(Highscores().OpenedFromSharedView());
    Frame();
    EXPECT_TRUE(Highscores().BackRow().List()->IsActive());
    WriteFrame("ScoresFromTheBrowser");
    Press(KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    Press(KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);

    // From a user's shared levels: back shows the same shared level again.
    LogIn("racer7", 2);
    OpenFirstUsersLevels();
    Press(KeKey::Right);
    ASSERT_EQ(Map().GetLevelName(), "Caves");
    ChooseItem(BvLine::Scores);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenHighscores);
    EXPECT_EQ(Highscores().Title().Text(), "2. CAVES");
    Press(KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);
    EXPECT_EQ(Online().View(), BvOnlineViewSharedMaps);
    EXPECT_EQ(Browser().LevelIndex(), 1);
    EXPECT_EQ(Map().GetLevelName(), "Caves");

    // From the choice of a level to upload: back to that choice.
    Press(KeKey::Escape);
    Online().UserList()->OpenUploadView();
    Frame();
    ChooseItem(BvLine::Scores);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenHighscores);
    Press(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);
    EXPECT_EQ(Online().View(), BvOnlineViewUploadChoice);
}
