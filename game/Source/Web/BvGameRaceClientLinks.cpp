#include "Web/BvGameRaceClientLinks.h"

#include "Core/BvGameLinks.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"
#include "Gameplay/OvGameplayManager.h"

int32_t BvGameRaceClientLinks::PlayerCount() const
{
    const OvGameplayManager* gameplay = KaAppCommander::Game()->Gameplay();
    return gameplay != nullptr ? static_cast<int32_t>(gameplay->Players().size()) : 0;
}

void BvGameRaceClientLinks::SetPlayerPosition(int32_t index, int32_t x, int32_t y)
{
    KaAppCommander::Game()->Gameplay()->SetPlayerPosition(index, x, y);
}

void BvGameRaceClientLinks::StartRace(bool intro, bool countdown)
{
    if (OvGameplayManager* gameplay = KaAppCommander::Game()->Gameplay()) {
        gameplay->StartRace(intro, countdown);
    }
}

void BvGameRaceClientLinks::ResetGame()
{
    KaAppCommander::Game()->ResetGame();
}

const KeInput* BvGameRaceClientLinks::Input() const
{
    const KaApp* app = KaAppCommander::Game()->App();
    return app != nullptr ? app->Input() : nullptr;
}
