#include "Road/RoadRace.h"

#include "Road/RoadCountdown.h"
#include "Road/RoadPlayer.h"

#include <chrono>
#include <functional>

namespace road {
namespace {
using Clock = std::chrono::steady_clock;

constexpr int kJumpEveryMs = 140;
constexpr int kHeldJumpMs = 100;
constexpr int32_t kBlock = 64;
constexpr int kCountdownLimitMs = 15000;
constexpr int64_t kGoneMs = 1500;
constexpr int64_t kRunAfterMs = 400;

// Finds the end of the countdown in a sequence of looks, and counts the
// times of what was seen from there.
class RaceClock {
public:
    RaceClock() : m_began(Clock::now()) {}

    int64_t Now() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_began).count();
    }
    // One look: whether the countdown still shows. Once it has ended, what
    // crosses the middle later is the race's.
    void Look(const RoadPicture& picture, int64_t at)
    {
        if (Started()) {
            return;
        }
        if (ShowsCountdownDigit(picture)) {
            m_withoutDigit = 0;
            m_started = -1;
            return;
        }
        if (m_withoutDigit++ == 0 && m_started < 0) {
            m_started = at;
        }
    }
    bool Started() const { return m_withoutDigit >= kLooksWithoutDigit; }
    // The sightings from the start on, timed from it.
    std::vector<Sighting> FromTheStart(const std::vector<Sighting>& all) const
    {
        std::vector<Sighting> timed;
        for (const Sighting& seen : all) {
            if (seen.ms >= m_started) {
                timed.push_back({seen.ms - m_started, seen.at});
            }
        }
        return timed;
    }

private:
    Clock::time_point m_began;
    int m_withoutDigit = 0;
    int64_t m_started = -1;
};

// The scene without the racer: the last frame, with the racer's square
// taken from the first frame, where it stood far from there.
RoadPicture SceneWithoutTheRacer(const RoadPicture& first, const RoadPicture& last, Point lastAt)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(last.Width() * last.Height()));
    for (int32_t y = 0; y < last.Height(); ++y) {
        for (int32_t x = 0; x < last.Width(); ++x) {
            const bool underRacer = x >= lastAt.x && x < lastAt.x + kBlock && y >= lastAt.y && y < lastAt.y + kBlock;
            pixels.push_back(underRacer ? first.At(x, y) : last.At(x, y));
        }
    }
    return {last.Width(), last.Height(), std::move(pixels)};
}

// Jumps every so often, by turns with a tap shorter than a frame and a press
// held as a person holds it.
class Jumper {
public:
    explicit Jumper(RoadPlayer& player) : m_player(player), m_at(Clock::now()) {}

    void Step()
    {
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_at).count();
        if (m_held && since >= kHeldJumpMs) {
            Stop();
        } else if (!m_held && since >= kJumpEveryMs) {
            m_player.KeyDown("Up");
            m_at = Clock::now();
            m_held = ++m_jumps % 2 == 0;
            if (!m_held) {
                m_player.KeyUp("Up");
            }
        }
    }
    void Stop()
    {
        m_player.KeyUp("Up");
        m_held = false;
    }

private:
    RoadPlayer& m_player;
    Clock::time_point m_at;
    bool m_held = true;
    int m_jumps = 0;
};
} // namespace

RaceSeen RaceRightAndJump(RoadPlayer& player, int32_t jumpsUntilX, const RoadScreen& until, int timeoutMs,
                          int standStillMs)
{
    RaceSeen seen;
    // As the tutorial says, a press of a control ends the countdown: the
    // racer jumps and runs in the race's first frame.
    if (!player.LooksUntil(ShowsCountdownDigit, kCountdownLimitMs)) {
        return seen;
    }
    if (standStillMs > 0) {
        RaceClock countdown;
        if (!player.LooksUntil(
                [&](const RoadPicture& picture) {
                    countdown.Look(picture, 0);
                    return countdown.Started();
                },
                kCountdownLimitMs)) {
            return seen;
        }
        RoadPlayer::Wait(standStillMs);
    }
    const RaceClock clock;
    RaceClock start;
    // The first jump straight up from the Start, then on to the right.
    player.KeyDown("Up");
    Jumper jumper(player);
    bool running = false;
    std::vector<Sighting> racer;
    RoadPicture first;
    RoadPicture last;
    while (clock.Now() < timeoutMs) {
        const RoadPicture picture = player.Look();
        const int64_t at = clock.Now();
        start.Look(picture, at);
        if (RoadPlayer::Shows(picture, until)) {
            seen.screenCame = true;
            break;
        }
        const std::optional<Point> where = FindRacer2D(picture);
        if (where) {
            racer.push_back({at, *where});
            (first.Empty() ? first : last) = picture;
        } else if (!racer.empty() && at - racer.back().ms > kGoneMs) {
            break;
        }
        if (!running && at >= kRunAfterMs) {
            player.KeyDown("Right");
            running = true;
        }
        if (where && where->x > jumpsUntilX) {
            jumper.Stop();
        } else {
            jumper.Step();
        }
    }
    jumper.Stop();
    player.KeyUp("Right");
    seen.countdownEnded = start.Started();
    seen.racer = start.FromTheStart(racer);
    if (seen.racer.size() >= 2 && !last.Empty()) {
        seen.scene = SceneWithoutTheRacer(first, last, seen.racer.back().at);
    }
    return seen;
}

RaceSeen WatchTheGhost(RoadPlayer& player, const RoadPicture& scene, int ms)
{
    RaceSeen seen;
    if (!player.LooksUntil(ShowsCountdownDigit, kCountdownLimitMs)) {
        return seen;
    }
    const RaceClock clock;
    RaceClock start;
    std::vector<Sighting> ghost;
    int64_t until = kCountdownLimitMs;
    while (clock.Now() < until) {
        const RoadPicture picture = player.Look();
        const int64_t at = clock.Now();
        start.Look(picture, at);
        if (start.Started() && until == kCountdownLimitMs) {
            until = at + ms;
        }
        if (const std::optional<Point> where = FindGhost2D(picture, scene)) {
            ghost.push_back({at, *where});
        }
    }
    seen.countdownEnded = start.Started();
    seen.ghost = start.FromTheStart(ghost);
    return seen;
}

} // namespace road
