/*
 * Joins the client gameplay manager to the environment's view of the race. Most of the work stays
 * in the base class; what is added here is sizing the live player, reapplying its skin and filling
 * a snapshot of the race. The live player may be absent, so its pointer is tested before each use.
 */
#include "Gameplay/OvGameplayManager.h"

#include "Gameplay/Entities/OvPlayer.h"

OvGameplayManager::OvGameplayManager(BvGameLinks& game, OvEnvironmentManager& map) : BvClientGameplayManager(game, map)
{
}

void OvGameplayManager::PlacePlayerAtCell(int32_t column, int32_t row)
{
    // The qualified name matters: an unqualified call would reach this override again and never
    // end.
    BvClientGameplayManager::PlacePlayerAtCell(column, row);
}

void OvGameplayManager::SpawnLevelEntities(const std::vector<std::pair<float, float>>& enemyPositions,
                                           int32_t blockSize)
{
    SpawnEnemies(enemyPositions);
    if (OvPlayer* player = LivePlayer()) {
        player->SetSize(static_cast<float>(blockSize), static_cast<float>(blockSize));
    }
}

bool OvGameplayManager::SaveScoreAfterRename(const std::string& oldScorePath, const std::string& newScorePath)
{
    return BvClientGameplayManager::SaveScoreAfterRename(oldScorePath, newScorePath);
}

void OvGameplayManager::ReapplySkin()
{
    const OvPlayer* player = LivePlayer();
    ApplySkin(false, player != nullptr ? player->Skin() : 0);
}

BvRaceView OvGameplayManager::RaceView() const
{
    BvRaceView view;
    view.hasGameplay = true;
    view.clockRunning = RaceRunning();
    view.flipVision = FlipScreen();
    // Without a live player the player fields keep the view's defaults, so hasPlayer has to be
    // read first.
    if (const OvPlayer* player = LivePlayer()) {
        view.hasPlayer = true;
        view.playerX = player->X();
        view.playerY = player->Y();
        view.playerAlive = player->IsAlive();
        view.tileUnderFeet = player->StandingTile();
    }
    return view;
}
