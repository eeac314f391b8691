#pragma once

#include "Core/BvActionMenu.h"
#include "Gameplay/BvResultsManager.h"

#include <memory>

// A party round's standings (BvScreenPartyResults): the base's table holds one
// entry per player who has finished his turn, fastest first. A row of two
// buttons leads out of the party (after asking) and to the next player's
// turn, or once the round is over to the next round.
class BvPartyResultsManager : public BvResultsManager {
public:
    static constexpr const char* kLeaveDialog = "MENU";

    BvPartyResultsManager(BvGameLinks& game, std::unique_ptr<BvResultsLinks> links, const BvMenuDevices& devices);
    BvPartyResultsManager(const BvPartyResultsManager&) = delete;
    BvPartyResultsManager& operator=(const BvPartyResultsManager&) = delete;
    ~BvPartyResultsManager() override;

    // The button row and the subtitle for the round as the party holds it
    // now: read at the end of each turn, never in between.
    void RebuildStandings();
    // Draw and input, once a frame while the menu manager shows BvScreenPartyResults.
    void Run() override;

    BvActionMenu& Menu() const { return *m_menu; }

private:
    void Init();
    void HandleInput();
    // The popup's frame; true while it is open, when nothing else may act.
    bool RunPopup();
    void LeaveParty();
    void StartTurn(bool replay);
    bool Marathon() const;

    std::unique_ptr<BvActionMenu> m_menu;
};
