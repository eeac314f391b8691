#pragma once

#include <cstdint>

class KeSurface;

// One block of the menu background: falling, or settled in a cell of the pile.
class BvFallingBlock {
public:
    BvFallingBlock(float x, float y, int32_t type, int32_t size) : m_x(x), m_y(y), m_type(type), m_size(size) {}

    // The picture of plain block type + 1 at the block's size (3: the 3D
    // picture), every pixel copied, clipped to the target.
    void Draw(KeSurface& target) const;
    // Drawn where it is, then moved down by 200 pixels a second, or 1000 when fast.
    void Fall(KeSurface& target, bool fast, float seconds);

    float X() const { return m_x; }
    float Y() const { return m_y; }
    void SetY(float y) { m_y = y; }
    int32_t Type() const { return m_type; }
    int32_t Size() const { return m_size; }

private:
    float m_x;
    float m_y;
    int32_t m_type;
    int32_t m_size;
};
