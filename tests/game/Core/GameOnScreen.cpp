#include "game/Core/GameOnScreen.h"

#include "Core/GameEntry.h"
#include "Input/KeInput.h"
#include "Screen/KeScreen.h"
#include "engine/Screen/WindowCapture.h"
#include "game/Environment/RendererTestSupport.h"

#include <algorithm>
#include <cstdint>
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
    m_app = new KaApp;
    KeApp::SetInstance(m_app);
    ConfigureApplication();
    KeApp::SetInstance(nullptr);
    testing::internal::CaptureStdout();
    m_app->Init();
    m_app->Create();
    testing::internal::GetCapturedStdout();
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
    std::vector<uint8_t> keys(KeInput::KeyCount, 0);
    for (const KeKey key : down) {
        keys[static_cast<size_t>(key)] = 1;
    }
    if (m_fixedFrameTime) {
        m_app->SetFrameTime(*m_fixedFrameTime);
    } else {
        m_app->UpdateFrameTime();
    }
    m_app->Input()->UpdateKeys(keys.data());
    m_app->Screen()->PrepareFrame();
    m_coordinator->Frame();
    m_app->Input()->EndFrame();
    m_app->Screen()->Present(m_app->FrameTime());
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
