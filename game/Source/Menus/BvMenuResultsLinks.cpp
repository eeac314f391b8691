/*
 * Answers the results screens and the race by forwarding each call to the menu manager or to an
 * object reached through it. Nothing is cached here: the browser, the background and the party are
 * looked up anew on every call, so a screen the manager has remade is picked up. Calls for the
 * level browser do nothing, or report false, while it doesn't exist.
 */
#include "Menus/BvMenuResultsLinks.h"

#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Gameplay/BvBestTimeText.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuBackground.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvPartyPlayer.h"

#include <memory>

void BvMenuResultsLinks::SetScreen(BvScreenId screen)
{
    m_menus.SetCurrentScreen(screen);
}

void BvMenuResultsLinks::ResetBrowserMouse()
{
    if (m_menus.LevelBrowser() != nullptr) {
        m_menus.LevelBrowser()->ResetMouse();
    }
}

void BvMenuResultsLinks::NextLevel()
{
    if (m_menus.LevelBrowser() != nullptr) {
        m_menus.LevelBrowser()->NextLevel();
    }
}

void BvMenuResultsLinks::SetOnlineView(BvOnlineView view)
{
    m_menus.OnlineLinks().SetView(view);
}

void BvMenuResultsLinks::ShowBrowserBestTime(const std::string& caption)
{
    if (BvLevelBrowser* browser = m_menus.LevelBrowser()) {
        // Built only once a browser is there to take it; the browser then owns the text.
        auto texts = std::make_unique<BvBestTimeText>(BvBestTimeText::Look::Browser);
        texts->Rebuild(caption);
        browser->SetBestTimeText(std::move(texts));
    }
}

void BvMenuResultsLinks::DrawGround(KeSurface& target, int32_t x, int32_t y, int32_t width, int32_t height) const
{
    m_menus.Background().DrawPattern(target, x, y, width, height);
}

BvPartyResultsManager* BvMenuResultsLinks::ShowPartyResults()
{
    // The manager's call has to come first: the standings' slot can be empty until its row makes
    // the object.
    m_menus.ShowPartyResults();
    return m_menus.PartyResults();
}

bool BvMenuResultsLinks::StartSession(bool replay)
{
    return m_menus.LevelBrowser() != nullptr && m_menus.LevelBrowser()->StartSession(replay);
}

// ---- The party's state, kept by the party menu

BvPartyMenu& BvMenuResultsLinks::Party() const
{
    // The manager makes the party menu on first use, so even a plain query from here can create
    // it.
    return m_menus.PartyMenu();
}

BvPartyPlayer BvMenuResultsLinks::CurrentPlayer() const
{
    const BvPartyMenu& party = Party();
    const std::vector<BvPartyPlayer> players = party.Players();
    // With two players, index 2 fails the test and gives a default player, so the name and skin
    // queries never read past the list.
    return party.CurrentPlayer() < players.size() ? players[party.CurrentPlayer()] : BvPartyPlayer{};
}

void BvMenuResultsLinks::BuildRandomLevels(bool replay, bool newRound)
{
    Party().BuildRandomLevels(replay, newRound);
}

std::string BvMenuResultsLinks::PartyPlayerName() const
{
    return CurrentPlayer().name;
}

int32_t BvMenuResultsLinks::PartyPlayerSkin() const
{
    return CurrentPlayer().skin;
}

int32_t BvMenuResultsLinks::PartyPlayerIndex() const
{
    return static_cast<int32_t>(Party().CurrentPlayer());
}

bool BvMenuResultsLinks::RoundInProgress() const
{
    return Party().RoundInProgress();
}

std::vector<BvScoreEntry> BvMenuResultsLinks::RoundResults() const
{
    return Party().RoundResults();
}

void BvMenuResultsLinks::SetRoundResults(const std::vector<BvScoreEntry>& standings)
{
    Party().SetRoundResults(standings);
}

int32_t BvMenuResultsLinks::MarathonPosition() const
{
    return Party().MarathonPosition();
}

int64_t BvMenuResultsLinks::AccumulatedTime() const
{
    return Party().AccumulatedTime();
}

void BvMenuResultsLinks::AddMarathonLevel(int64_t timeMs)
{
    // Time and position advance together: 60000 ms at position 2 plus a level of 15000 ms gives
    // 75000 ms at position 3.
    BvPartyMenu& party = Party();
    party.SetAccumulatedTime(party.AccumulatedTime() + timeMs);
    party.SetMarathonPosition(party.MarathonPosition() + 1);
}

void BvMenuResultsLinks::NextPlayer()
{
    Party().NextPlayer();
}
