#pragma once

#include "App/KeAssert.h"
#include "Gameplay/BvBestTimeText.h"
#include "Gameplay/BvControls.h"
#include "Gameplay/BvCoreGameplayManager.h"
#include "Gameplay/BvGhostPlayback.h"
#include "Gameplay/BvInputRecording.h"
#include "Gameplay/BvRaceInput.h"
#include "Gameplay/BvScoreEntry.h"
#include "Gameplay/BvScoreFile.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BvInputActions;
class BvPopup;
class BvResultsLinks;
class KeImage;
class KeInput;
class KeSurface;
class KeText;
class KeTexture;
class OvEntity;
class OvPlayer;

// A finish saved under a name, as the results table shows it: the table with
// the new entry, the place it took and its time.
struct BvSavedFinish {
    std::vector<BvScoreEntry> table;
    int32_t place = 0;
    int64_t timeMs = 0;
};

// The gameplay manager with the race screen's state: the score table and its
// texts, the ghost and the recordings, the badges, the music tempo and the
// input actions of the race. Its constructor loads the race's resources, its
// destructor releases them.
class BvClientGameplayManager : public BvCoreGameplayManager {
public:
    // Both outlive the manager.
    BvClientGameplayManager(BvGameLinks& game, OvEnvironmentManager& map);
    ~BvClientGameplayManager() override;

    void PlacePlayerAtCell(int32_t column, int32_t row) override;
    void ToggleFlipScreen() override;
    // Writes the current level's score file; false when it was not written.
    bool SaveScore(const BvInputRecording& recording, bool saveRecording, bool freshFile, std::string name,
                   bool insert) override;
    // The run recording itself.
    const BvInputRecording& GetRecording() const override { return m_runRecording; }
    BvInputRecording& RunRecording() { return m_runRecording; }

    // ---- The race screen, while the application state is 3.
    // Begins the attempt on this fresh manager: the countdown, the camera's
    // glide in, an empty run recording, the first digit and its sound, and
    // the race's music (the random levels' menu already plays it).
    void StartRace(bool intro, bool withCountdown);
    // Party play: the turn prompt naming the party player, shown in place
    // of the countdown until the player starts the race.
    void ShowPartyTurn();
    // The digit the countdown shows after elapsed ms.
    void UpdateCountdownText(int64_t elapsedMs);
    // One frame of the race screen, after the level and the actors were drawn
    // and before the coordinator draws the race time; frameTime (seconds)
    // moves the actors and the fade. One clock reading is held for the whole
    // frame, so the countdown's sounds, the race step and the HUD agree on
    // where the countdown stands.
    void Update(float frameTime);
    // The exit prompt, and the restart keys after a death.
    void UpdateExitPrompt();

    // ---- Drawing the actors, in each render pass of the race.
    // The cows, the user's player, then the ghost when it has a run to replay.
    void Draw();
    void DrawPlayer();
    // A finished actor is not drawn; 2D blits the image (keyed at alpha 1),
    // 3D queues a cube with the texture.
    void DrawCharacter(const KeImage* image, KeTexture* texture, const OvEntity& actor, float alpha, bool userPlayer);
    // The default character's face (skin 0): eyes that look where the player
    // steers and a blink every 2000 ms; nothing for any other skin.
    void DrawEyes(int32_t skin);
    // The pictures of a skin at the level's block size (cows: the enemy
    // tables); a skin the tables do not hold is skin 0.
    void ApplySkin(bool cows, int32_t skin);
    const KeImage* PlayerImage() const { return m_playerImage; }
    const KeImage* CowImage() const { return m_cowImage; }
    const KeText& CentreText() const { return *m_centreText; }
    const KeText& CentreShadow() const { return *m_centreShadow; }
    bool Blinking() const { return m_blinking; }

    // The keys the race screen acts on (RaceInput) come from the
    // application's input unless a test gives its own.
    void SetScreenInput(KeInput* input) { m_screenInput = input; }

    // Takes the final time and, with the menu music on outside the
    // random-levels mode, switches back to it, looping. Once per attempt:
    // later calls (a second cow, the exit prompt after a death) change nothing.
    void StopRace() override;

    void SetBestTime(std::string text) { m_scoreFile.SetBestTime(std::move(text)); }
    std::string GetBestTime() const { return m_scoreFile.BestTime(); }
    std::vector<BvScoreEntry> GetScoreTable() const { return m_scoreFile.Table(); }
    // Table, best run and its stored line at once (a level pasted with its
    // scores); the ghost would replay the new run from its start.
    void SetScoreData(std::vector<BvScoreEntry> table, BvInputRecording recording, std::string recordingLine);
    std::string GetRecordingLine() const { return m_scoreFile.StoredLine(); }
    const BvInputRecording& LoadedRecording() const { return m_scoreFile.LoadedRecording(); }

    // ---- The score file: see BvScoreFile for its form and reading.
    // The current level's, beside the file it was read from (a tour's level
    // or a downloaded one); "" without a current level, and in the
    // random-levels mode, whose levels are made on the spot.
    std::string GetScoreFilePath() const;
    // Reads a score file, the current level's for an empty path, and makes
    // the thresholds and the best-time texts again from it.
    void LoadScoreFile(std::string relativePath);
    // Inserts the final time under the name when asked, then writes the table
    // under the current level's id; false when nothing was written.
    bool WriteScoreFile(const std::string& relativePath, const BvInputRecording& recording, bool saveRecording,
                        bool freshFile, std::string name, bool insert);
    // The finished run entered under the name at the place it took, the
    // score file rewritten (the run becomes the level's best run only in
    // first place); none when the file could not be written, and the table
    // stays as it was.
    std::optional<BvSavedFinish> SaveFinish(std::string name);
    // Each is true when the file was written.
    // The table and the run recording written to another level's file.
    bool SaveScoreFileAs(const std::string& relativePath);
    // An empty table for the current level; line 2 is the stored line.
    bool CreateScoreFile();
    // The current level's file with an empty table and no recording, read again.
    bool ResetScore();
    static std::vector<BvScoreEntry> InsertScore(std::vector<BvScoreEntry> table, int64_t timeMs,
                                                 const std::string& name);
    // The 1-based place of a time, or -1 for none.
    static int32_t RankOfTime(const std::vector<BvScoreEntry>& table, int64_t finalTime);
    // The map store renamed a level's files: writes the table held
    // here to the new file, but only when it was read from the old one (the
    // level browser may hold another level's). False when it wrote nothing.
    bool SaveScoreAfterRename(const std::string& oldScorePath, const std::string& newScorePath);
    // Gold, silver, bronze and tenth place in seconds; 0 without such an entry.
    float BadgeThreshold(size_t index) const
    {
        KE_ASSERT(index < m_badgeThresholds.size());
        return m_badgeThresholds[index];
    }
    const KeText* BestTimeTextObject() const { return m_bestTimeTexts.Text(); }
    const KeText* BestTimeShadow() const { return m_bestTimeTexts.Shadow(); }

    // ---- The profile: the user's player's skin.
    void LoadProfile();
    // False when the profile could not be written (the old one stays).
    bool SaveProfile();

    // ---- Recording and the ghost, once per frame of the race screen.
    // The user's controls (RaceInput's) become the live player's inputs and
    // their changes events of the run recording; nothing while the live
    // player is dead. Before UpdateRace.
    void RecordInput();
    void RecordInputEvent(int32_t code);
    // Right after UpdateRace, so that the ghost steps in the same frames as
    // the live player did: the best run's events the race clock has reached,
    // then the ghost's step over the frame's time. Nothing in the
    // random-levels mode.
    void UpdateGhost(float frameTime);

    OvPlayer* Ghost() const { return m_ghost.get(); }
    bool FlipScreen() const { return m_flipScreen; }
    bool StartedFromEditor() const { return m_startedFromEditor; }
    void SetStartedFromEditor(bool fromEditor) { m_startedFromEditor = fromEditor; }
    int32_t LastRank() const { return m_lastRank; }
    float Fade() const { return m_fade; }
    float Tempo() const { return m_tempo; }
    uint64_t HurryPauseTime() const { return m_hurryPauseTime; }

    // The race's own input actions (RaceInput's controls), on the
    // application's input; tests give theirs.
    void SetInputActions(std::unique_ptr<BvInputActions> actions);

protected:
    void LoadResources();
    void ReleaseResources();

private:
    // The frame's steps.
    void Fade(float frameTime);
    void UpdateOverlayBand() const;
    void Finish();
    void FinishWithResults();
    // Party play's finish: the level's save under the party player's name,
    // the turn ranked into the round's standings (true once the turn is
    // complete), then the next player or the Marathon's next level.
    bool SavePartyScore();
    bool RankPartyTurn();
    void EndPartyTurn(bool turnComplete);
    void ConfirmPartyExit();
    void ApplyPartySkin();
    // The front end (the party's state, the level browser), reached through the
    // highscores screen; none without it.
    BvResultsLinks* FrontEndLinks() const;
    static void SetCentreStyle(KeText& text, int32_t size, int32_t weight, int32_t spacing, const std::string& string);
    // The turn prompt in two lines when one would not fit the screen.
    void FitPartyTurn(size_t nameLength, size_t lineLength);
    bool PromptStartPressed() const;
    void PlayCountdownSounds(bool countdownWasRunning, int64_t elapsed, int64_t previous);
    void DrawCentreTexts() const;
    void DrawTutorialCountdown() const;
    void DrawTutorialRace() const;
    void UpdateHurryMusic(float frameTime);
    void DrawDeathScreen();
    void DrawHud() const;
    void DrawHint() const;
    void RunOpenPrompt(BvPopup& popup);
    void ConfirmExit();
    void HoldUnderPopup();
    void OpenFinishedMarathonLevel();
    void ResumeFromPopup();
    void DrawTwoCopies(const std::string& text, int32_t x, int32_t y, int32_t style) const;
    // A one-shot sound of the screen: through the sound listener when one is set.
    void PlayScreenSound(const char* name) const;
    KeSurface* BackBuffer() const;
    // The one road of the player's input into the race screen.
    BvRaceInput RaceInput() const;
    // The face of one size: eyes, then the blink frame, then the texture again.
    void PaintFace(int32_t size, int32_t dx, int32_t dy, int32_t frame);
    int32_t BlinkFrame(uint64_t now);
    void LoadFaceFrames();

    // The skins' pictures and textures: the character tables'; not owned.
    KeImage* m_playerImage = nullptr;
    KeTexture* m_playerTexture = nullptr;
    KeImage* m_cowImage = nullptr;
    KeTexture* m_cowTexture = nullptr;
    // The default character's blink frames and eye, by block size (32, 64).
    std::map<int32_t, std::vector<std::unique_ptr<KeImage>>> m_animationFrames;
    std::map<int32_t, std::unique_ptr<KeImage>> m_eyeImages;
    // Per picture size, the face last given to the texture, and the texture
    // as it was then: the same face again leaves the texture as it is.
    struct PaintedFace {
        int32_t dx = 0;
        int32_t dy = 0;
        int32_t frame = 0;
        const KeTexture* texture = nullptr;
        uint64_t generation = 0;
        bool operator==(const PaintedFace&) const = default;
    };
    std::map<int32_t, PaintedFace> m_paintedFaces;
    bool m_blinking = false;
    uint64_t m_blinkStart = 0;
    bool m_finishHandled = false;
    bool m_rumbleStarted = false;
    KeInput* m_screenInput = nullptr;

protected:
    // The table, the best-time text, the best run and its stored line.
    BvScoreFile m_scoreFile;
    int32_t m_lastRank = 0;
    BvBestTimeText m_bestTimeTexts{BvBestTimeText::Look::Race};
    std::unique_ptr<KeText> m_centreText;
    std::unique_ptr<KeText> m_centreShadow;
    // Gold, silver, bronze and tenth place, in seconds; 0 without such an entry.
    std::array<float, 4> m_badgeThresholds{};
    std::array<std::unique_ptr<KeImage>, 4> m_badgeImages;
    float m_fade = 0.0f;
    float m_tempo = 1.0f;
    std::unique_ptr<BvInputActions> m_inputActions;
    bool m_flipScreen = false;
    bool m_resumeAfterPopup = false;
    // A popup the race did not open held the countdown: it runs again once the popup is gone.
    bool m_countdownHeldByPopup = false;
    uint64_t m_hurryPauseTime = 0;
    bool m_startedFromEditor = false;
    std::unique_ptr<OvPlayer> m_ghost;
    BvInputRecording m_runRecording;
    // What the run recording last said of each control, and what the ghost replays.
    BvControls m_recorded;
    BvControls m_ghostControls;
    BvGhostPlayback m_playback;
    uint64_t m_lastAliveTime = 0;
};
