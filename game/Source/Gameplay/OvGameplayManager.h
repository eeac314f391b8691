#pragma once

#include "Environment/BvRaceLinks.h"
#include "Gameplay/BvClientGameplayManager.h"

// The gameplay manager the coordinator creates, holds and deletes, as it is;
// the environment reaches it as its BvRaceLinks.
class OvGameplayManager final : public BvClientGameplayManager, public BvRaceLinks {
public:
    // game: the running game; map: the map store raced on. Both outlive it.
    OvGameplayManager(BvGameLinks& game, OvEnvironmentManager& map);

    void PlacePlayerAtCell(int32_t column, int32_t row) override;
    void SpawnLevelEntities(const std::vector<std::pair<float, float>>& enemyPositions, int32_t blockSize) override;
    bool SaveScoreAfterRename(const std::string& oldScorePath, const std::string& newScorePath) override;
    void ReapplySkin() override;
    BvRaceView RaceView() const override;
};
