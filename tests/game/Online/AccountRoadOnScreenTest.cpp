/*
 * Drives one long account session through the running game and then searches what it left behind.
 * Each step acts on the game's window by key or click, waits frame by frame until a canned reply
 * from the test web server has taken effect, and checks the screen and the coordinator's session.
 * The replies have to be set before the input that asks for them. The game is stopped and built
 * again on the same user data folder, so what the second run knows must come from files. The
 * search for secrets comes last, after the game has closed.
 */
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeTextInput.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvRegisterScreen.h"
#include "Online/BvUserListScreen.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "Web/BvNetworkManager.h"
#include "engine/Network/TestPeers.h"
#include "game/Core/GameWindow.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// These four values are searched for at the end. The two sessions differ, so a check can tell the
// one given at registration from the one given at login, and a hit names which of them got out.
constexpr const char* kPassword = "hunter2pw";
constexpr const char* kEmail = "new@comer.example";
constexpr const char* kRegisterSession = "sessionsecret99";
constexpr const char* kLoginSession = "loginsecret77";

// The real game in its window against the test web server, in a user data
// folder of the test's own that lives across restarts; the test moves and
// clicks the pointer itself.
class AccountRoadOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display";
        }
        m_oldPort = std::getenv("BLINKVALE_WEB_PORT");
        m_oldBase = std::getenv("XDG_DATA_HOME");
        // Both variables must be set before StartGame builds the game: they lead it to the test
        // server's port and to the test's own folder.
        setenv("BLINKVALE_WEB_PORT", std::to_string(m_server.Port()).c_str(), 1);
        setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
        m_server.AnswerPath("/blinkvale", testweb::MarkedReply("VERSION106"));
        m_output.Begin();
        testing::internal::CaptureStderr();
        m_capturingErrors = true;
    }

    void TearDown() override
    {
        StopGame();
        // A test that stops early leaves the capture running, and googletest allows one stderr
        // capture at a time, so it is ended here and its text dropped.
        if (m_capturingErrors) {
            testing::internal::GetCapturedStderr();
        }
        // After a skip m_oldBase is still empty and the variables were never changed, so nothing
        // is put back.
        if (!m_oldBase.empty()) {
            setenv("BLINKVALE_WEB_PORT", m_oldPort.c_str(), 1);
            setenv("XDG_DATA_HOME", m_oldBase.c_str(), 1);
        }
    }

    void StartGame()
    {
        m_game = std::make_unique<testgame::GameWindow>();
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    }

    void StopGame() { m_game.reset(); }

    KaApp& App() { return m_game->App(); }

    BvMenuManager& Menus() { return *App().Coordinator()->UiContainer()->MenuManager(); }
    BvLoginScreen& Login() { return *LoginScreenOf(Menus()); }
    BvRegisterScreen& Register() { return *RegisterScreenOf(Menus()); }

    void Frame(std::initializer_list<KeKey> down = {}) { m_game->Frame(down); }
    void Press(KeKey key) { m_game->Press(key); }

    // The pointer moved onto the button (a screen takes the first position it
    // sees as no movement), then a click on it.
    void Click(const KeButton& button)
    {
        // Three frames: the first gives the screen its starting position, the second is a real
        // movement of two pixels, and the third lets the pointer rest before the press. Press and
        // release then fall in one frame.
        for (const int offset : {3, 5, 5}) {
            App().Input()->SetMousePosition(button.Left() + offset, button.Top() + offset);
            Frame();
        }
        App().Input()->PressMouseButton(KeInput::MouseLeft);
        App().Input()->ReleaseMouseButton(KeInput::MouseLeft);
        Frame();
    }

    void OpenOnline()
    {
        Menus().Menu().List()->SelectByLabel(LineText(BvLine::Online));
        Press(KeKey::Return);
    }

    bool FramesUntil(const std::function<bool()>& condition) { return m_game->FramesUntil(condition); }
    void WriteFrame(const std::string& name) const { m_game->WriteFrame(name); }

    // Sets the reply first, fills the whole form again and sends it with the third button. It
    // returns once the request has ended, whether refused or accepted, so the caller checks which
    // screen is current.
    void SubmitRegistration(const std::string& reply)
    {
        m_server.AnswerForm("register", reply);
        Register().UserNameField().SetText("newcomer");
        Register().PasswordField().SetText(kPassword);
        Register().EmailField().SetText(kEmail);
        Register().AgreeBox().SetChecked(true);
        Click(*Register().Menu().List()->GetButtons()[2]);
        ASSERT_TRUE(Register().RegisterRequested());
        ASSERT_TRUE(FramesUntil([this] { return !Register().RegisterRequested(); }));
    }

    // Return on the user name, then Return on the password: the login goes out.
    void LogInFromTheFields()
    {
        // The focus has to be on the user name here, as it is when a new login screen opens; from
        // the password field the first Return would already send.
        Press(KeKey::Return);
        Press(KeKey::Return);
        ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
        Frame();
    }

    // Every file under the user data folder that holds the text.
    std::vector<std::string> FilesHolding(const std::string& text) const
    {
        std::vector<std::string> holding;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path())) {
            if (entry.is_regular_file()) {
                std::ifstream file(entry.path(), std::ios::binary);
                // The whole file is read as raw bytes, so a text inside binary data is found too,
                // but only in its plain form.
                const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
                if (bytes.find(text) != std::string::npos) {
                    holding.push_back(entry.path().string());
                }
            }
        }
        return holding;
    }

    testweb::TestWebServer m_server;
    testenv::ScopedFolder m_folder{"accountroad"};
    testpeer::CapturedOutput m_output;
    // Declared after the server and the folder, so it would be destroyed before them; the game
    // never outlives what it talks to or writes in.
    std::unique_ptr<testgame::GameWindow> m_game;
    std::string m_oldPort;
    std::string m_oldBase;
    bool m_capturingErrors = false;
};

} // namespace

// A new player registers (a taken name first), logs out, logs in with
// "remember", starts the game again and finds the fields filled, logs in,
// reaches the online menu and chooses a user of the shared levels; no password, session or e-mail address shows in
// the output or in any file the game wrote.
TEST_F(AccountRoadOnScreen, RegisterLogOutLogInRememberedAcrossARestartReachTheUserListAndLeakNoSecret)
{
    StartGame();
    OpenOnline();
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    Click(*Login().Menu().List()->GetButtons()[1]);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenRegister);
    SubmitRegistration("REGISTERNAME_EXISTS");
    EXPECT_EQ(BvRegisterScreen::MessageLine(Register().ResultCode()), BvLine::NameTaken);
    WriteFrame("RoadNameTaken");
    // The digits before the underscore are the user number and the rest is the session, the same
    // form as in the login reply below, where 1142 is read back as the user id.
    SubmitRegistration(std::string("REGISTER1142_") + kRegisterSession);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenOnlineMenu);
    EXPECT_EQ(App().WebClient()->GetUsername(), "newcomer");
    Frame();
    WriteFrame("RoadRegistered");

    // Log out: Down selects the item, Return chooses it.
    Press(KeKey::Down);
    Press(KeKey::Return);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    EXPECT_FALSE(App().Coordinator()->Session().loggedIn);
    EXPECT_EQ(App().Coordinator()->Session().session, "");

    OpenOnline();
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    // Registering filled in this name on another screen; the login form must not show it after the
    // log out.
    EXPECT_EQ(Login().UserNameField().Text(), "");
    m_server.AnswerForm("login", std::string("LOGIN1A1142_") + kLoginSession);
    Login().UserNameField().SetText("newcomer");
    Login().PasswordField().SetText(kPassword);
    Login().RememberBox().SetChecked(true);
    LogInFromTheFields();
    EXPECT_EQ(App().Coordinator()->Session().userId, 1142);
    StopGame();

    StartGame();
    OpenOnline();
    // A restart brings back the credentials but not the session, so the login screen comes first
    // again instead of the online menu.
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    EXPECT_EQ(Login().UserNameField().Text(), "newcomer");
    EXPECT_EQ(Login().PasswordField().Text(), kPassword);
    Frame();
    WriteFrame("RoadRemembered");
    LogInFromTheFields();
    EXPECT_EQ(App().Coordinator()->Session().session, kLoginSession);
    WriteFrame("RoadOnlineMenu");

    // On into the shared levels' user list, and one user chosen.
    m_server.AnswerUserList({{.id = 7, .name = "racer7", .maps = 3}, {.id = 1142, .name = "newcomer", .maps = 0}});
    Press(KeKey::Return);
    const BvUserListScreen& list = *OnlineMenuOf(Menus())->UserList();
    ASSERT_TRUE(FramesUntil([&] { return list.Entries().size() == 2; }));
    Frame();
    WriteFrame("RoadUserList");
    // The first row is selected, so Return asks for the maps of user 7; the wait below ends when
    // the latest request carries that number.
    Press(KeKey::Return);
    EXPECT_TRUE(FramesUntil([this] {
        const std::vector<testweb::Request> requests = m_server.Requests();
        return requests.back().Field("qcode") == "requestmaps" && requests.back().Field("uid") == "7";
    }));
    // Closed before anything is read, so that output and files written on the way out are searched
    // as well.
    StopGame();

    // Cleared first, because the next line ends the capture and TearDown must not end it a second
    // time.
    m_capturingErrors = false;
    const std::string printed = m_output.Take() + testing::internal::GetCapturedStderr();
    // The masked reply must be there. Without this check an empty capture would pass the searches
    // below, which look for what is absent.
    EXPECT_NE(printed.find("Message from server:\nLOGIN1A1142_***"), std::string::npos) << printed;
    // The last entry is the start of the e-mail address as a form encodes it, with the at sign as
    // %40, so a printed request body is caught too.
    for (const char* secret : {kPassword, kRegisterSession, kLoginSession, kEmail, "new%40comer"}) {
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
        EXPECT_EQ(FilesHolding(secret), std::vector<std::string>()) << secret;
    }
    const std::vector<testweb::Request> logins = [this] {
        std::vector<testweb::Request> found;
        for (const testweb::Request& request : m_server.Requests()) {
            if (request.Field("qcode") == "login") {
                found.push_back(request);
            }
        }
        return found;
    }();
    ASSERT_EQ(logins.size(), 2u);
    // The second login used the field filled from disk, so the stored password came back whole
    // even though no file holds it in plain form.
    EXPECT_EQ(logins[1].Field("password"), kPassword);
}
