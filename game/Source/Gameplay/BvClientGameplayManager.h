#pragma once

#include "Gameplay/BvCoreGameplayManager.h"
#include "Gameplay/BvInputRecording.h"
#include "Gameplay/BvScoreEntry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BvInputActions;
class KeImage;
class KeText;
class OvPlayer;

// The gameplay manager with the race screen's state: the score table and its
// texts, the ghost and the recordings, the badges, the music tempo and the
// input actions of the race. Its constructor loads the race's resources, its
// destructor releases them.
class BvClientGameplayManager : public BvCoreGameplayManager {
public:
    BvClientGameplayManager();
    ~BvClientGameplayManager() override;

    void PlacePlayerAtCell(int32_t column, int32_t row) override;
    void ToggleFlipScreen() override;
    void SaveScore(BvInputRecording& recording, bool saveRecording, bool freshFile, std::string name,
                   bool insert) override;
    // The run recording itself.
    BvInputRecording GetRecording() override;
    BvInputRecording& RunRecording() { return m_runRecording; }

    // Takes the final time and, with the menu music on outside the
    // random-levels mode, switches back to it, looping. Once per attempt:
    // later calls (a second cow, the exit prompt after a death) change nothing.
    void StopRace();

    void SetBestTime(std::string text) { m_bestTimeText = std::move(text); }
    std::string BestTime() const { return m_bestTimeText; }
    std::vector<BvScoreEntry> GetScoreTable() const { return m_scoreTable; }
    // Table, best run and its stored line at once (a level pasted with its scores).
    void SetScoreData(std::vector<BvScoreEntry> table, BvInputRecording recording, std::string recordingLine);
    std::string GetRecordingLine() const { return m_storedRecordingLine; }
    const BvInputRecording& LoadedRecording() const { return m_loadedRecording; }

    OvPlayer* Ghost() const { return m_ghost; }
    bool FlipScreen() const { return m_flipScreen; }
    bool StartedFromEditor() const { return m_startedFromEditor; }
    void SetStartedFromEditor(bool fromEditor) { m_startedFromEditor = fromEditor; }
    int32_t LastRank() const { return m_lastRank; }
    float Fade() const { return m_fade; }
    float Tempo() const { return m_tempo; }
    uint64_t HurryPauseTime() const { return m_hurryPauseTime; }

    // The race's own input actions, on the application's input; tests give theirs.
    BvInputActions& InputActions() const { return *m_inputActions; }
    void SetInputActions(std::unique_ptr<BvInputActions> actions);

protected:
    void LoadResources();
    void ReleaseResources();

    std::string m_bestTimeText;
    std::vector<BvScoreEntry> m_scoreTable;
    int32_t m_lastRank = 0;
    KeText* m_bestTimeTextObject = nullptr;
    KeText* m_bestTimeShadow = nullptr;
    KeText* m_centreText = nullptr;
    KeText* m_centreShadow = nullptr;
    // Gold, silver, bronze and tenth place, in seconds; 0 without such an entry.
    std::array<float, 4> m_badgeThresholds{};
    std::array<KeImage*, 4> m_badgeImages{};
    float m_fade = 0.0f;
    float m_tempo = 1.0f;
    std::unique_ptr<BvInputActions> m_inputActions;
    bool m_flipScreen = false;
    bool m_resumeAfterPopup = false;
    uint64_t m_hurryPauseTime = 0;
    bool m_startedFromEditor = false;
    OvPlayer* m_ghost = nullptr;
    BvInputRecording m_runRecording;
    bool m_recordedJump = false;
    bool m_recordedLeft = false;
    bool m_recordedRight = false;
    std::string m_storedRecordingLine;
    BvInputRecording m_loadedRecording;
    bool m_ghostJump = false;
    bool m_ghostLeft = false;
    bool m_ghostRight = false;
    BvInputRecording::const_iterator m_playbackPosition;
    uint64_t m_lastAliveTime = 0;
};
