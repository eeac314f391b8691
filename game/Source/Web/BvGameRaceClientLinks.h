#pragma once

#include "Web/BvRaceClientLinks.h"

// The running game's answer to the race client's calls: the coordinator's
// gameplay manager, its reset and the application's keyboard.
class BvGameRaceClientLinks : public BvRaceClientLinks {
public:
    int32_t PlayerCount() const override;
    void SetPlayerPosition(int32_t index, int32_t x, int32_t y) override;
    void StartRace(bool intro, bool countdown) override;
    void ResetGame() override;
    const KeInput* Input() const override;
};
