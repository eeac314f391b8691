// The real game in its window against a web service that answers a login or
// a registration late, after the player has left for the options: the reply
// logs the player in where they are, and moves them nowhere; a registration
// that finds the player back on the login screen leaves them there, logged
// out.
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeCheckbox.h"
#include "Forms/KeTextInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvRegisterScreen.h"
#include "Support/TestEnvironment.h"
#include "Top/BvCoordinator.h"
#include "Top/KaApp.h"
#include "game/Core/GameWindow.h"
#include "game/Web/TestWebServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// How long the service holds its answer at most, waiting for the test.
constexpr std::chrono::seconds kHeldAtMost{10};

class LateAccountRepliesOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs a display";
        }
        m_oldPort = std::getenv("BLINKVALE_WEB_PORT");
        setenv("BLINKVALE_WEB_PORT", std::to_string(m_server.Port()).c_str(), 1);
        m_server.AnswerPath("/blinkvale", testweb::MarkedReply("VERSION106"));
        // The service answers the account forms only once the test lets it:
        // as late as the player's walk to the options takes.
        m_server.SetHandler([this](const testweb::Request& request) -> std::optional<testweb::Response> {
            const std::string qcode = request.Field("qcode");
            if (qcode != "login" && qcode != "register") {
                return std::nullopt;
            }
            m_asked.store(true);
            const auto until = std::chrono::steady_clock::now() + kHeldAtMost;
            while (!m_answer.load() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return testweb::MarkedReply(qcode == "login" ? "LOGIN1A42_l4tesession" : "REGISTER1143_l4tesession");
        });
        m_game = std::make_unique<testgame::GameWindow>();
    }

    void TearDown() override
    {
        m_answer.store(true);
        m_game.reset();
        if (!m_oldPort.empty()) {
            setenv("BLINKVALE_WEB_PORT", m_oldPort.c_str(), 1);
        }
    }

    KaApp& App() { return m_game->App(); }
    BvMenuManager& Menus() { return *App().Coordinator()->UiContainer()->MenuManager(); }
    void Press(KeKey key) { m_game->Press(key); }
    bool FramesUntil(const std::function<bool()>& condition) { return m_game->FramesUntil(condition); }

    void Choose(BvLine button)
    {
        Menus().Menu().List()->SelectByLabel(LineText(button));
        Press(KeKey::Return);
    }

    // From the login screen to the registration, filled in and sent: the
    // service holds its answer.
    void RegisterAndWait()
    {
        Choose(BvLine::Online);
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
        // Down to the button row, whose first button is selected, then on to the register button.
        for (const KeKey key : {KeKey::Down, KeKey::Down, KeKey::Down, KeKey::Right, KeKey::Return}) {
            Press(key);
        }
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenRegister);
        BvRegisterScreen& form = *RegisterScreenOf(Menus());
        form.UserNameField().SetText("newcomer");
        form.PasswordField().SetText("hunter2pw");
        form.EmailField().SetText("new@comer.example");
        form.AgreeBox().SetChecked(true);
        for (const KeKey key :
             {KeKey::Down, KeKey::Down, KeKey::Down, KeKey::Down, KeKey::Right, KeKey::Right, KeKey::Return}) {
            Press(key);
        }
        ASSERT_TRUE(form.RegisterRequested());
        ASSERT_TRUE(FramesUntil([this] { return Asked(); }));
    }

    // The account form reached the service, which holds its answer.
    bool Asked() const { return m_asked.load(); }

    // Back from the account screens to the main menu and on to the options,
    // while the request waits for its answer; then the answer comes.
    void LeaveForTheOptionsAndLetTheAnswerCome(int backs)
    {
        for (int i = 0; i < backs; ++i) {
            Press(KeKey::Escape);
        }
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
        Choose(BvLine::Options);
        ASSERT_EQ(Menus().CurrentScreen(), BvScreenOptions);
        ASSERT_FALSE(App().Coordinator()->Session().loggedIn);
        m_answer.store(true);
        ASSERT_TRUE(FramesUntil([this] { return App().Coordinator()->Session().loggedIn; }));
        for (int frame = 0; frame < 5; ++frame) {
            m_game->Frame();
        }
    }

    testweb::TestWebServer m_server;
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_answer{false};
    std::string m_oldPort;
    std::unique_ptr<testgame::GameWindow> m_game;
};

} // namespace

TEST_F(LateAccountRepliesOnScreen, ALateLoginLogsInWithoutMovingThePlayer)
{
    Choose(BvLine::Online);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    LoginScreenOf(Menus())->UserNameField().SetText("racer7");
    LoginScreenOf(Menus())->PasswordField().SetText("racer7");
    Press(KeKey::Return);
    Press(KeKey::Return);
    ASSERT_TRUE(FramesUntil([this] { return Asked(); }));

    LeaveForTheOptionsAndLetTheAnswerCome(1);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenOptions) << "the late reply moved the player";
    EXPECT_EQ(App().Coordinator()->Session().userId, 42);
    m_game->WriteFrame("LateLoginOnTheOptions");

    // The login was kept: the online button now leads to the online menu.
    Press(KeKey::Escape);
    ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenMainMenu; }));
    Choose(BvLine::Online);
    EXPECT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
}

TEST_F(LateAccountRepliesOnScreen, ALateRegistrationLogsInWithoutMovingThePlayer)
{
    RegisterAndWait();
    // Back to the login screen, back to the main menu.
    LeaveForTheOptionsAndLetTheAnswerCome(2);
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenOptions) << "the late reply moved the player";
    EXPECT_EQ(App().Coordinator()->Session().userId, 43);
    m_game->WriteFrame("LateRegistrationOnTheOptions");
}

TEST_F(LateAccountRepliesOnScreen, ALateRegistrationLeavesThePlayerBackOnTheLoginScreenThereToLogInAsAnyone)
{
    RegisterAndWait();
    Press(KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    m_answer.store(true);
    ASSERT_TRUE(FramesUntil([this] { return !RegisterScreenOf(Menus())->RegisterRequested(); }));
    for (int frame = 0; frame < 5; ++frame) {
        m_game->Frame();
    }
    EXPECT_EQ(Menus().CurrentScreen(), BvScreenLogin) << "the late registration moved the player";
    EXPECT_FALSE(App().Coordinator()->Session().loggedIn);
    m_game->WriteFrame("LateRegistrationOnTheLoginScreen");

    // Nothing of the registration stands in the way of a login under another name.
    LoginScreenOf(Menus())->UserNameField().SetText("racer7");
    LoginScreenOf(Menus())->PasswordField().SetText("racer7");
    // From the button row, where the player left it, to the user name, the password and the login.
    for (const KeKey key : {KeKey::Tab, KeKey::Return, KeKey::Return}) {
        Press(key);
    }
    ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
    EXPECT_EQ(App().Coordinator()->Session().userId, 42);
}
