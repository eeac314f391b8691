/*
 * Pairs each output path with the function that makes the sound and the peak it is to be scaled
 * to. The peaks are plain data here; nothing in this table applies them. Callers walk the rows in
 * order, call make and use path and peak on the result.
 */
#include "SoundTable.h"

#include "Jingles.h"
#include "MenuSounds.h"
#include "RaceSounds.h"
#include "Themes.h"

namespace sounds {

namespace {

// Full-scale less a little headroom; the music a little lower again, since it
// plays under everything else.
constexpr double kLoud = 0.89;
constexpr double kMusic = 0.8;
// Ticks at full scale would be sharp for something heard at every key press.
constexpr double kTick = 0.6;

} // namespace

const std::vector<SoundFile>& SoundFiles()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays good. The rows hold function pointers, so filling the table computes no samples; that
    // waits until a caller invokes make. Hit, Cow and the two swaps carry their own peaks, between
    // the ticks' level and kLoud.
    static const std::vector<SoundFile> files = {
        {"Audio/Countdown.wav", MakeCountdown, kLoud},
        {"Audio/Finish.wav", MakeFinish, kLoud},
        {"Audio/Hit.wav", MakeHit, 0.7},
        {"Audio/Fire.wav", MakeFire, kLoud},
        {"Audio/EnemyHit.wav", MakeEnemyHit, kLoud},
        {"Audio/Jump.wav", MakeJump, kLoud},
        {"Audio/RoofHit.wav", MakeRoofHit, kLoud},
        {"Audio/Select.wav", MakeSelect, kLoud},
        {"Audio/Start.wav", MakeStart, kLoud},
        {"Audio/SuperJump.wav", MakeSuperJump, kLoud},
        {"Audio/SpeedUp.wav", MakeSpeedUp, kLoud},
        {"Audio/FlipScreen.wav", MakeFlipScreen, kLoud},
        {"Audio/OpenGates.wav", MakeOpenGates, kLoud},
        {"Audio/Disabled.wav", MakeDisabled, kLoud},
        {"Audio/Unlocked.wav", MakeUnlocked, kLoud},
        {"Audio/UnlockedTour.wav", MakeUnlockedTour, kLoud},
        {"Audio/Hurry.wav", MakeHurry, kLoud},
        {"Audio/HurryMore.wav", MakeHurryMore, kLoud},
        {"Audio/Cow.wav", MakeCow, 0.7},
        {"Audio/CowHitPlayer.wav", MakeCowHitPlayer, kLoud},
        {"Audio/Click.wav", MakeClick, kTick},
        {"Audio/DoubleClick.wav", MakeDoubleClick, kTick},
        {"Audio/Swap.wav", MakeSwap, 0.75},
        {"Audio/LongSwap.wav", MakeLongSwap, 0.75},
        {"Audio/Hover.wav", MakeHover, kTick},
        {"Audio/Confusion.wav", MakeConfusion, kLoud},
        {"Audio/Music/Suspicious.wav", MakeSuspiciousTheme, kMusic},
        {"Audio/Music/MainMenu.wav", MakeMainMenuTheme, kMusic},
    };
    return files;
}

} // namespace sounds
