/*
 * Joins the menu fixture to a real web-service client that talks to a local test server. Input
 * goes in through the menu frames, GameFrame lets the client send and receive after each of them,
 * and the waiting helpers repeat GameFrame until something has happened or a quiet time has
 * passed. The pixel helpers then read the drawn screen, and LoginRequests reads what reached the
 * server. A test that needs a reply has to run game frames, since a menu frame alone does not poll
 * the client.
 */
#include "AccountScreenFixture.h"

#include "Core/BvAppState.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeTextInput.h"
#include "Online/BvLoginScreen.h"
#include "Online/BvOnlineScreens.h"
#include "Online/BvRegisterScreen.h"
#include "Online/BvScreenWebLinks.h"
#include "engine/Network/TestPeers.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Environment/RendererTestSupport.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <chrono>

AccountScreenFixture::AccountScreenFixture()
{
    App().SetAppState(BvAppStateMenus);
    BvOnlineSettings settings;
    settings.SetWebService(testpeer::kLoopback, "web.test", m_server.Port());
    settings.SetUploads(testpeer::kLoopback, m_server.Port());
    m_client = std::make_unique<BvNetworkManager>(Coordinator(), settings);
    m_client->SetLinks(
        std::make_unique<BvScreenWebLinks>(&Menus(), Coordinator().Popup(), Coordinator().Translations()));
    // The client must be known to the application before HandLinks runs, as that call passes it
    // on.
    App().SetWebClientForTests(m_client.get());
    // The application hands its client on to its own coordinator; this one is the fixture's.
    Coordinator().HandLinks();
    m_server.AnswerPath("/blinkvale", testweb::MarkedReply("VERSION106"));
}

AccountScreenFixture::~AccountScreenFixture()
{
    // The reverse of the constructor: the pointer is cleared and handed on as null first, so that
    // nothing still refers to the client when it is stopped and destroyed.
    App().SetWebClientForTests(nullptr);
    Coordinator().HandLinks();
    m_client->Stop();
    m_client.reset();
}

void AccountScreenFixture::OpenOnline()
{
    const KeButton& online = *Menus().Menu().List()->GetButtons()[3];
    m_frames.ClickAt(online.Left() + 5, online.Top() + 5);
    MenuFrame();
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLogin);
    // The pointer rests from here on.
    MenuFrame();
}

void AccountScreenFixture::LogIn()
{
    OpenOnline();
    m_server.AnswerForm("login", "LOGIN1A42_s3ssion");
    Login().UserNameField().SetText("ann");
    Login().PasswordField().SetText("secret");
    // The first Return moves from the name to the password, the second sends the login.
    PressAndRun({SDL_SCANCODE_RETURN});
    PressAndRun({SDL_SCANCODE_RETURN});
    ASSERT_TRUE(FramesUntil([this] { return Menus().CurrentScreen() == BvScreenOnlineMenu; }));
    MenuFrame();
}

BvLoginScreen& AccountScreenFixture::Login()
{
    return *LoginScreenOf(Menus());
}

BvRegisterScreen& AccountScreenFixture::Register()
{
    return *RegisterScreenOf(Menus());
}

void AccountScreenFixture::GameFrame()
{
    MenuFrame();
    m_client->Poll();
}

bool AccountScreenFixture::FramesUntil(const std::function<bool()>& condition)
{
    // Each try runs a frame before it asks, so the condition sees what that frame's poll brought
    // in.
    return boundedwait::BecomesTrue(testweb::kArrives, [&] {
        GameFrame();
        return condition();
    });
}

void AccountScreenFixture::QuietFrames()
{
    // Measured on the real clock, since the server answers in real time; the clock that tests
    // advance by hand is left alone.
    const auto end = std::chrono::steady_clock::now() + testpeer::kQuiet;
    while (std::chrono::steady_clock::now() < end) {
        GameFrame();
    }
}

void AccountScreenFixture::ClickOn(const KeFormElement& element)
{
    m_frames.ClickAt(static_cast<int>(element.X()) + 3, static_cast<int>(element.Y()) + 3);
}

void AccountScreenFixture::MoveAndClick(const KeFormElement& element)
{
    // One pixel short of where ClickOn goes, so the pointer is already over the element for a
    // frame before the click.
    m_frames.MoveMouse(static_cast<int>(element.X()) + 2, static_cast<int>(element.Y()) + 2);
    MenuFrame();
    ClickOn(element);
}

void AccountScreenFixture::WriteOnlineFrame(const std::string& name) const
{
    rendertest::WritePng(m_screen, std::string(BLINKVALE_DATA_DIR) + "/../OnlineFrames/" + name + ".png");
}

bool AccountScreenFixture::RowsHold(int32_t y, int32_t h, uint32_t colour) const
{
    for (int32_t row = y; row < y + h; ++row) {
        for (int32_t x = 0; x < m_screen.Width(); ++x) {
            if (Pixel(x, row) == colour) {
                return true;
            }
        }
    }
    return false;
}

int32_t AccountScreenFixture::ColourSpan(int32_t y, int32_t h, uint32_t colour) const
{
    // Starting values that any match replaces: right stays at -1 when no pixel matches, which
    // gives 0. Matches at x 200 and 440 give 241, gaps between them included.
    int32_t left = m_screen.Width();
    int32_t right = -1;
    for (int32_t row = y; row < y + h; ++row) {
        for (int32_t x = 0; x < m_screen.Width(); ++x) {
            if (Pixel(x, row) == colour) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < 0 ? 0 : right - left + 1;
}

int AccountScreenFixture::LoginRequests() const
{
    int count = 0;
    for (const testweb::Request& request : m_server.Requests()) {
        count += request.Field("qcode") == "login" ? 1 : 0;
    }
    return count;
}
