/*
 * Keeps the injected pad in place for the fixture's lifetime, and makes the new manager before
 * reading the level into it again.
 */
#include "RaceFixture.h"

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
    Map().ReloadLevel();
    Map().SetGatesFlag(false);
    return Race();
}

} // namespace racetest
