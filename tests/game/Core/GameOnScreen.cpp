#include "game/Core/GameOnScreen.h"

#include "Core/GameEntry.h"
#include "Input/KeInput.h"
#include "Screen/KeScreen.h"
#include "engine/Screen/WindowCapture.h"
#include "game/Environment/RendererTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace gametest {

void GameOnScreen::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
    if (m_shippedMaps) {
        rendertest::RendererFixture::UseShippedMaps();
    } else {
        rendertest::WriteFixtureTour(rendertest::FixtureCells());
    }
    platform::InjectGamePad(&m_pad);
    m_app = StartGame();
    m_coordinator = m_app->Coordinator();
}

void GameOnScreen::TearDown()
{
    delete m_app;
    m_app = nullptr;
    platform::InjectGamePad(nullptr);
}

void GameOnScreen::Frame(std::initializer_list<KeKey> down)
{
    RunFrame(*m_app, down, m_fixedFrameTime);
}

void DisplayTest::SetUp()
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display";
    }
}

void Require(bool condition, const std::string& what)
{
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what.c_str());
        std::_Exit(2);
    }
}

KaApp* StartGame()
{
    auto* app = new KaApp;
    KeApp::SetInstance(app);
    ConfigureApplication();
    KeApp::SetInstance(nullptr);
    testing::internal::CaptureStdout();
    app->Init();
    app->Create();
    testing::internal::GetCapturedStdout();
    return app;
}

void RunFrame(KaApp& app, std::initializer_list<KeKey> down, std::optional<float> fixedFrameTime)
{
    std::vector<uint8_t> keys(KeInput::KeyCount, 0);
    for (const KeKey key : down) {
        keys[static_cast<size_t>(key)] = 1;
    }
    if (fixedFrameTime) {
        app.SetFrameTime(*fixedFrameTime);
    } else {
        app.UpdateFrameTime();
    }
    app.Input()->UpdateKeys(keys.data());
    app.Screen()->PrepareFrame();
    app.Coordinator()->Frame();
    app.Input()->EndFrame();
    app.Screen()->Present(app.FrameTime());
}

void GameOnScreen::WriteWindow(const std::string& path) const
{
    KeScreen& screen = *m_app->Screen();
    const std::vector<uint32_t> shown = testenv::CaptureWindow(screen.Window(), screen.Width(), screen.Height());
    KeSurface picture(screen.Width(), screen.Height());
    if (shown.size() == static_cast<size_t>(picture.PixelCount())) {
        std::copy(shown.begin(), shown.end(), picture.Pixels());
    } else {
        picture.CopyFrom(screen);
    }
    rendertest::WritePng(picture, path);
}

} // namespace gametest
