/*
 * Passes the results screens' calls on to the menu manager and the level browser, party menu and
 * online menu reached through it. The party's state stays in the party menu, and the party calls
 * read or change it there through Party(). Without a menu manager, calls that need one do nothing
 * or return null, false, zero or an empty value.
 */
#include "Gameplay/BvResultsLinks.h"

#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvPartyPlayer.h"
#include "Online/BvOnlineMenu.h"

void BvResultsLinks::SetScreen(BvScreenId screen)
{
    if (m_menus != nullptr) {
        m_menus->SetCurrentScreen(screen);
    }
}

void BvResultsLinks::ResetBrowserMouse()
{
    if (m_menus != nullptr && m_menus->LevelBrowser() != nullptr) {
        m_menus->LevelBrowser()->ResetMouse();
    }
}

void BvResultsLinks::NextLevel()
{
    if (m_menus != nullptr && m_menus->LevelBrowser() != nullptr) {
        m_menus->LevelBrowser()->NextLevel();
    }
}

// Asks the class, not an instance, so this needs no menu manager.
bool BvResultsLinks::IsSharedMode() const
{
    return BvLevelBrowser::IsSharedMode();
}

// The screen is made on first use, so it has to be shown before its pointer is fetched.
BvPartyResultsManager* BvResultsLinks::ShowPartyResults()
{
    if (m_menus == nullptr) {
        return nullptr;
    }
    m_menus->ShowPartyResults();
    return m_menus->PartyResults();
}

bool BvResultsLinks::StartSession(bool replay)
{
    return m_menus != nullptr && m_menus->LevelBrowser() != nullptr && m_menus->LevelBrowser()->StartSession(replay);
}

// ---- The party's state, kept by the party menu

BvPartyMenu* BvResultsLinks::Party() const
{
    return m_menus != nullptr ? &m_menus->PartyMenu() : nullptr;
}

// Returns a copy, and a default player once the index has run past the list: with two players,
// index 2 gives the default.
BvPartyPlayer BvResultsLinks::CurrentPlayer() const
{
    const BvPartyMenu* party = Party();
    if (party == nullptr) {
        return {};
    }
    const std::vector<BvPartyPlayer> players = party->Players();
    return party->CurrentPlayer() < players.size() ? players[party->CurrentPlayer()] : BvPartyPlayer{};
}

void BvResultsLinks::BuildRandomLevels(bool replay, bool newRound)
{
    if (BvPartyMenu* party = Party()) {
        party->BuildRandomLevels(replay, newRound);
    }
}

std::string BvResultsLinks::PartyPlayerName() const
{
    return CurrentPlayer().name;
}

int32_t BvResultsLinks::PartyPlayerSkin() const
{
    return CurrentPlayer().skin;
}

// The index is passed on without a range check, so past the list it still counts on while name and
// skin come from a default player.
int32_t BvResultsLinks::PartyPlayerIndex() const
{
    const BvPartyMenu* party = Party();
    return party != nullptr ? static_cast<int32_t>(party->CurrentPlayer()) : 0;
}

bool BvResultsLinks::RoundInProgress() const
{
    const BvPartyMenu* party = Party();
    return party != nullptr && party->RoundInProgress();
}

std::vector<BvScoreEntry> BvResultsLinks::RoundResults() const
{
    const BvPartyMenu* party = Party();
    return party != nullptr ? party->RoundResults() : std::vector<BvScoreEntry>{};
}

void BvResultsLinks::SetRoundResults(const std::vector<BvScoreEntry>& standings)
{
    if (BvPartyMenu* party = Party()) {
        party->SetRoundResults(standings);
    }
}

int32_t BvResultsLinks::MarathonPosition() const
{
    const BvPartyMenu* party = Party();
    return party != nullptr ? party->MarathonPosition() : 0;
}

int64_t BvResultsLinks::AccumulatedTime() const
{
    const BvPartyMenu* party = Party();
    return party != nullptr ? party->AccumulatedTime() : 0;
}

// Time and position move together: 40000 ms after 2 levels plus a level of 15000 ms gives 55000 ms
// after 3.
void BvResultsLinks::AddMarathonLevel(int64_t timeMs)
{
    if (BvPartyMenu* party = Party()) {
        party->SetAccumulatedTime(party->AccumulatedTime() + timeMs);
        party->SetMarathonPosition(party->MarathonPosition() + 1);
    }
}

void BvResultsLinks::NextPlayer()
{
    if (BvPartyMenu* party = Party()) {
        party->NextPlayer();
    }
}

void BvResultsLinks::SetOnlineView(BvOnlineView view)
{
    // The online menu can be absent even when there is a menu manager.
    if (m_menus != nullptr && m_menus->OnlineMenu() != nullptr) {
        m_menus->OnlineMenu()->SetView(view);
    }
}
