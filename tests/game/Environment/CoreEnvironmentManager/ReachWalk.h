#pragma once

#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"

#include <compare>
#include <cstdint>
#include <set>
#include <vector>

namespace reach {

struct Cell {
    int32_t x = 0;
    int32_t y = 0;
    auto operator<=>(const Cell&) const = default;
};

// A walk over the cells the player can stand on (a free cell over a blocking
// one or the play area's floor), from the race's physics: running along a row,
// walking off an edge and falling (steering as the fall allows), and jumping
// to a cell whose corridor of rows, from the peak down to the landing, is
// clear. Standing on a Jump Impulse or Speed Up cell raises the reach for the
// rest of the walk; standing on the Red Gate Key opens the gates. Fire and
// every cell a cow can walk are never entered.
class ReachWalk {
public:
    ReachWalk(const BvCoreEnvironmentManager& store, Cell finish);

    // Every cow stands on a floor that is walled in at both ends (its pen), so
    // that the cells it can walk are known; the walk has no model of a cow
    // that walks off a ledge.
    bool CowsPenned() const { return m_cowsPenned; }

    bool FinishReachable(Cell start) const;

private:
    struct State {
        Cell cell;
        bool impulse = false;
        bool speed = false;
        bool key = false;
        auto operator<=>(const State&) const = default;
    };

    // Speeds in cells per second; the same at both block sizes.
    struct Motion {
        double jump = 0.0;
        double run = 0.0;
    };

    static Motion MotionOf(const State& state);
    State Taken(State state) const;
    bool Blocks(int32_t x, int32_t y, bool key) const;
    bool Deadly(int32_t x, int32_t y) const;
    bool Open(int32_t x, int32_t y, bool key) const;
    bool Standing(int32_t x, int32_t y, bool key) const;
    bool ColumnOpen(int32_t x, int32_t top, int32_t bottom, bool key) const;
    bool CorridorOpen(const Cell& from, const Cell& to, int32_t top, bool key) const;
    bool Landing(const Cell& from, bool key, Cell& landing) const;

    std::vector<Cell> Moves(const State& state) const;
    void UpJumps(const State& state, std::vector<Cell>& moves) const;
    void Walk(const State& state, int32_t dir, std::vector<Cell>& moves) const;
    void Jumps(const State& state, int32_t dir, std::vector<Cell>& moves) const;
    void PenCows();
    void PenCow(const Cell& cow);

    const BvCoreEnvironmentManager& m_store;
    int32_t m_n;
    Cell m_finish;
    std::set<Cell> m_pens;
    bool m_cowsPenned = true;
};

} // namespace reach
