#include "Core/BvCoordinator.h"
#include "Core/BvPopup.h"
#include "Core/BvTranslationTable.h"
#include "Core/GameEntry.h"
#include "Core/KaApp.h"
#include "Environment/OvEnvironmentManager.h"
#include "Input/KeInput.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvScreenId.h"
#include "Menus/BvUiContainer.h"
#include "Online/BvNetworkManager.h"
#include "Online/BvOnlineMenu.h"
#include "Online/BvOnlineView.h"
#include "Online/BvUserListScreen.h"
#include "Screen/KeScreen.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "engine/Threads/BoundedWait.h"
#include "game/Environment/RendererTestSupport.h"
#include "game/Online/SeededWebService.h"
#include "game/Online/TestWebServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kGreen = 0x00FF00;

// The real game in its window against the seeded test service: frames are
// the application's own, with the test's keys, and the web client polled
// after each as the frame hook does.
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
        m_app = new KaApp;
        KeApp::SetInstance(m_app);
        ConfigureApplication();
        KeApp::SetInstance(nullptr);
        m_app->Init();
        m_app->Create();
        Press(KeKey::Return);
    }

    void TearDown() override
    {
        if (m_app != nullptr) {
            m_app->Shutdown();
            delete m_app;
        }
        for (const auto& [name, value] : m_saved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

    BvMenuManager& Menus() { return *m_app->Coordinator()->UiContainer()->MenuManager(); }
    BvOnlineMenu& Online() { return *Menus().OnlineMenu(); }
    BvPopup& Popup() { return *m_app->Coordinator()->UiContainer()->Popup(); }
    std::string Notice() { return Popup().IsActive() ? Popup().MessageText()->Text() : "none"; }
    std::string Line(int32_t n) { return KeText::UpperCase(m_app->Coordinator()->Translations()->GetTranslation(n)); }

    void Frame(std::initializer_list<KeKey> down = {})
    {
        std::vector<uint8_t> keys(KeInput::KeyCount, 0);
        for (const KeKey key : down) {
            keys[static_cast<size_t>(key)] = 1;
        }
        m_app->SetFrameTime(1.0f / 60.0f);
        m_app->Input()->UpdateKeys(keys.data());
        m_app->Screen()->PrepareFrame();
        m_app->Coordinator()->Frame();
        m_app->Input()->EndFrame();
        m_app->Screen()->Present(m_app->FrameTime());
        m_app->WebClient()->Poll();
    }
    void Press(KeKey key)
    {
        Frame();
        Frame({key});
        Frame();
    }
    bool FramesUntil(const std::function<bool()>& condition)
    {
        return boundedwait::BecomesTrue(testweb::kArrives, [&] {
            Frame();
            return condition();
        });
    }
    // The green of the progress bar on the back buffer's row 320, from its left edge.
    int32_t GreenWidth() const
    {
        const KeScreen& screen = *m_app->Screen();
        int32_t width = 0;
        for (int32_t x = 270; x < 370; ++x) {
            if ((screen.Pixels()[320 * screen.Pitch() + x] & 0xFFFFFFu) == kGreen) {
                width = x - 270 + 1;
            }
        }
        return width;
    }
    void WriteFrame(const std::string& name) const
    {
        rendertest::WritePng(*m_app->Screen(), std::string(BLINKVALE_DATA_DIR) + "/../OnlineFrames/" + name + ".png");
    }

    testweb::TestWebServer m_server;
    testweb::SeededWebService m_service{m_server};
    testenv::ScopedFolder m_folder{"sharedgame"};
    std::vector<std::pair<std::string, std::string>> m_saved;
    KaApp* m_app = nullptr;
};
} // namespace

TEST_F(SharedLevelsOnScreen, ALoggedInPlayerDownloadsSavesAndUploadsLevels)
{
    m_app->WebClient()->SendLogin("racer7", "racer7");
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
    EXPECT_EQ(Notice(), Line(174));
    EXPECT_TRUE(fs::exists(user / "Maps" / "Downloads" / "Castle.map"));
    WriteFrame("SharedLevelSaved");
    Press(KeKey::Return);

    // Back in the list, then the player's own levels to upload one.
    Press(KeKey::Escape);
    ASSERT_EQ(Online().View(), BvOnlineViewUserList);
    BvUserListScreen::OpenUploadView();
    Frame();
    ASSERT_EQ(Online().View(), BvOnlineViewUploadChoice);
    WriteFrame("SharedUploadChoice");
    Press(KeKey::Return);
    ASSERT_TRUE(FramesUntil([this] { return Popup().IsActive(); }));
    EXPECT_EQ(Notice(), Line(178));
    EXPECT_EQ(m_service.Accounts()[0].levels.size(), 4u);
    WriteFrame("SharedLevelUploaded");
}
