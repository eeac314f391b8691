#pragma once

#include "Web/BvRaceClientLinks.h"

class BvGameLinks;
class OvGameplayManager;

// The running game's answer to the race client's calls: the gameplay manager
// (none before there is one), the coordinator's reset and the application's
// keyboard. The top hands the client it holds a new one whenever the race is
// made or replaced.
class BvGameRaceClientLinks : public BvRaceClientLinks {
public:
    BvGameRaceClientLinks(OvGameplayManager* gameplay, BvGameLinks& game, const KeInput* input)
        : m_gameplay(gameplay), m_game(game), m_input(input)
    {
    }

    int32_t PlayerCount() const override;
    void SetPlayerPosition(int32_t index, int32_t x, int32_t y) override;
    void StartRace(bool intro, bool countdown) override;
    void ResetGame() override;
    const KeInput* Input() const override { return m_input; }

private:
    // The coordinator's and the application's; not owned.
    OvGameplayManager* m_gameplay;
    BvGameLinks& m_game;
    const KeInput* m_input;
};
