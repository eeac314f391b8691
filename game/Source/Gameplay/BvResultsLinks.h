#pragma once

#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Gameplay/BvScoreEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class BvPartyResultsManager;
class KeSurface;

// The results screens' and the race's calls into the front end, one line
// each: the screens sit a floor below the menus they lead to, so the menus
// implement these and hand them to the screens they make, and tests put a
// recording holder in their place. As it stands, each does what it does
// without a front end: nothing.
class BvResultsLinks {
public:
    BvResultsLinks() = default;
    BvResultsLinks(const BvResultsLinks&) = delete;
    BvResultsLinks& operator=(const BvResultsLinks&) = delete;
    virtual ~BvResultsLinks() = default;

    virtual void SetScreen(BvScreenId /*screen*/) {}
    // The level browser forgets its mouse, and steps to its next level.
    virtual void ResetBrowserMouse() {}
    virtual void NextLevel() {}
    // The online menu's view.
    virtual void SetOnlineView(BvOnlineView /*view*/) {}
    // The level browser's line of the loaded level's best time.
    virtual void ShowBrowserBestTime(const std::string& /*caption*/) {}
    // The menus' plain ground over one rectangle of the target, hiding the
    // blocks that fell or piled there.
    virtual void DrawGround(KeSurface& /*target*/, int32_t /*x*/, int32_t /*y*/, int32_t /*width*/,
                            int32_t /*height*/) const
    {
    }

    // ---- The party. The standings screen, made on first use, its title
    // refreshed; none without a front end.
    virtual BvPartyResultsManager* ShowPartyResults() { return nullptr; }
    // The race of the current game mode (the party's next turn, or with
    // replay the round again); false when no level could be chosen.
    virtual bool StartSession(bool /*replay*/) { return false; }
    // Opens the next round (or with newRound a new one from the first
    // player) and, in Marathon, draws its levels.
    virtual void BuildRandomLevels(bool /*replay*/, bool /*newRound*/) {}
    // The party player whose turn it is; none past the list.
    virtual std::string PartyPlayerName() const { return {}; }
    virtual int32_t PartyPlayerSkin() const { return 0; }
    virtual int32_t PartyPlayerIndex() const { return 0; }
    // More players are still to race in this round.
    virtual bool RoundInProgress() const { return false; }
    virtual std::vector<BvScoreEntry> RoundResults() const { return {}; }
    virtual void SetRoundResults(const std::vector<BvScoreEntry>& /*standings*/) {}
    // Marathon: the levels the current player finished in this turn and
    // their times added up; a finished level adds its time to both.
    virtual int32_t MarathonPosition() const { return 0; }
    virtual int64_t AccumulatedTime() const { return 0; }
    virtual void AddMarathonLevel(int64_t /*timeMs*/) {}
    // The turn is over: the next player, or after the last the round ends.
    virtual void NextPlayer() {}
};
