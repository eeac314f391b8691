// The race screen's frame: countdown, recording, ghost, race step, the finish
// and the exit prompt.
#include "Gameplay/BvClientGameplayManager.h"

#include "App/KeUtilities.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvActionMenu.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Core/BvPopup.h"
#include "Core/BvSession.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonList.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Input/KeInput.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"

#include <cstdio>

namespace {
constexpr int64_t kMsPerSecond = 1000;

bool PopupOpen()
{
    const BvPopup* popup = ThePopup();
    return popup != nullptr && popup->IsActive();
}
} // namespace

void BvClientGameplayManager::SetCentreStyle(KeText& text, int32_t size, int32_t weight, int32_t spacing,
                                             const std::string& string)
{
    text.Style().Size(size);
    text.Style().Weight(weight);
    text.Style().LetterSpacing(spacing);
    // One line, whatever the turn prompt before it took.
    text.Style().MaxWidth(0);
    text.SetText(string, false);
    text.Render();
}

// ---- Where the screen's input, sounds and pictures go

KeSurface* BvClientGameplayManager::BackBuffer() const
{
    return m_map.Target().backBuffer;
}

BvRaceInput BvClientGameplayManager::RaceInput() const
{
    BvRaceInput in{.keys = m_screenInput, .controls = m_inputActions.get(), .padPresses = m_game.InputActions()};
    if (in.keys == nullptr) {
        in.keys = m_game.Devices().input;
    }
    if (in.padPresses == nullptr) {
        in.padPresses = m_inputActions.get();
    }
    return in;
}

void BvClientGameplayManager::PlayScreenSound(const char* name) const
{
    if (KeAudioManager* audio = Audio(); audio != nullptr && !HasSoundListener()) {
        audio->PlaySingle(name, {});
        return;
    }
    PlayActorSound(name, 0.0f, 0.0f);
}

// ---- Start and countdown

void BvClientGameplayManager::UpdateCountdownText(int64_t elapsedMs)
{
    const auto from = static_cast<int32_t>(CountdownMs() / kMsPerSecond);
    const auto n = from - static_cast<int32_t>(elapsedMs / kMsPerSecond);
    char digit[16];
    std::snprintf(digit, sizeof digit, "%i", n);
    SetCentreStyle(*m_centreShadow, 12, 18, 6, digit);
    SetCentreStyle(*m_centreText, 12, 12, 12, digit);
}

bool BvClientGameplayManager::PromptStartPressed() const
{
    const BvRaceInput in = RaceInput();
    const KeInput* keys = in.keys;
    const bool key = keys != nullptr && (keys->WasPressed(KeKey::Return) || keys->WasPressed(KeKey::KeypadEnter) ||
                                         keys->WasPressed(KeKey::Space) || keys->WasClicked(KeInput::MouseLeft));
    return key || in.padPresses->PadANewlyPressed();
}

void BvClientGameplayManager::PlayCountdownSounds(bool countdownWasRunning, int64_t elapsed, int64_t previous)
{
    if (m_paused || !countdownWasRunning || m_promptShowing) {
        return;
    }
    // A tick at each whole second of the countdown; past its end the race has started.
    for (int64_t second = kMsPerSecond; second <= CountdownMs(); second += kMsPerSecond) {
        if (elapsed >= second && previous < second) {
            UpdateCountdownText(elapsed);
            PlayScreenSound("Countdown");
            return;
        }
    }
}

void BvClientGameplayManager::DrawCentreTexts() const
{
    KeSurface* target = BackBuffer();
    if (target == nullptr) {
        return;
    }
    for (const KeText* text : {m_centreShadow.get(), m_centreText.get()}) {
        target->BlitKeyed(*text, target->Width() / 2 - text->Width() / 2, target->Height() / 2 - text->Height() / 2,
                          false, KeSurface::KeyColor);
    }
}

// ---- The frame

void BvClientGameplayManager::Update(float frameTime)
{
    HoldClock(GetMilliseconds());
    Fade(frameTime);
    const bool countdownWasRunning = m_countdownRunning;
    const uint64_t now = Now();
    const int64_t elapsed = CountdownElapsedAt(now);
    const int64_t previous = m_countdownElapsed;
    KeSurface* target = BackBuffer();
    if (m_flipScreen && target != nullptr) {
        target->Rotate180();
    }
    const bool popupOpen = PopupOpen();
    if (!popupOpen && m_resumeAfterPopup) {
        ResumeFromPopup();
    }
    if (popupOpen && !m_paused) {
        HoldUnderPopup();
    }
    if (!popupOpen) {
        m_resumeAfterPopup = false;
        UpdateOverlayBand();
        if (m_raceRunning && m_finished) {
            Finish();
        }
    }
    RecordInput();
    UpdateRace(frameTime);
    // After the race step, so that the ghost steps in the same frames as the
    // live player did: in the frame that ends the countdown both move.
    UpdateGhost(frameTime);
    if (m_promptShowing && !m_paused && PromptStartPressed()) {
        StartRace(false, true);
    }
    if (!m_paused && countdownWasRunning && elapsed > CountdownMs()) {
        PlayScreenSound("Start");
    } else {
        PlayCountdownSounds(countdownWasRunning, elapsed, previous);
        if (!m_paused && (countdownWasRunning || m_promptShowing)) {
            if (!m_promptShowing) {
                DrawTutorialCountdown();
            }
            DrawCentreTexts();
        }
    }
    const OvPlayer* player = LivePlayer();
    const bool alive = player != nullptr && player->IsAlive();
    if (m_raceRunning && !m_finished && alive && !m_paused) {
        DrawTutorialRace();
        UpdateHurryMusic(frameTime);
    }
    DrawDeathScreen();
    DrawHud();
    if (m_promptShowing && !m_paused) {
        DrawHint();
    }
    if (player != nullptr) {
        DrawEyes(player->Skin());
    }
    UpdateExitPrompt();
    ReleaseClock();
}

// ---- The finish

void BvClientGameplayManager::Finish()
{
    if (m_finishHandled) {
        return;
    }
    m_finishHandled = true;
    // Nothing held at the finish may act on the next screen.
    if (KeInput* keys = RaceInput().keys) {
        keys->EndFrame();
        keys->BlockHeldKeys();
    }
    if (const OvPlayer* player = LivePlayer()) {
        PlayActorSound("Finish", player->X(), player->Y());
    }
    StopRace();
    BvSession& session = m_game.Session();
    if (session.gameMode == BvGameModeRandomLevels) {
        ++session.randomLevelsFinished;
        m_restartRequested = true;
        return;
    }
    FinishWithResults();
}

void BvClientGameplayManager::FinishWithResults()
{
    const BvSession& session = m_game.Session();
    BvHighscoresManager* highscores = m_game.Highscores();
    OpenFinishedMarathonLevel();
    m_map.UnlockNextLevel();
    if (highscores != nullptr) {
        highscores->UpdateNextLevelButton();
    }
    m_game.SetAppState(BvAppStateResults);
    const int32_t rank = RankOfTime(m_scoreFile.Table(), m_finalTime);
    if (rank >= 0) {
        m_lastRank = rank;
        // Tour play saves once the name is typed, party play at once.
        if (session.gameMode == BvGameModeNormal && highscores != nullptr) {
            highscores->OpenNameEntry(rank);
        } else if (session.gameMode == BvGameModeParty && !SavePartyScore() && highscores != nullptr) {
            highscores->TellTimeNotKept();
        }
    }
    if (highscores == nullptr) {
        return;
    }
    // Outside party play the table from before this run: the new time shows only in the time line.
    highscores->FillTable(m_scoreFile.Table(), -1, m_finalTime);
    const bool party = session.gameMode == BvGameModeParty;
    const bool turnComplete = party && RankPartyTurn();
    highscores->UpdateTitle();
    if (party) {
        EndPartyTurn(turnComplete);
    }
}

// ---- The exit prompt and other popups

// A popup the race did not open (the notice of the level that the finish
// before unlocked, under which a Marathon's next level starts) holds the race
// as the exit prompt does: nothing counts down or runs behind it.
void BvClientGameplayManager::HoldUnderPopup()
{
    m_countdownHeldByPopup = m_countdownRunning;
    PauseRace();
}

// A countdown that ran behind a popup was not seen: it starts again, with its sound.
void BvClientGameplayManager::ResumeFromPopup()
{
    ResumeRace();
    if (!m_countdownHeldByPopup) {
        return;
    }
    m_countdownHeldByPopup = false;
    m_countdownCarried = 0;
    StartCountdown();
    UpdateCountdownText(0);
    PlayScreenSound("Countdown");
}

void BvClientGameplayManager::UpdateExitPrompt()
{
    BvPopup* popup = ThePopup();
    // Either branch, never both: the Escape that closes the prompt must not open it again.
    if (popup != nullptr && popup->IsActive()) {
        RunOpenPrompt(*popup);
        return;
    }
    const BvRaceInput in = RaceInput();
    const bool escape = in.keys != nullptr && in.keys->WasPressed(KeKey::Escape);
    if (popup != nullptr && (escape || in.padPresses->PadBNewlyPressed())) {
        popup->Show(BvPopup::Question, false, 0, "EXIT_GAME", LineText(BvLine::LeaveQuestion), "");
        PauseRace();
    }
    const OvPlayer* player = LivePlayer();
    if (player != nullptr && !player->IsAlive() && PromptStartPressed()) {
        m_restartRequested = true;
    }
}

void BvClientGameplayManager::RunOpenPrompt(BvPopup& popup)
{
    m_resumeAfterPopup = true;
    if (KeScreen* screen = m_map.Target().screen) {
        screen->SetDisplaySize(1.0f);
    }
    popup.Draw();
    if (popup.Buttons().WasItemChosen(LineText(BvLine::Confirm))) {
        if (popup.DialogId() == "EXIT_GAME") {
            ConfirmExit();
        }
        popup.SetActive(false);
        // Only an enabled first button takes the selection.
        if (KeButtonList* list = popup.Buttons().List()) {
            list->SelectFirst();
        }
    }
    popup.HandleInput();
}

void BvClientGameplayManager::ConfirmExit()
{
    BvSession& session = m_game.Session();
    if (OvPlayer* player = LivePlayer()) {
        player->Kill();
    }
    if (KeAudioManager* audio = Audio()) {
        audio->Stop(session.musicVoice);
        const BvOptions* options = m_game.Options();
        if (options != nullptr && options->Music()) {
            session.musicVoice = audio->Play("Music", {.loop = true});
        }
    }
    m_game.RequestReset(false);
    if (session.gameMode == BvGameModeParty) {
        ConfirmPartyExit();
    }
}
