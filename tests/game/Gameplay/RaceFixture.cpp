#include "RaceFixture.h"

#include "Core/BvInputActions.h"

namespace racetest {

RaceFixture::RaceFixture()
{
    platform::InjectGamePad(&m_pad);
}

RaceFixture::~RaceFixture()
{
    platform::InjectGamePad(nullptr);
}

void RaceFixture::LoadLevel(const std::string& file)
{
    ASSERT_TRUE(m_world.LoadLevelNamed(file)) << file;
}

OvGameplayManager& RaceFixture::NewAttempt()
{
    m_world.NewRace();
    Race().SetInputActions(std::make_unique<BvInputActions>(&m_keys.input));
    Map().ReloadLevel();
    Map().SetGatesFlag(false);
    return Race();
}

void RaceFixture::Frame()
{
    m_world.AdvanceClock();
    m_keys.Next();
    Race().Update();
}

} // namespace racetest
