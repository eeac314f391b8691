#include "RaceFixture.h"

#include "Core/BvInputActions.h"
#include "Core/BvScreenSize.h"

namespace racetest {

RaceFixture::RaceFixture()
{
    rendertest::RendererFixture::UseShippedMaps();
    m_fixture.App().SetFrameTime(static_cast<float>(kFrameMs) / 1000.0f);
    m_fixture.App().SetAppState(BvAppStateRace);
    platform::InjectGamePad(&m_pad);
    ScreenWidth = m_screen.Width();
    ScreenHeight = m_screen.Height();
    BvRenderTarget target;
    target.backBuffer = &m_screen;
    m_map = std::make_unique<OvEnvironmentManager>(target);
    Coordinator().SetEnvironmentForTests(m_map.get());
}

RaceFixture::~RaceFixture()
{
    Coordinator().SetGameplayForTests(nullptr);
    m_race.reset();
    Coordinator().SetEnvironmentForTests(nullptr);
    m_map.reset();
    platform::InjectGamePad(nullptr);
    ScreenWidth = 0;
    ScreenHeight = 0;
}

void RaceFixture::LoadLevel(const std::string& name)
{
    const auto levels = static_cast<int32_t>(m_map->CurrentTourLevels().size());
    for (int32_t index = 0; index < levels; ++index) {
        m_map->LoadLevel(index, false);
        if (m_map->GetLevelName() == name) {
            return;
        }
    }
    FAIL() << "no level " << name;
}

OvGameplayManager& RaceFixture::NewAttempt()
{
    Coordinator().SetGameplayForTests(nullptr);
    m_race.reset();
    m_race = std::make_unique<OvGameplayManager>();
    m_race->SetInputActions(std::make_unique<BvInputActions>(&m_keys.input));
    Coordinator().SetGameplayForTests(m_race.get());
    m_map->ReloadLevel();
    m_map->SetGatesFlag(false);
    return *m_race;
}

void RaceFixture::Frame()
{
    m_keys.Next();
    m_race->RecordInput();
    m_race->UpdateRace();
    m_race->UpdateGhost();
    m_clock.Advance(kFrameMs);
}

} // namespace racetest
