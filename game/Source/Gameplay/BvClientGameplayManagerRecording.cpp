// The gameplay manager's input recording and ghost: the live player's
// control changes recorded by race time, and the best run replayed.
#include "Gameplay/BvClientGameplayManager.h"

#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvSession.h"
#include "Gameplay/BvInputRecording.h"
#include "Gameplay/Entities/OvPlayer.h"

// Stores only changes against m_recorded, so a control held over many frames adds no further
// events.
void BvClientGameplayManager::RecordInput()
{
    OvPlayer* player = LivePlayer();
    if (player == nullptr || !player->IsAlive()) {
        return;
    }
    const BvControls active = RaceInput().Controls();
    for (const int32_t code : ChangeEvents(active, m_recorded)) {
        RecordInputEvent(code);
    }
    // Merged, so that inputs already set on the player this frame survive.
    player->SetInputs(player->Inputs() | active);
}

void BvClientGameplayManager::RecordInputEvent(int32_t code)
{
    m_runRecording.Record(GetRaceTimeMs(), code);
}

void BvClientGameplayManager::UpdateGhost(float frameTime)
{
    if (m_ghost == nullptr || m_game.Session().gameMode == BvGameModeRandomLevels) {
        return;
    }
    const BvControls pressed = m_playback.Replay(
        m_scoreFile.LoadedRecording(), [this] { return GetRaceTimeMs(); }, m_ghostControls);
    // A control counts this frame if either Replay() returned it or m_ghostControls holds it.
    m_ghost->SetInputs(m_ghostControls | pressed);
    m_ghost->Update(frameTime);
    // Leaves nothing over for the next frame, which sets the ghost's inputs afresh.
    m_ghost->ClearInputs();
}
