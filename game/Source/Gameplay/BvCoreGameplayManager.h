#pragma once

#include "Environment/CoreEnvironmentManager/BvTileGrid.h"
#include "Gameplay/BvInputRecording.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BvGameLinks;
class KeAudioManager;
class OvEnemy;
class OvEnvironmentManager;
class OvPlayer;

// The data of one attempt at one level: the actors, the race clock with its
// countdown and pause, the race flags, and the per-frame race step. The
// coordinator holds one and replaces it for every attempt. Its maker hands it
// what it calls: the running game (the player's run, the options, the front
// end's screens) and the map store the race is run on.
class BvCoreGameplayManager {
public:
    // Hears every actor sound (name and screen position) in place of the audio manager.
    using SoundListener = std::function<void(const char* name, float x, float y)>;

    // Both outlive the manager.
    BvCoreGameplayManager(BvGameLinks& game, OvEnvironmentManager& map);
    BvCoreGameplayManager(const BvCoreGameplayManager&) = delete;
    BvCoreGameplayManager& operator=(const BvCoreGameplayManager&) = delete;
    virtual ~BvCoreGameplayManager();

    // Puts the first player at (block size x column, block size x row).
    virtual void PlacePlayerAtCell(int32_t column, int32_t row);
    virtual void ToggleFlipScreen();
    // Writes nothing here: false.
    virtual bool SaveScore(const BvInputRecording& recording, bool saveRecording, bool freshFile, std::string name,
                           bool insert);
    // The recording of the run being raced; none here.
    virtual const BvInputRecording& GetRecording() const;
    // A death, the finish or the exit prompt: the final time is taken, once
    // per attempt. The actors stop the race through the manager that steps
    // them, whose race screen also switches the music back.
    virtual void StopRace();

    // Index 0 or 1; any other index (a datagram's) is ignored.
    void SetPlayerPosition(int32_t index, int32_t x, int32_t y);
    std::vector<OvEnemy*> GetEnemies() const { return m_enemies; }
    // The list itself, for the actors' steps, which allocate nothing.
    const std::vector<OvEnemy*>& Enemies() const { return m_enemies; }
    const std::vector<OvPlayer*>& Players() const { return m_players; }
    // The user's player; none before the race was reset.
    OvPlayer* LivePlayer() const { return m_players.empty() ? nullptr : m_players.front(); }
    // The map store the race is run on, which its actors move in.
    OvEnvironmentManager& Map() const { return m_map; }

    // Also keeps the level as it stands now for the actors that only replay.
    void StartCountdown();
    void StartRaceClock();
    void PauseRace();
    // The exit prompt closed: the clocks go on from now, with what ran before the pause carried.
    void ResumeRace();
    // Running, paused or finished; plus the carried time in the random-levels mode.
    int64_t GetRaceTimeMs() const;
    void RecordFinalTime();
    // The per-frame race step: countdown, then every cow, then the user's
    // player, each moved by the frame's time in seconds.
    void UpdateRace(float frameTime);
    // Clock and flags cleared, the players made and placed, the cows spawned;
    // once per manager, a second call changes nothing.
    void ResetRace();
    void SpawnEnemies(const std::vector<std::pair<float, float>>& positions);
    void DeleteEntities();

    // Every clock reading of the race. The race screen may hold one reading
    // for a whole frame; otherwise it is the engine's millisecond clock.
    uint64_t Now() const;
    void HoldClock(uint64_t now) { m_heldClock = now; }
    void ReleaseClock() { m_heldClock.reset(); }

    // Actor sounds, at (x / screen width, y / screen height, 0): through the
    // listener when one is set, else the audio manager (the application's
    // unless another is set).
    void PlayActorSound(const char* name, float x, float y) const;
    KeAudioManager* Audio() const { return m_audio; }
    void SetAudio(KeAudioManager* audio) { m_audio = audio; }
    void SetSoundListener(SoundListener listener) { m_soundListener = std::move(listener); }
    bool HasSoundListener() const { return static_cast<bool>(m_soundListener); }

    int64_t CountdownElapsed() const { return m_countdownElapsed; }
    int64_t FinalTime() const { return m_finalTime; }
    bool CountdownRunning() const { return m_countdownRunning; }
    bool RaceRunning() const { return m_raceRunning; }
    bool RestartRequested() const { return m_restartRequested; }
    void SetRestartRequested(bool requested) { m_restartRequested = requested; }
    bool IsPaused() const { return m_paused; }
    bool PromptShowing() const { return m_promptShowing; }
    bool IsFinished() const { return m_finished; }
    void SetFinished(bool finished) { m_finished = finished; }
    // The level as the countdown found it, none before: the actors that only
    // replay (the ghost) read their cells from it, so that what the live
    // player takes on the way does not change their path.
    const BvTileGrid* LevelAtCountdown() const { return m_levelAtCountdown ? &*m_levelAtCountdown : nullptr; }
    // The final time was taken: the race time stands from now on.
    bool RaceStopped() const { return m_raceStopped; }

protected:
    // Takes the final time once per attempt; false when it was already taken.
    bool StopClockOnce();
    // The level named TUTORIAL counts down 5 s, every other level 2 s.
    bool IsTutorial() const;
    int64_t CountdownMs() const;
    // The countdown's time at now: what it ran before the last pause, and
    // since it last started unless paused.
    int64_t CountdownElapsedAt(uint64_t now) const;

    // The maker's; not owned.
    BvGameLinks& m_game;
    OvEnvironmentManager& m_map;
    // Owned and freed by hand (DeleteEntities): plain pointer lists, which the
    // actors' collision code walks (Enemies) and GetEnemies hands out copied.
    std::vector<OvPlayer*> m_players;
    std::vector<OvEnemy*> m_enemies;
    uint64_t m_countdownStart = 0;
    int64_t m_countdownCarried = 0;
    int64_t m_countdownElapsed = 0;
    uint64_t m_raceStart = 0;
    int64_t m_finalTime = 0;
    int64_t m_raceCarried = 0;
    bool m_countdownRunning = false;
    bool m_raceRunning = false;
    bool m_restartRequested = false;
    bool m_paused = false;
    bool m_promptShowing = false;
    bool m_finished = false;
    bool m_controlHeld = true;

private:
    // Race times before the race started and the carried time of the random-levels mode.
    bool CarriesTime() const;
    int64_t CarriedTime() const;
    int64_t RunningRaceTime() const;
    bool CountdownEnds(int64_t elapsed) const;

    bool m_raceReset = false;
    bool m_raceStopped = false;
    std::optional<uint64_t> m_heldClock;
    std::optional<BvTileGrid> m_levelAtCountdown;
    KeAudioManager* m_audio = nullptr;
    SoundListener m_soundListener;
};
