#pragma once

#include "Gameplay/BvResultsLinks.h"

class BvMenuManager;
class BvPartyMenu;
struct BvPartyPlayer;

// The results screens' and the race's calls as the menus answer them: the
// menu manager's screens, its level browser and online menu, its background,
// and the party as its party menu keeps it. Made by whoever makes a results
// screen for a menu manager (the UI container, the menu manager itself).
class BvMenuResultsLinks : public BvResultsLinks {
public:
    explicit BvMenuResultsLinks(BvMenuManager& menus) : m_menus(menus) {}

    void SetScreen(BvScreenId screen) override;
    void ResetBrowserMouse() override;
    void NextLevel() override;
    void SetOnlineView(BvOnlineView view) override;
    void ShowBrowserBestTime(const std::string& caption) override;
    void DrawGround(KeSurface& target, int32_t x, int32_t y, int32_t width, int32_t height) const override;

    BvPartyResultsManager* ShowPartyResults() override;
    bool StartSession(bool replay) override;
    void BuildRandomLevels(bool replay, bool newRound) override;
    std::string PartyPlayerName() const override;
    int32_t PartyPlayerSkin() const override;
    int32_t PartyPlayerIndex() const override;
    bool RoundInProgress() const override;
    std::vector<BvScoreEntry> RoundResults() const override;
    void SetRoundResults(const std::vector<BvScoreEntry>& standings) override;
    int32_t MarathonPosition() const override;
    int64_t AccumulatedTime() const override;
    void AddMarathonLevel(int64_t timeMs) override;
    void NextPlayer() override;

private:
    BvPartyMenu& Party() const;
    // The current player, or an unnamed skin-0 one past the list.
    BvPartyPlayer CurrentPlayer() const;
    BvMenuManager& m_menus;
};
