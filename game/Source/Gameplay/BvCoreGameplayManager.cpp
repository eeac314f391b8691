/*
 * Runs the race itself: it owns the players and enemies, keeps the countdown and race clocks and
 * moves the actors. ResetRace() creates the actors and clears the clocks, StartCountdown() begins
 * the wait, and UpdateRace() ends it and steps the enemies, then the live player. Elapsed time is
 * the span since a start stamp plus a carried part, which PauseRace() adds to and ResumeRace()
 * continues from with a new stamp. Once the clock is stopped, the stored final time stands; in
 * random levels the session carries it onward.
 */
#include "Gameplay/BvCoreGameplayManager.h"

#include "App/KeUtilities.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvScreenSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"

namespace {
constexpr float kRunSpeed = 300.0f;
constexpr int64_t kCountdownMs = 2000;
constexpr int64_t kTutorialCountdownMs = 5000;
} // namespace

BvCoreGameplayManager::BvCoreGameplayManager(BvGameLinks& game, OvEnvironmentManager& map) : m_game(game), m_map(map)
{
    // May be null, which PlayActorSound() checks for.
    m_audio = m_game.Devices().audio;
}

BvCoreGameplayManager::~BvCoreGameplayManager()
{
    // The actors are held as raw pointers, so they must be deleted here.
    DeleteEntities();
}

// ---- The virtual operations

void BvCoreGameplayManager::PlacePlayerAtCell(int32_t column, int32_t row)
{
    // Turns cells into pixels: with blocks of 32, column 3 lies at x = 96.
    const auto blockSize = static_cast<float>(m_map.BlockSize());
    if (OvPlayer* player = LivePlayer()) {
        player->SetPosition(blockSize * static_cast<float>(column), blockSize * static_cast<float>(row));
    }
}

void BvCoreGameplayManager::ToggleFlipScreen() {}

// The name goes by value: the override keeps it.
bool BvCoreGameplayManager::SaveScore(const BvInputRecording& /*recording*/, bool /*saveRecording*/, bool /*freshFile*/,
                                      std::string /*name*/, // NOLINT(performance-unnecessary-value-param)
                                      bool /*insert*/)
{
    // Nothing is saved at this level, so the answer is false.
    return false;
}

const BvInputRecording& BvCoreGameplayManager::GetRecording() const
{
    // Static, so that the returned reference stays valid after the call.
    static const BvInputRecording s_none;
    return s_none;
}

// ---- Actors

void BvCoreGameplayManager::SetPlayerPosition(int32_t index, int32_t x, int32_t y)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= m_players.size()) {
        return;
    }
    m_players[static_cast<size_t>(index)]->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

// Replaces the whole herd. The positions are passed on as they are, without the scaling by block
// size that PlacePlayerAtCell() does.
void BvCoreGameplayManager::SpawnEnemies(const std::vector<std::pair<float, float>>& positions)
{
    for (OvEnemy* cow : m_enemies) {
        delete cow;
    }
    m_enemies.clear();
    const auto blockSize = static_cast<float>(m_map.BlockSize());
    for (const auto& [x, y] : positions) {
        m_enemies.push_back(new OvEnemy(*this, m_map, x, y, kRunSpeed, blockSize, blockSize));
    }
}

void BvCoreGameplayManager::DeleteEntities()
{
    for (OvPlayer* player : m_players) {
        delete player;
    }
    // Emptied after the deletes, so a second call finds no dangling pointers to delete again.
    m_players.clear();
    for (OvEnemy* cow : m_enemies) {
        delete cow;
    }
    m_enemies.clear();
}

void BvCoreGameplayManager::ResetRace()
{
    // It appends the players: a second reset would leave a stale first player.
    if (m_raceReset) {
        return;
    }
    m_raceReset = true;
    m_countdownRunning = false;
    m_raceRunning = false;
    m_paused = false;
    m_promptShowing = false;
    m_raceStart = 0;
    m_countdownStart = 0;
    m_finalTime = 0;
    m_raceCarried = 0;
    m_countdownCarried = 0;
    m_players.push_back(new OvPlayer(*this, m_map, true, 0.0f, 0.0f, kRunSpeed));
    m_players.push_back(new OvPlayer(*this, m_map, false, 0.0f, 0.0f, kRunSpeed));
    // Needs the players created just above, since it looks up the live one and does nothing
    // without it.
    PlacePlayerAtCell(static_cast<int32_t>(m_map.StartX()), static_cast<int32_t>(m_map.StartY()));
    SpawnEnemies(m_map.EnemySpawnPositions());
}

// ---- The clock

uint64_t BvCoreGameplayManager::Now() const
{
    // A held clock replaces the real one for every time taken here, so race and countdown stand
    // still together.
    return m_heldClock ? *m_heldClock : GetMilliseconds();
}

bool BvCoreGameplayManager::CarriesTime() const
{
    return m_game.Session().gameMode == BvGameModeRandomLevels;
}

int64_t BvCoreGameplayManager::CarriedTime() const
{
    return CarriesTime() ? m_game.Session().carriedRaceTime : 0;
}

void BvCoreGameplayManager::StartCountdown()
{
    m_promptShowing = false;
    m_countdownRunning = true;
    m_countdownStart = Now();
    m_countdownElapsed = static_cast<int64_t>(m_countdownStart);
    // Keeps a copy of the grid as it stands when the countdown starts, replacing any earlier copy.
    BvTileGrid& level = m_levelAtCountdown.emplace();
    for (int32_t x = 0; x < BvTileGrid::Size; ++x) {
        for (int32_t y = 0; y < BvTileGrid::Size; ++y) {
            level.Set(x, y, m_map.GetCell(x, y));
        }
    }
}

void BvCoreGameplayManager::StartRaceClock()
{
    // Dates the start back by the carried time: at 50000 with 12000 carried, the start is 38000
    // and the clock reads 12000 at once.
    m_raceStart = Now() - static_cast<uint64_t>(CarriedTime());
}

void BvCoreGameplayManager::PauseRace()
{
    const uint64_t now = Now();
    // Banks the span since each running clock's stamp. A second pause without a resume between
    // would add the same span again. The backdated race start brings the session's carried time
    // into m_raceCarried at the first pause.
    m_countdownCarried += m_countdownRunning ? static_cast<int64_t>(now - m_countdownStart) : 0;
    m_raceCarried += m_raceRunning ? static_cast<int64_t>(now - m_raceStart) : 0;
    m_paused = true;
}

void BvCoreGameplayManager::ResumeRace()
{
    const uint64_t now = Now();
    // New stamps keep the pause itself out of both clocks. CarriedTime() is not subtracted again,
    // as m_raceCarried already contains it.
    m_countdownStart = now;
    m_raceStart = now;
    m_paused = false;
}

// Cases 1 and 2: the player still races, or has not started yet.
int64_t BvCoreGameplayManager::RunningRaceTime() const
{
    if (!m_raceRunning) {
        return CarriedTime();
    }
    if (m_paused) {
        return m_raceCarried;
    }
    return m_raceCarried + static_cast<int64_t>(Now() - m_raceStart);
}

int64_t BvCoreGameplayManager::GetRaceTimeMs() const
{
    const OvPlayer* player = LivePlayer();
    // Once stopped (finish, death or exit) the time stands.
    if (m_raceStopped || (player != nullptr && !player->IsAlive())) {
        // Death freezes the time as well, so RecordFinalTime() must have run by then for this
        // value to be the time of that run.
        return m_finalTime;
    }
    return RunningRaceTime();
}

void BvCoreGameplayManager::RecordFinalTime()
{
    // Taken from the running clock, because GetRaceTimeMs() would hand back the old m_finalTime
    // for a dead player.
    m_finalTime = RunningRaceTime();
    if (CarriesTime()) {
        m_game.Session().carriedRaceTime = m_finalTime;
    }
}

void BvCoreGameplayManager::StopRace()
{
    StopClockOnce();
}

bool BvCoreGameplayManager::StopClockOnce()
{
    // The first stop wins: later calls leave the final time alone and return false, so a caller
    // can tell whether it was the one that stopped the clock.
    if (m_raceStopped) {
        return false;
    }
    RecordFinalTime();
    m_raceStopped = true;
    return true;
}

// ---- The race step

bool BvCoreGameplayManager::IsTutorial() const
{
    return m_map.GetLevelName() == "TUTORIAL";
}

int64_t BvCoreGameplayManager::CountdownMs() const
{
    return IsTutorial() ? kTutorialCountdownMs : kCountdownMs;
}

int64_t BvCoreGameplayManager::CountdownElapsedAt(uint64_t now) const
{
    // While paused, the carried part already includes the span up to the pause.
    return m_countdownCarried + (m_paused ? 0 : static_cast<int64_t>(now - m_countdownStart));
}

bool BvCoreGameplayManager::CountdownEnds(int64_t elapsed) const
{
    if (m_paused || !m_countdownRunning) {
        return false;
    }
    const OvPlayer* player = LivePlayer();
    // A control held since the previous step does not count; it must be released and pressed again
    // to cut the countdown short.
    const bool freshPress = player != nullptr && player->AnyInput() && !m_controlHeld;
    return elapsed > CountdownMs() || freshPress;
}

void BvCoreGameplayManager::UpdateRace(float frameTime)
{
    // One reading serves both the elapsed time and the race start, so the two cannot differ by a
    // tick.
    const uint64_t now = Now();
    const int64_t elapsed = CountdownElapsedAt(now);
    if (CountdownEnds(elapsed)) {
        m_raceStart = now - static_cast<uint64_t>(CarriedTime());
        m_countdownRunning = false;
        m_raceRunning = true;
    }
    OvPlayer* player = LivePlayer();
    // Must follow CountdownEnds(), which needs the previous step's value, and precede
    // ClearInputs(), which empties the inputs it reads.
    m_controlHeld = player != nullptr && player->AnyInput();
    m_countdownElapsed = elapsed;
    for (OvEnemy* cow : m_enemies) {
        cow->Update(frameTime);
    }
    if (player != nullptr) {
        player->Update(frameTime);
        player->ClearInputs();
    }
}

// ---- Sounds

void BvCoreGameplayManager::PlayActorSound(const char* name, float x, float y) const
{
    // Sounds are placed by fractions of the screen: the middle gives 0.5 on both axes.
    const float fx = x / static_cast<float>(ScreenWidth);
    const float fy = y / static_cast<float>(ScreenHeight);
    // A listener takes the sound instead of the audio device, not in addition to it.
    if (m_soundListener) {
        m_soundListener(name, fx, fy);
    } else if (m_audio != nullptr) {
        m_audio->PlayAt(name, fx, fy, 0.0f);
    }
}
