// The party menu's start of a turn and the Marathon's draw of three levels.
#include "App/KeRandom.h"
#include "Core/BvGameLinks.h"
#include "Core/BvPartyMode.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvPartyMapSizeScreen.h"
#include "Menus/BvPartyMenu.h"

#include <algorithm>
#include <cstdio>

namespace {
// A slot of the Marathon gets this many attempts before the draw gives up.
constexpr int32_t kAttemptsPerLevel = 501;

} // namespace

bool BvPartyMenu::StartTurn(BvLevelBrowser& browser, bool replay)
{
    const bool marathon = m_game.Session().partyKind == BvPartyMarathon;
    const bool firstLevel = !marathon || m_marathonPosition == 0;
    if (firstLevel && !BuildRandomLevels(replay, false)) {
        return false;
    }
    if (marathon) {
        const auto position = static_cast<size_t>(m_marathonPosition);
        // A replay of a list never drawn has no level to race.
        if (m_marathonPosition < 0 || position >= m_marathonLevels.size()) {
            return false;
        }
        browser.SetTourIndex(m_marathonTours[position]);
        browser.SelectTour();
        browser.SetLevelIndex(m_marathonLevels[position]);
        browser.RefreshPreviews();
    }
    OvGameplayManager& race = *m_game.Gameplay();
    if (firstLevel) {
        race.ShowPartyTurn();
    } else {
        race.StartRace(true, true);
    }
    return true;
}

bool BvPartyMenu::BuildRandomLevels(bool replay, bool newRound)
{
    const BvPartyMode mode = m_game.Session().partyKind;
    if (mode == BvPartyMarathon) {
        // A new turn begins.
        m_marathonPosition = 0;
        m_accumulatedTime = 0;
        OpenRound(newRound);
        // Later players of the round, and a replay, race the list drawn before.
        if (m_currentPlayer == 0 && !replay && !DrawMarathonLevels()) {
            return false;
        }
    } else if (mode == BvPartyVersus) {
        OpenRound(newRound);
    }
    m_roundInProgress = true;
    return true;
}

// The slots drawn before a failure stay in the lists.
bool BvPartyMenu::DrawMarathonLevels()
{
    m_marathonLevels.clear();
    m_marathonTours.clear();
    m_drawnOutlines.clear();
    for (int32_t slot = 0; slot < kMarathonLevels; ++slot) {
        bool drawn = false;
        for (int32_t attempt = 0; attempt < kAttemptsPerLevel && !drawn; ++attempt) {
            drawn = DrawMarathonLevel();
        }
        if (!drawn) {
            return false;
        }
    }
    return true;
}

// One attempt: a tour, then a level of it, each by the game's one random
// sequence (seeded once at start-up, so rounds begun in the same second still
// differ). Only a level with a Start and a Finish can be drawn: a round on one
// that cannot be finished ends for every player. What the draw needs of a
// level is read from its file, once per draw, and the environment keeps
// showing what it showed; no level number is taken twice, whatever its tour.
bool BvPartyMenu::DrawMarathonLevel()
{
    OvEnvironmentManager& environment = *m_game.Environment();
    const int32_t tours = environment.TourCount();
    if (tours <= 0) {
        return false;
    }
    const int32_t previousTour = environment.CurrentTour();
    const int32_t tour = KeRand() % tours;
    environment.SelectTour(tour);
    const auto levels = static_cast<int32_t>(environment.CurrentTourLevels().size());
    if (levels <= 0) {
        environment.SelectTour(previousTour);
        return false;
    }
    const int32_t level = KeRand() % levels;
    const auto [known, added] = m_drawnOutlines.try_emplace({tour, level});
    if (added) {
        known->second = environment.LevelOutline(tour, level);
    }
    const bool fits = known->second.raceable && SizeAllowed(known->second.blockSize);
    environment.SelectTour(previousTour);
    if (!fits || std::ranges::find(m_marathonLevels, level) != m_marathonLevels.end()) {
        return false;
    }
    std::printf("Random Level added: %i\n", level);
    m_marathonLevels.push_back(level);
    m_marathonTours.push_back(tour);
    return true;
}

// Before the map sizes were first shown only 10 x 10 levels are drawn, as they start.
bool BvPartyMenu::SizeAllowed(int32_t blockSize) const
{
    switch (blockSize) {
    case kBigBlockSize: return m_mapSizeScreen == nullptr || m_mapSizeScreen->IsSizeEnabled(kBigBlockCells);
    case kSmallBlockSize: return m_mapSizeScreen != nullptr && m_mapSizeScreen->IsSizeEnabled(BvTileGrid::Size);
    default: return true;
    }
}
