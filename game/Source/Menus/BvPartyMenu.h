#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenPointer.h"
#include "Environment/CoreEnvironmentManager/BvLevelOutline.h"
#include "Gameplay/BvScoreEntry.h"
#include "Menus/BvPartyPlayer.h"
#include "Menus/BvPartyView.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BvGameLinks;
class BvLevelBrowser;
class BvMenuManager;
class BvPartyMapSizeScreen;
class BvPartyPlayersScreen;
class KeButtonStyle;
class KeImage;
class KeText;
class KeTextStyle;

// Several people racing one after another on one machine. BvScreenParty of the
// menus shows the party's player list, its choice between Versus and
// Marathon and, for Marathon, its map sizes; the same object keeps the state
// of the party while it is played (the players, whose turn it is, the round
// and its standings, the Marathon's levels and how far the current player
// has got), which the race, the launcher and the party results read and change.
class BvPartyMenu : public BvMenuScreen {
public:
    // At most this many players take part.
    static constexpr int32_t kMaxPlayers = 9;
    // The picture of each mode is this many pixels square.
    static constexpr int32_t kModePictureSize = 192;

    // On the game it starts the turns in; the owner leads on to the other screens.
    BvPartyMenu(BvGameLinks& game, BvMenuManager* owner, const BvMenuDevices& devices);
    BvPartyMenu(const BvPartyMenu&) = delete;
    BvPartyMenu& operator=(const BvPartyMenu&) = delete;
    ~BvPartyMenu();

    // Texts, pictures, styles and the back button; the player list first.
    void Init();
    // The frame of BvScreenParty over the menu background: the view's screen,
    // made on the first frame, or the mode choice.
    void Run() override;
    void HandleModeInput();
    void RefreshModeTexts();
    // The point inside the picture of that mode, edges included; with
    // requireMouseMode, never while the keys lead.
    bool HitModePicture(float x, float y, int32_t mode, bool requireMouseMode) const;

    // Forgets the players and the Marathon's progress; the view, the chosen
    // mode, the round, its standings and whose turn it is stay.
    void Reset();
    void Open() override { Reset(); }

    // ---- The players, in turn order.
    std::vector<BvPartyPlayer> Players() const { return m_players; }
    int32_t PlayerCount() const { return static_cast<int32_t>(m_players.size()); }
    void SetPlayerEntry(int32_t i, std::string name, int32_t skin);
    // Appends when i is the number of players, else overwrites player i.
    void SetOrAddPlayer(std::string name, int32_t skin, int32_t i);
    // Removes player i; true only when it was the last one, so that an editor
    // on the middle shows the player who moved into the place.
    bool RemovePlayer(int32_t i);

    // ---- The round.
    uint32_t CurrentPlayer() const { return m_currentPlayer; }
    bool RoundInProgress() const { return m_roundInProgress; }
    void SetRoundInProgress(bool running) { m_roundInProgress = running; }
    // The standings: at most ten, fastest first.
    BvScoreTable RoundResults() const { return m_roundResults; }
    void SetRoundResults(BvScoreTable results) { m_roundResults = std::move(results); }
    // Ends the current player's turn; after the last player the round is over
    // and its standings are emptied.
    void NextPlayer();
    // Opens or goes on with a round at the start of a turn; in Marathon it
    // draws the round's levels unless the round is under way or replay keeps
    // the last ones. False only when no Marathon levels could be drawn.
    bool BuildRandomLevels(bool replay, bool newRound);
    // The party's part of the browser's race launch, on the fresh race: the
    // round opened or the level list drawn at a turn's first level, the
    // browser moved to the Marathon level of the position, then the turn's
    // prompt or, for a Marathon's later levels, the countdown. False when no
    // level list could be drawn.
    bool StartTurn(BvLevelBrowser& browser, bool replay);

    // ---- The Marathon: entry k is level MarathonLevels()[k] of tour
    // MarathonTours()[k]; the position is how many of them the current player
    // has finished in this turn, and so the entry raced next.
    const std::vector<int32_t>& MarathonLevels() const { return m_marathonLevels; }
    const std::vector<int32_t>& MarathonTours() const { return m_marathonTours; }
    int32_t MarathonPosition() const { return m_marathonPosition; }
    void SetMarathonPosition(int32_t position) { m_marathonPosition = position; }
    // The current player's race time of this turn so far, in milliseconds.
    int64_t AccumulatedTime() const { return m_accumulatedTime; }
    void SetAccumulatedTime(int64_t ms) { m_accumulatedTime = ms; }

    BvPartyView View() const { return m_view; }
    void SetView(BvPartyView view) { m_view = view; }
    // The mode the mode choice highlights: 0 Versus, 1 Marathon.
    int32_t ChosenMode() const { return m_chosenMode; }
    BvActionMenu& Menu() { return m_menu; }
    BvMenuManager* Owner() const { return m_owner; }
    BvGameLinks& RunningGame() const { return m_game; }
    // None until the first frame.
    BvPartyPlayersScreen* PlayersScreen() const { return m_playersScreen.get(); }
    BvPartyMapSizeScreen* MapSizeScreen() const { return m_mapSizeScreen.get(); }
    const KeText& ModeTitle() const { return *m_modeTitle; }
    const KeText& ModeDescription() const { return *m_modeDescription; }
    bool MouseMode() const { return m_pointer.MouseMode(); }

private:
    // Empties the standings and gives the first player the turn when no round
    // runs, when asked to, or when players left during the round so that the
    // turn would fall past the list.
    void OpenRound(bool newRound);
    bool DrawMarathonLevels();
    bool DrawMarathonLevel();
    bool SizeAllowed(int32_t blockSize) const;
    void DrawModeChoice();
    bool HandleModeKeys(float x, float y);
    void ChooseVersus();
    void SetChosenMode(int32_t mode);

    BvActionMenu m_menu;
    // The maker's; not owned.
    BvGameLinks& m_game;
    BvMenuManager* m_owner;
    BvPartyView m_view = BvPartyView::PlayerList;
    std::unique_ptr<BvPartyPlayersScreen> m_playersScreen;
    std::unique_ptr<BvPartyMapSizeScreen> m_mapSizeScreen;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeText> m_subtitle;
    std::unique_ptr<KeTextStyle> m_buttonTextStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    int32_t m_chosenMode = 0;
    BvScreenPointer m_pointer;
    std::unique_ptr<KeImage> m_versusPicture;
    std::unique_ptr<KeImage> m_marathonPicture;
    float m_versusX = 0.0f;
    float m_versusY = 0.0f;
    float m_marathonX = 0.0f;
    float m_marathonY = 0.0f;
    std::unique_ptr<KeText> m_modeTitle;
    std::unique_ptr<KeText> m_modeDescription;
    std::vector<BvPartyPlayer> m_players;
    uint32_t m_currentPlayer = 0;
    bool m_roundInProgress = false;
    BvScoreTable m_roundResults;
    std::vector<int32_t> m_marathonLevels;
    std::vector<int32_t> m_marathonTours;
    // What the current draw has read of each (tour, level).
    std::map<std::pair<int32_t, int32_t>, BvLevelOutline> m_drawnOutlines;
    int32_t m_marathonPosition = 0;
    int64_t m_accumulatedTime = 0;
    BvMenuDevices m_devices;
};
