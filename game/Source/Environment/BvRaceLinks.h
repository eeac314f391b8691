#pragma once

#include "Environment/BvRaceView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What the environment asks of the race, at the environment's floor so that
// the map store and the renderer never include the gameplay manager, which
// implements it. The coordinator hands the environment the one it holds
// whenever it makes or replaces it; without one the environment's hooks do
// nothing and its view of the race keeps BvRaceView's values, which is also
// what each of these does as it stands (tests override the ones they watch).
class BvRaceLinks {
public:
    BvRaceLinks() = default;
    BvRaceLinks(const BvRaceLinks&) = delete;
    BvRaceLinks& operator=(const BvRaceLinks&) = delete;
    virtual ~BvRaceLinks() = default;

    // The live player on the level's Start cell.
    virtual void PlacePlayerAtCell(int32_t /*column*/, int32_t /*row*/) {}
    // A level was read: its enemies at these pixel positions, and the live
    // player one block wide and high.
    virtual void SpawnLevelEntities(const std::vector<std::pair<float, float>>& /*enemyPositions*/,
                                    int32_t /*blockSize*/)
    {
    }
    // After a rename of a level's files (paths relative to the user data
    // folder): true when the race wrote the new score file from the table it
    // holds, which it does only for the table it read from the old one.
    virtual bool SaveScoreAfterRename(const std::string& /*oldScorePath*/, const std::string& /*newScorePath*/)
    {
        return false;
    }
    // A level was loaded: the live player's skin (skin 0 without one) again.
    virtual void ReapplySkin() {}
    // The race's clock and flip, and its live player, for the block renderer.
    virtual BvRaceView RaceView() const { return {}; }
};
