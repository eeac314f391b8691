#pragma once

#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Gameplay/BvScoreEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class BvMenuManager;
class BvPartyMenu;
struct BvPartyPlayer;
class BvPartyResultsManager;

// The results screens' and the race's party calls into the front end, one
// line each, so that tests put a recording holder in their place. Without a
// menu manager (before the front end is made) each does nothing.
class BvResultsLinks {
public:
    explicit BvResultsLinks(BvMenuManager* menus) : m_menus(menus) {}
    BvResultsLinks(const BvResultsLinks&) = delete;
    BvResultsLinks& operator=(const BvResultsLinks&) = delete;
    virtual ~BvResultsLinks() = default;

    virtual void SetScreen(BvScreenId screen);
    // The level browser forgets its mouse, and steps to its next level.
    virtual void ResetBrowserMouse();
    virtual void NextLevel();
    // The browser was showing the online menu's shared levels.
    virtual bool IsSharedMode() const;
    // The online menu's view.
    virtual void SetOnlineView(BvOnlineView view);

    // ---- The party. The standings screen, made on first use, its title
    // refreshed; none without a menu manager.
    virtual BvPartyResultsManager* ShowPartyResults();
    // The race of the current game mode (the party's next turn, or with
    // replay the round again); false when no level could be chosen.
    virtual bool StartSession(bool replay);
    // Opens the next round (or with newRound a new one from the first
    // player) and, in Marathon, draws its levels.
    virtual void BuildRandomLevels(bool replay, bool newRound);
    // The party player whose turn it is; none past the list.
    virtual std::string PartyPlayerName() const;
    virtual int32_t PartyPlayerSkin() const;
    virtual int32_t PartyPlayerIndex() const;
    // More players are still to race in this round.
    virtual bool RoundInProgress() const;
    virtual std::vector<BvScoreEntry> RoundResults() const;
    virtual void SetRoundResults(const std::vector<BvScoreEntry>& standings);
    // Marathon: the levels the current player finished in this turn and
    // their times added up; a finished level adds its time to both.
    virtual int32_t MarathonPosition() const;
    virtual int64_t AccumulatedTime() const;
    virtual void AddMarathonLevel(int64_t timeMs);
    // The turn is over: the next player, or after the last the round ends.
    virtual void NextPlayer();

private:
    BvPartyMenu* Party() const;
    // The current player, or an unnamed skin-0 one past the list.
    BvPartyPlayer CurrentPlayer() const;
    BvMenuManager* m_menus;
};
