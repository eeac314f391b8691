/*
 * Keeps a party's players and turns. The vector's order is the turn order, so a player's index is
 * also their turn. NextPlayer moves through it and closes the round after the last player;
 * OpenRound then returns to the first.
 */
#include "Menus/BvPartyMenu.h"

#include "App/KeAssert.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Menus/BvPartyMapSizeScreen.h"
#include "Menus/BvPartyPlayersScreen.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <utility>

BvPartyMenu::BvPartyMenu(BvGameLinks& game, BvMenuManager* owner, const BvMenuDevices& devices)
    : m_menu(devices.input, devices.audio), m_game(game), m_owner(owner), m_devices(devices)
{
    Init();
}

BvPartyMenu::~BvPartyMenu() = default;

void BvPartyMenu::Reset()
{
    // Without a button list the party's state is still cleared.
    if (KeButtonList* list = m_menu.List()) {
        m_pointer.Reset(*list);
        list->SetActive(false);
    }
    m_players.clear();
    m_marathonLevels.clear();
    m_marathonTours.clear();
    m_marathonPosition = 0;
    m_accumulatedTime = 0;
}

// ---- The players

void BvPartyMenu::SetPlayerEntry(int32_t i, std::string name, int32_t skin)
{
    KE_ASSERT(i >= 0 && i < PlayerCount());
    m_players[static_cast<size_t>(i)] = {std::move(name), skin};
}

void BvPartyMenu::SetOrAddPlayer(std::string name, int32_t skin, int32_t i)
{
    // With two players, index 2 appends and index 3 fails the assertion in SetPlayerEntry.
    if (i == PlayerCount()) {
        m_players.push_back({std::move(name), skin});
    } else {
        SetPlayerEntry(i, std::move(name), skin);
    }
}

bool BvPartyMenu::RemovePlayer(int32_t i)
{
    if (i < 0 || i >= PlayerCount()) {
        return false;
    }
    // Worked out before the erase shortens the list: of three players, removing index 2 gives true
    // and index 1 false.
    const bool last = i == PlayerCount() - 1;
    m_players.erase(m_players.begin() + i);
    return last;
}

// ---- The round

void BvPartyMenu::NextPlayer()
{
    m_marathonPosition = 0;
    // Signed 64-bit values keep an empty party at -1, so the round ends instead of the subtraction
    // wrapping round.
    if (static_cast<int64_t>(m_currentPlayer) < static_cast<int64_t>(PlayerCount()) - 1) {
        ++m_currentPlayer;
        return;
    }
    // The party results already show their own copy of the standings.
    m_roundResults.clear();
    m_roundInProgress = false;
}

void BvPartyMenu::OpenRound(bool newRound)
{
    // This does not mark the round as running; that flag is set separately.
    if (!m_roundInProgress || newRound || m_currentPlayer >= static_cast<uint32_t>(PlayerCount())) {
        m_roundResults.clear();
        m_currentPlayer = 0;
    }
}
