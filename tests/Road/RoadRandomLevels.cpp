#include "Road/RoadRandomLevels.h"

#include "Road/RoadCountdown.h"
#include "Road/RoadPlayer.h"
#include "Road/RoadScreens.h"
#include "Support/LoadProbe.h"

#include <chrono>
#include <cstdlib>
#include <limits>

namespace road {
namespace {
using Clock = std::chrono::steady_clock;

constexpr int kCountdownWaitMs = 15000;
// A loaded machine's sparse looks may miss a countdown whole: R counts the
// same level down again, up to this many times, counted in countdowns.
constexpr int kCountdownTries = 4;
// Only against a game that stopped drawing: the racer gives a level up by its restarts.
constexpr int64_t kHangMs = 120000;
constexpr int kLooksAtRest = 3;
constexpr int32_t kStillPx = 2;
constexpr int64_t kGoneBeforeRestartMs = 1200;
// The Finish runs through the rainbow in about six seconds.
constexpr int kFinishLooks = 6;
constexpr int kFinishLookEveryMs = 220;
// Looks that saw the racer move without getting nearer the Finish before it
// races the level again: counted in the game's moves, not in time, so that a
// slow machine gives the racer as many tries as a fast one.
constexpr int kMovesWithoutProgress = 100;
// Races of one level again before the racer gives it up as one it cannot finish.
constexpr int kRestartsBeforeGivingUp = 2;
constexpr int64_t kRestartWaitMs = 5000;

int64_t MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The keys of one direction held, the other's released.
void Steer(RoadPlayer& player, int direction, int& held)
{
    if (direction == held) {
        return;
    }
    if (held < 0) {
        player.KeyUp("Left");
    } else if (held > 0) {
        player.KeyUp("Right");
    }
    if (direction < 0) {
        player.KeyDown("Left");
    } else if (direction > 0) {
        player.KeyDown("Right");
    }
    held = direction;
}

void HoldJump(RoadPlayer& player, bool hold, bool& jumping)
{
    if (hold != jumping) {
        hold ? player.KeyDown("Up") : player.KeyUp("Up");
        jumping = hold;
    }
}

// Looks at the level until the racer has stood still for a few looks, in the
// countdown or after it (a jump held into the level may have ended the
// countdown at once); then where the Finish is.
void LookAtRest(RoadPlayer& player, GeneratedLevelSeen& seen)
{
    std::optional<Square> last;
    RoadPicture atRest;
    int still = 0;
    player.LooksUntil(
        [&](const RoadPicture& picture) {
            const std::optional<Square> racer = FindRacer(picture);
            seen.tutorialTextsShown = seen.tutorialTextsShown || RoadPlayer::Shows(picture, screens::kTutorialHold);
            // The 3D view's camera drifts a little all the time.
            const bool same = racer && last && std::abs(racer->at.x - last->at.x) <= kStillPx &&
                              std::abs(racer->at.y - last->at.y) <= kStillPx;
            still = same ? still + 1 : 0;
            last = racer;
            if (still >= kLooksAtRest) {
                seen.racer = racer;
                seen.standsOnDrawn = StandsOnSomethingDrawn(picture, *racer);
                atRest = picture;
                return true;
            }
            return false;
        },
        kCountdownWaitMs);
    if (!atRest.Empty()) {
        std::vector<RoadPicture> looks{atRest};
        for (int look = 1; look < kFinishLooks; ++look) {
            RoadPlayer::Wait(kFinishLookEveryMs);
            looks.push_back(player.Look());
        }
        seen.finish = FindFinish(looks);
        if (!seen.finish) {
            for (size_t i = 0; i < looks.size(); ++i) {
                looks[i].WritePng(player.FrameFolder() / ("FinishLook" + std::to_string(i) + ".png"));
            }
        }
    }
}
} // namespace

GeneratedLevelSeen PlayGeneratedLevel(RoadPlayer& player, bool playLevel, bool countdownSeen)
{
    GeneratedLevelSeen seen;
    seen.countdownCame = countdownSeen;
    for (int tries = 0; !seen.countdownCame && tries < kCountdownTries; ++tries) {
        if (tries > 0) {
            player.Press("r");
        }
        seen.countdownCame = player.LooksUntil(ShowsCountdownDigit, kCountdownWaitMs);
    }
    if (!seen.countdownCame) {
        player.Shot("NoCountdown");
        return seen;
    }
    const Clock::time_point countdown = Clock::now();
    const testenv::LoadProbe probe;
    LookAtRest(player, seen);
    player.Shot("AtRest");
    player.LooksUntil([](const RoadPicture& picture) { return !ShowsCountdownDigit(picture); }, kCountdownWaitMs);
    seen.countdownMs = MsSince(countdown);
    seen.countdownSlowdown = probe.Slowdown();
    const std::optional<Point> finish = seen.finish;
    int held = 0;
    bool restarting = false;
    bool restartCountdown = false;
    Clock::time_point restartAskedAt = Clock::now();
    Clock::time_point lastSeen = Clock::now();
    bool jumping = false;
    int movesWithoutProgress = 0;
    int restarts = 0;
    // Where the racer was last seen; nowhere before its first look.
    constexpr Point kNowhere{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    Point lastAt = kNowhere;
    int32_t nearest = std::numeric_limits<int32_t>::max();
    const Clock::time_point start = Clock::now();
    while (playLevel && restarts <= kRestartsBeforeGivingUp && MsSince(start) < kHangMs) {
        const RoadPicture picture = player.Look();
        // After R or Space the same level counts down again: only a countdown
        // nobody asked for is the next level's.
        if (ShowsCountdownDigit(picture)) {
            if (!restarting) {
                seen.finished = true;
                break;
            }
            restartCountdown = true;
            continue;
        }
        if (restartCountdown || (restarting && MsSince(restartAskedAt) > kRestartWaitMs)) {
            restarting = restartCountdown = false;
        }
        if (restarting) {
            continue;
        }
        const std::optional<Square> racer = FindRacer(picture);
        if (!racer) {
            // Greyed after a death: Space starts the level again.
            if (MsSince(lastSeen) > kGoneBeforeRestartMs) {
                Steer(player, 0, held);
                HoldJump(player, false, jumping);
                player.Press("space");
                ++restarts;
                restarting = true;
                restartAskedAt = Clock::now();
                lastSeen = Clock::now();
            }
            continue;
        }
        lastSeen = Clock::now();
        // No nearer the Finish for a while: stuck below it after a fall. R races the level again.
        const int32_t distance = finish ? std::abs(finish->x - racer->at.x) + std::abs(finish->y - racer->at.y) : 0;
        const bool moved = lastAt.x != racer->at.x || lastAt.y != racer->at.y;
        lastAt = racer->at;
        if (distance < nearest) {
            nearest = distance;
            movesWithoutProgress = 0;
        } else if (moved && ++movesWithoutProgress > kMovesWithoutProgress) {
            Steer(player, 0, held);
            HoldJump(player, false, jumping);
            player.Press("r");
            ++restarts;
            restarting = true;
            restartAskedAt = Clock::now();
            nearest = std::numeric_limits<int32_t>::max();
            movesWithoutProgress = 0;
            lastAt = kNowhere;
            continue;
        }
        if (finish) {
            const int32_t offset = finish->x - (racer->at.x + racer->size / 2);
            Steer(player, std::abs(offset) <= racer->size / 4 ? 0 : (offset > 0 ? 1 : -1), held);
        }
        // Held, the jump goes off again each time the racer lands.
        HoldJump(player, true, jumping);
    }
    Steer(player, 0, held);
    HoldJump(player, false, jumping);
    return seen;
}

} // namespace road
