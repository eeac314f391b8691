#include "ReachWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <utility>

namespace reach {
namespace {
// The player's reach in cells, from the race's physics (they scale with the
// block size, so the figures are the same at 64 and 32 pixels): gravity 1500
// px/s^2, jump speed 534 px/s (1004 after a Jump Impulse) and run speed 300
// px/s (600 after a Speed Up) at 64 px, all halved at 32 px. A normal jump
// peaks 1.485 cells up after 0.356 s, an impulse jump 5.25 cells up after
// 0.669 s; under a lower ceiling the player stays pressed there until then.
// Every flight is cut by two frames (1/30 s) so that nothing relies on a
// frame-perfect jump; the jump starts with half the box past the edge, and a
// landing needs the box over the target column, touching the Finish an
// overlap of 20 of 64 pixels.
constexpr double kGravity = 1500.0 / 64.0;
constexpr double kJumpSpeed = 534.0 / 64.0;
constexpr double kImpulseJumpSpeed = 1004.0 / 64.0;
constexpr double kRunSpeed = 300.0 / 64.0;
constexpr double kFastRunSpeed = 600.0 / 64.0;
constexpr double kFrameMargin = 2.0 / 60.0;
constexpr double kTakeOff = 0.5;
constexpr double kFinishOverlap = 20.0 / 64.0;

double Apex(double jumpSpeed)
{
    return jumpSpeed * jumpSpeed / (2.0 * kGravity);
}

// How far sideways a jump with the given peak (cells above the take-off)
// carries the box before it comes down `drop` rows lower (negative: higher);
// -1 when it never gets that high.
double Flight(double jumpSpeed, double runSpeed, double peak, int32_t drop)
{
    if (peak + drop < 0) {
        return -1.0;
    }
    const double time = jumpSpeed / kGravity + std::sqrt(2.0 * (peak + drop) / kGravity) - kFrameMargin;
    return runSpeed * time;
}

// Sideways cells covered while falling `rows` rows from rest.
double Drift(double runSpeed, int32_t rows)
{
    return std::max(0.0, runSpeed * (std::sqrt(2.0 * rows / kGravity) - kFrameMargin));
}
} // namespace

ReachWalk::ReachWalk(const BvCoreEnvironmentManager& store, Cell finish)
    : m_store(store), m_n(store.GridSize()), m_finish(finish)
{
    PenCows();
}

bool ReachWalk::FinishReachable(Cell start) const
{
    State first{start};
    if (!Open(start.x, start.y, false)) {
        return false;
    }
    if (!Landing(start, false, first.cell)) {
        return first.cell == m_finish;
    }
    first = Taken(first);
    std::deque<State> open = {first};
    std::set<State> seen = {first};
    while (!open.empty()) {
        const State state = open.front();
        open.pop_front();
        for (const Cell& next : Moves(state)) {
            if (next == m_finish) {
                return true;
            }
            State reached = state;
            reached.cell = next;
            reached = Taken(reached);
            if (Landing(reached.cell, reached.key, reached.cell) && seen.insert(reached).second) {
                open.push_back(reached);
            }
        }
    }
    return false;
}

ReachWalk::Motion ReachWalk::MotionOf(const State& state)
{
    return Motion{state.impulse ? kImpulseJumpSpeed : kJumpSpeed, state.speed ? kFastRunSpeed : kRunSpeed};
}

ReachWalk::State ReachWalk::Taken(State state) const
{
    const BvTileCode code = m_store.GetCell(state.cell.x, state.cell.y);
    state.impulse = state.impulse || code == BvTile::JumpImpulse;
    state.speed = state.speed || code == BvTile::SpeedUp;
    state.key = state.key || code == BvTile::RedGateKey;
    return state;
}

bool ReachWalk::Blocks(int32_t x, int32_t y, bool key) const
{
    if (x < 0 || y < 0 || x >= m_n || y >= m_n) {
        return true;
    }
    const BvTileCode code = m_store.GetCell(x, y);
    return BvTile::IsSolid(code) || (code == BvTile::RedGate && !key);
}

bool ReachWalk::Deadly(int32_t x, int32_t y) const
{
    return m_store.GetCell(x, y) == BvTile::Fire || m_pens.count(Cell{x, y}) > 0;
}

bool ReachWalk::Open(int32_t x, int32_t y, bool key) const
{
    return !Blocks(x, y, key) && !Deadly(x, y);
}

bool ReachWalk::Standing(int32_t x, int32_t y, bool key) const
{
    return Open(x, y, key) && Blocks(x, y + 1, key);
}

bool ReachWalk::ColumnOpen(int32_t x, int32_t top, int32_t bottom, bool key) const
{
    for (int32_t y = top; y <= bottom; ++y) {
        if (!Open(x, y, key)) {
            return false;
        }
    }
    return true;
}

// Every column from the take-off to the landing is clear from the peak row
// down to the lower of take-off and landing (the take-off column above the
// player only, the landing column down to the landing cell).
bool ReachWalk::CorridorOpen(const Cell& from, const Cell& to, int32_t top, bool key) const
{
    const int32_t dir = to.x > from.x ? 1 : -1;
    if (!ColumnOpen(from.x, top, from.y - 1, key)) {
        return false;
    }
    for (int32_t x = from.x + dir; x != to.x; x += dir) {
        if (!ColumnOpen(x, top, std::max(from.y, to.y), key)) {
            return false;
        }
    }
    return ColumnOpen(to.x, top, to.y, key);
}

// Straight down from a cell to where the player comes to stand (the start, or
// a cell whose floor the key has opened); false when the fall meets a danger.
bool ReachWalk::Landing(const Cell& from, bool key, Cell& landing) const
{
    landing = from;
    while (!Standing(landing.x, landing.y, key)) {
        if (landing == m_finish || !Open(landing.x, landing.y + 1, key)) {
            return false;
        }
        ++landing.y;
    }
    return true;
}

std::vector<Cell> ReachWalk::Moves(const State& state) const
{
    std::vector<Cell> moves;
    UpJumps(state, moves);
    for (const int32_t dir : {-1, 1}) {
        Walk(state, dir, moves);
        Jumps(state, dir, moves);
    }
    return moves;
}

// A Finish straight above, within the jump's whole rows.
void ReachWalk::UpJumps(const State& state, std::vector<Cell>& moves) const
{
    const Cell& from = state.cell;
    const auto rows = static_cast<int32_t>(Apex(MotionOf(state).jump));
    for (int32_t up = 1; up <= rows && Open(from.x, from.y - up, state.key); ++up) {
        if (m_finish == Cell{from.x, from.y - up}) {
            moves.push_back(m_finish);
        }
    }
}

// Off the edge and down, steering sideways one column per row as far as the
// time fallen allows.
void ReachWalk::Walk(const State& state, int32_t dir, std::vector<Cell>& moves) const
{
    const Cell& from = state.cell;
    const bool key = state.key;
    const Cell edge{from.x + dir, from.y};
    if (!Open(edge.x, edge.y, key)) {
        return;
    }
    if (edge == m_finish || Standing(edge.x, edge.y, key)) {
        moves.push_back(edge);
        return;
    }
    struct Fall {
        Cell cell;
        int32_t shift;
    };
    const double run = MotionOf(state).run;
    std::deque<Fall> open = {{edge, 0}};
    std::set<std::pair<Cell, int32_t>> seen;
    while (!open.empty()) {
        const Fall fall = open.front();
        open.pop_front();
        const int32_t below = fall.cell.y + 1;
        const auto budget = static_cast<int32_t>(Drift(run, below - from.y));
        for (const int32_t side : {0, -1, 1}) {
            const Cell next{fall.cell.x + side, below};
            const int32_t shift = fall.shift + side;
            if (std::abs(shift) > budget || !Open(next.x, next.y, key) || !Open(fall.cell.x, below, key) ||
                !seen.insert({next, shift}).second) {
                continue;
            }
            if (next == m_finish || Standing(next.x, next.y, key)) {
                moves.push_back(next);
            }
            if (!Standing(next.x, next.y, key)) {
                open.push_back({next, shift});
            }
        }
    }
}

// To any cell to stand on (or the Finish) in one direction, under the highest
// peak its corridor leaves room for.
void ReachWalk::Jumps(const State& state, int32_t dir, std::vector<Cell>& moves) const
{
    const Cell& from = state.cell;
    const bool key = state.key;
    if (!Open(from.x, from.y - 1, key)) {
        return;
    }
    const Motion motion = MotionOf(state);
    const double apex = Apex(motion.jump);
    const auto rise = static_cast<int32_t>(std::ceil(apex));
    for (int32_t k = 1; k < m_n; ++k) {
        const int32_t x = from.x + dir * k;
        for (int32_t y = std::max(0, from.y - rise); y < m_n; ++y) {
            const Cell to{x, y};
            const bool finish = to == m_finish;
            if (!finish && !Standing(x, y, key)) {
                continue;
            }
            const double needed = k - 1 - kTakeOff + (finish ? kFinishOverlap : 0.0);
            for (int32_t room = rise; room >= 1; --room) {
                if (CorridorOpen(from, to, from.y - room, key)) {
                    const double peak = std::min(apex, static_cast<double>(room));
                    if (Flight(motion.jump, motion.run, peak, y - from.y) > needed) {
                        moves.push_back(to);
                    }
                    break;
                }
            }
        }
    }
}

void ReachWalk::PenCows()
{
    for (int32_t x = 0; x < m_n; ++x) {
        for (int32_t y = 0; y < m_n; ++y) {
            if (m_store.GetCell(x, y) == BvTile::Enemy) {
                PenCow(Cell{x, y});
            }
        }
    }
}

// The cow walks its floor from wall to wall. Red Gates do not count as walls:
// the player's key opens them.
void ReachWalk::PenCow(const Cell& cow)
{
    const auto floored = [this](int32_t x, int32_t y) {
        return y + 1 >= m_n || BvTile::IsSolid(m_store.GetCell(x, y + 1));
    };
    const auto wall = [this](int32_t x, int32_t y) {
        return x < 0 || x >= m_n || BvTile::IsSolid(m_store.GetCell(x, y));
    };
    if (!floored(cow.x, cow.y)) {
        m_cowsPenned = false;
        return;
    }
    m_pens.insert(cow);
    for (const int32_t dir : {-1, 1}) {
        for (int32_t x = cow.x + dir; !wall(x, cow.y); x += dir) {
            if (!floored(x, cow.y)) {
                m_cowsPenned = false;
                return;
            }
            m_pens.insert(Cell{x, cow.y});
        }
    }
}

} // namespace reach
