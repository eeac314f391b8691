#pragma once

#include <cstdint>

class BvCoreEnvironmentManager;

// Fills the map store's grid with a random level: a Start, a Finish at a
// distance and slope worth racing, and a trail of blocks from below the Start
// to below the Finish, thinned out wherever the player can still jump the gap.
// Writes only through the store's virtual grid operations, inside N x N.
class BvLevelGenerator {
public:
    explicit BvLevelGenerator(BvCoreEnvironmentManager& store) : m_store(store) {}

    void Generate();
    // The top rows of an n x n grid that the race's HUD texts cover.
    static int32_t HudRows(int32_t n);

private:
    struct Cell {
        int32_t x = 0;
        int32_t y = 0;
        bool operator==(const Cell&) const = default;
    };

    void PlaceStart();
    void PlaceFinish();
    bool FinishRejected(int32_t fx, int32_t fy) const;
    Cell Step(Cell from) const;
    bool DecidePlace(const Cell& ahead, const Cell* last) const;
    bool Writable(const Cell& cell) const;
    void Walk();

    BvCoreEnvironmentManager& m_store;
    int32_t m_n = 10;
    Cell m_start;
    Cell m_finish;
    Cell m_target;
};
