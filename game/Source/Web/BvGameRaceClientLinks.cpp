#include "Web/BvGameRaceClientLinks.h"

#include "Core/BvGameLinks.h"
#include "Gameplay/OvGameplayManager.h"

int32_t BvGameRaceClientLinks::PlayerCount() const
{
    return m_gameplay != nullptr ? static_cast<int32_t>(m_gameplay->Players().size()) : 0;
}

void BvGameRaceClientLinks::SetPlayerPosition(int32_t index, int32_t x, int32_t y)
{
    m_gameplay->SetPlayerPosition(index, x, y);
}

void BvGameRaceClientLinks::StartRace(bool intro, bool countdown)
{
    if (m_gameplay != nullptr) {
        m_gameplay->StartRace(intro, countdown);
    }
}

// The reset makes a new race and hands the client a new answer on it, in
// place of this one: nothing of this one is touched after the call.
void BvGameRaceClientLinks::ResetGame()
{
    m_game.ResetGame();
}
