#pragma once

#include "Core/BvOnlineView.h"
#include "Core/BvScreenId.h"
#include "Menus/BvMenuResultsLinks.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace racetest {

// The results screens' front end, recorded: the screens asked for, the
// online menu's views, the browser's mouse resets and level steps, the
// launches; and a party of its own (players, whose turn, the round and its
// standings, the Marathon's progress) that the party calls read and change
// as the party menu does. The standings screen, the browser's best time and
// the ground behind the texts are the menu manager's own.
class RecordingLinks : public BvMenuResultsLinks {
public:
    struct Player {
        std::string name;
        int32_t skin = 0;
    };

    struct Log {
        std::vector<BvScreenId> screens;
        std::vector<BvOnlineView> onlineViews;
        int32_t mouseResets = 0;
        int32_t nextLevels = 0;
        // The replay flag of each launch, and the (replay, newRound) of each round opened.
        std::vector<bool> sessions;
        std::vector<std::pair<bool, bool>> roundsOpened;
        // The party.
        std::vector<Player> players;
        int32_t current = 0;
        bool roundInProgress = true;
        std::vector<BvScoreEntry> standings;
        int32_t marathonPosition = 0;
        int64_t accumulated = 0;
    };

    RecordingLinks(Log& log, BvMenuManager& menus) : BvMenuResultsLinks(menus), m_log(log) {}

    void SetScreen(BvScreenId screen) override { m_log.screens.push_back(screen); }
    void ResetBrowserMouse() override { ++m_log.mouseResets; }
    void NextLevel() override { ++m_log.nextLevels; }
    void SetOnlineView(BvOnlineView view) override { m_log.onlineViews.push_back(view); }

    bool StartSession(bool replay) override
    {
        m_log.sessions.push_back(replay);
        return true;
    }
    void BuildRandomLevels(bool replay, bool newRound) override { m_log.roundsOpened.emplace_back(replay, newRound); }
    std::string PartyPlayerName() const override { return Current().name; }
    int32_t PartyPlayerSkin() const override { return Current().skin; }
    int32_t PartyPlayerIndex() const override { return m_log.current; }
    bool RoundInProgress() const override { return m_log.roundInProgress; }
    std::vector<BvScoreEntry> RoundResults() const override { return m_log.standings; }
    void SetRoundResults(const std::vector<BvScoreEntry>& standings) override { m_log.standings = standings; }
    int32_t MarathonPosition() const override { return m_log.marathonPosition; }
    int64_t AccumulatedTime() const override { return m_log.accumulated; }
    void AddMarathonLevel(int64_t timeMs) override
    {
        m_log.accumulated += timeMs;
        ++m_log.marathonPosition;
    }
    // As the party menu: the next player, or after the last the round is over and its standings go.
    void NextPlayer() override
    {
        m_log.marathonPosition = 0;
        if (static_cast<size_t>(m_log.current) + 1 < m_log.players.size()) {
            ++m_log.current;
            return;
        }
        m_log.standings.clear();
        m_log.roundInProgress = false;
    }

private:
    Player Current() const
    {
        const auto index = static_cast<size_t>(m_log.current);
        return index < m_log.players.size() ? m_log.players[index] : Player{};
    }

    Log& m_log;
};

} // namespace racetest
