// The race screen's presentation: the fade-in, the 2D band over the 3D view,
// the tutorial texts, the hurry music, the death screen and the HUD.
#include "Gameplay/BvClientGameplayManager.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvHudBand.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvOptions.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"

#include <string>

namespace {
// Scales the frame time in Fade(): a fade value of 1 is used up after 0.25 units of frame time.
constexpr float kFadeSpeed = 4.0f;
// How long the music stays paused after each speed step, while the hurry sound plays.
constexpr uint64_t kHurryPauseMs = 700;
// Counted from the last frame that saw the player alive, not from the first death frame.
constexpr uint64_t kRumbleMs = 200;
constexpr float kTempoCap = 1.5f;
// The dark band behind the blinking hint, and how far it reaches past the text.
constexpr uint32_t kHintBand = 0x181818;
constexpr int32_t kHintBandMarginX = 12;
constexpr int32_t kHintBandMarginY = 6;

// The values index kStyles, so their order must match its rows.
enum TwoCopyStyle : int32_t { Tutorial, Hint, Corner };

// The offset is added to x and y alike, so it shifts a copy along the diagonal.
struct Copy {
    int32_t size;
    int32_t weight;
    int32_t spacing;
    int32_t offset;
};

struct TwoCopies {
    Copy black;
    Copy white;
    bool centreY;
    bool rightAlign;
};

// In each row weight plus spacing is equal for both copies (5+3 and 4+4, 5+1 and 3+3, 3+1 and
// 2+2). Change one and the other should follow, or the letters drift apart along the line.
constexpr TwoCopies kStyles[] = {
    {{4, 5, 3, 1}, {4, 4, 4, 0}, true, false},
    {{3, 5, 1, 0}, {3, 3, 3, 0}, false, false},
    {{2, 3, 1, 0}, {2, 2, 2, 0}, false, true},
};

// Off without options (a test's bare coordinator).
bool OptionOn(const BvGameLinks& game, BvOptions::Flag flag)
{
    const BvOptions* options = game.Options();
    return options != nullptr && options->IsOn(flag);
}
} // namespace

// Draws the black copy first and the white one over it. The style is used directly as an index
// into kStyles, so it must be one of the TwoCopyStyle values.
void BvClientGameplayManager::DrawTwoCopies(const std::string& text, int32_t x, int32_t y, int32_t style) const
{
    KeSurface* target = BackBuffer();
    if (target == nullptr) {
        return;
    }
    const TwoCopies& look = kStyles[style];
    const float alpha = style == Hint ? m_game.PulseAlpha() : 1.0f;
    const bool centreX = style != Corner;
    for (const auto& [colour, copy] : {std::pair{kBlack, look.black}, std::pair{kWhite, look.white}}) {
        target->DrawText(colour, x + copy.offset, y + copy.offset,
                         {.size = copy.size,
                          .weight = copy.weight,
                          .letterSpacing = copy.spacing,
                          .centreX = centreX,
                          .centreY = look.centreY,
                          .alpha = alpha,
                          .rightAlign = look.rightAlign},
                         text);
    }
}

// ---- Fade and band

void BvClientGameplayManager::Fade(float frameTime)
{
    // The fade value runs down to 0 while the screen multiplier runs up: from 0.5 with a frame
    // time of 0.05 it drops to 0.3, which gives a multiplier of 0.7.
    m_fade -= frameTime * kFadeSpeed;
    if (m_fade < 0.0f) {
        m_fade = 0.0f;
        return;
    }
    if (KeScreen* screen = m_map.Target().screen) {
        screen->SetColourMultiplier(1.0f - m_fade);
    }
}

// Only the top rows, where the HUD lies, are laid over the 3D view while racing.
void BvClientGameplayManager::UpdateOverlayBand() const
{
    const OvPlayer* player = LivePlayer();
    KeScreen* screen = m_map.Target().screen;
    if (screen != nullptr && OptionOn(m_game, BvOptions::Flag::ThreeD) && player != nullptr && player->IsAlive() &&
        m_raceRunning) {
        screen->SetDisplaySize(BvHudBand);
    }
}

// ---- Tutorial texts

void BvClientGameplayManager::DrawTutorialCountdown() const
{
    const KeSurface* target = BackBuffer();
    if (!IsTutorial() || target == nullptr) {
        return;
    }
    // The Tutorial style centres on both axes, so these coordinates are the middle of each text,
    // not its corner.
    const auto x = static_cast<int32_t>(static_cast<float>(target->Width()) * 0.5f);
    DrawTwoCopies(LineText(BvLine::HoldToRun), x, static_cast<int32_t>(static_cast<float>(target->Height()) * 0.25f),
                  Tutorial);
    DrawTwoCopies(LineText(BvLine::PressToJump), x, static_cast<int32_t>(static_cast<float>(target->Height()) * 0.75f),
                  Tutorial);
}

void BvClientGameplayManager::DrawTutorialRace() const
{
    const KeSurface* target = BackBuffer();
    if (!IsTutorial() || target == nullptr) {
        return;
    }
    DrawTwoCopies(LineText(BvLine::RaceToTheFinish), static_cast<int32_t>(static_cast<float>(target->Width()) * 0.5f),
                  static_cast<int32_t>(static_cast<float>(target->Height()) * 0.75f), Tutorial);
    if (KeScreen* screen = m_map.Target().screen) {
        // Undoes the band set by UpdateOverlayBand(), which covers only the top rows and would
        // leave out a text at three quarters of the height. Whichever of the two calls comes last
        // decides the size.
        screen->SetDisplaySize(1.0f);
    }
}

// ---- Hurry music

void BvClientGameplayManager::UpdateHurryMusic(float frameTime)
{
    const uint64_t now = Now();
    KeAudioManager* audio = Audio();
    const KeVoiceHandle music = m_game.Session().musicVoice;
    // Done before the Music option is looked at, so a pause that has begun still ends when the
    // option is switched off meanwhile.
    if (audio != nullptr && now - m_hurryPauseTime > kHurryPauseMs) {
        audio->SetPaused(music, false);
    }
    float step = 0.25f;
    const BvScoreTable& table = m_scoreFile.Table();
    if (!table.empty()) {
        const auto best = static_cast<float>(table.front().TimeMs());
        // The wanted tempo grows from 1 at the start to 1.5 when the race time equals the best
        // time. With a best of 20000 ms it is 1.25 after 10000 ms.
        m_tempo = static_cast<float>(GetRaceTimeMs()) / best * 0.5f + 1.0f;
        if (best < 10000.0f) {
            step = 0.5f;
        }
    } else {
        // Without a best time to measure against, the tempo creeps up with the frame time: a rise
        // of 0.5 takes 20 units.
        step = 0.5f;
        m_tempo += frameTime * 0.025f;
    }
    // A best time of 0 divides to infinity (or nothing by nothing): the cap.
    if (!(m_tempo <= kTempoCap)) {
        // The negated comparison also brings NaN here, because every comparison with NaN is false;
        // a plain "greater than" would let it through.
        m_tempo = kTempoCap;
    }
    if (!OptionOn(m_game, BvOptions::Flag::Music)) {
        return;
    }
    float speed = 1.0f;
    if (audio != nullptr) {
        audio->GetSpeed(music, speed);
    }
    // The speed moves in whole steps, not continuously. With a step of 0.25 and a speed of 1,
    // nothing happens until the tempo reaches 1.25; then the speed becomes 1.25 and the next step
    // waits for 1.5.
    if (m_tempo - speed < step) {
        return;
    }
    if (audio != nullptr) {
        audio->SetSpeed(music, speed + step);
        audio->SetPaused(music, true);
    }
    m_hurryPauseTime = now;
    // The exact comparison works because a tempo past the cap was set to kTempoCap itself above.
    // With a best time in the table, it means that time has been reached or passed.
    PlayScreenSound(m_tempo == kTempoCap && !table.empty() ? "HurryMore" : "Hurry");
}

// ---- Death screen

void BvClientGameplayManager::DrawDeathScreen()
{
    // Has to run while the player lives too: each such frame renews m_lastAliveTime, from which
    // the rumble is timed after death. A missing player is treated like a living one.
    const OvPlayer* player = LivePlayer();
    const uint64_t now = Now();
    if (player == nullptr || player->IsAlive()) {
        StopRumble();
        m_lastAliveTime = now;
        return;
    }
    if (now - m_lastAliveTime < kRumbleMs) {
        StartRumble();
        m_rumbleStarted = true;
    } else {
        StopRumble();
    }
    KeSurface* target = BackBuffer();
    if (target == nullptr) {
        return;
    }
    target->GreyscaleRect(-1, -1, -1, -1);
    DrawHint();
}

// The hint blinks over whatever lies there, the greyed level of a death
// too, where white fading to grey on grey blocks could hardly be read: a dark
// band behind it keeps it readable at every step of its blink.
void BvClientGameplayManager::DrawHint() const
{
    KeSurface* target = BackBuffer();
    if (target == nullptr) {
        return;
    }
    const std::string text = LineText(BvLine::PressSpace);
    const auto x = static_cast<int32_t>(static_cast<float>(target->Width()) * 0.5f - 1.0f);
    const auto y = static_cast<int32_t>(static_cast<float>(target->Height()) * 0.75f);
    // The black copy has the heavier strokes (weight 5 against 3), so a band measured on it takes
    // in the white copy as well.
    const Copy& bold = kStyles[Hint].black;
    const KeText measure(kBlack, KeTextLook{.size = bold.size, .weight = bold.weight, .letterSpacing = bold.spacing},
                         text);
    // The text is centred on x but starts at y, so only the horizontal position goes back by half
    // the width. A text 200 wide gets a band 224 wide that begins at x - 112.
    target->Rect(x - measure.Width() / 2 - kHintBandMarginX, y - kHintBandMarginY,
                 measure.Width() + 2 * kHintBandMarginX, measure.Height() + 2 * kHintBandMarginY, kHintBand, true,
                 false, 1.0f);
    DrawTwoCopies(text, x, y, Hint);
}

// ---- HUD

void BvClientGameplayManager::DrawHud() const
{
    KeSurface* target = BackBuffer();
    if (!OptionOn(m_game, BvOptions::Flag::ShowHud) || target == nullptr) {
        return;
    }
    // Corner texts are right-aligned, so this is where they end, 11 pixels short of the edge.
    const int32_t right = target->Width() - 11;
    const BvSession& session = m_game.Session();
    // Random levels show the number of finished levels in place of the best time and the badge.
    if (session.gameMode == BvGameModeRandomLevels) {
        DrawTwoCopies(LineText(BvLine::LevelsDone), right, 10, Corner);
        DrawTwoCopies(std::to_string(session.randomLevelsFinished), right, 30, Corner);
        return;
    }
    // The shadow goes down first, at the same position, so that the gold text lies over it.
    if (const KeText* shadow = BestTimeShadow()) {
        target->BlitKeyed(*shadow, 10, 30, false, KeSurface::KeyColor);
    }
    if (const KeText* gold = BestTimeTextObject()) {
        const KeTextStyle& style = gold->Style();
        // Drawn anew with the text's own style instead of blitted, since the pulse changes its
        // colour.
        target->DrawText(m_game.PulseColour(style.Colour()), 10, 30,
                         {.size = style.Size(), .weight = style.Weight(), .letterSpacing = style.LetterSpacing()},
                         gold->Text());
    }
    // The best place the running time can still reach; a place nobody holds yet is reachable.
    const float t = static_cast<float>(GetRaceTimeMs()) / 1000.0f;
    // The first threshold still ahead wins. With thresholds of 10, 12, 15 and 20 seconds and 13
    // seconds on the clock, the third badge is shown; past 20 no badge is drawn.
    for (size_t place = 0; place < m_badgeThresholds.size(); ++place) {
        const float threshold = m_badgeThresholds.at(place);
        if (threshold > t || threshold == 0.0f) {
            const KeImage* badge = m_badgeImages.at(place).get();
            // Placed by the width of the last badge, so every badge starts at the same left edge
            // whatever its own width.
            target->BlitKeyed(*badge, target->Width() - m_badgeImages.back()->Width() - 11, 10, false,
                              KeSurface::KeyColor);
            return;
        }
    }
}
