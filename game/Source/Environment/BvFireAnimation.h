#pragma once

#include <cstdint>

class KeSurface;

// The flames of the fire tiles: six frames, of which one is painted anew with
// random flames per step, at most one step every 7 ms. Neighbouring fire cells
// show different frames, so each changes its flames every sixth step.
class BvFireAnimation {
public:
    static constexpr int32_t FrameCount = 6;

    // A forced step is always due; otherwise one is due once more than 6 ms
    // have passed since the last (never when the clock went back), and not
    // while the flames are frozen.
    bool IsDue(int64_t now, bool force, bool frozen) const;
    // Records the step made at now; an unforced step moves on to the next frame.
    void Stepped(int64_t now, bool force);

    // Fills the picture with the key colour and paints red bars with orange
    // cores across it, highest in the middle; size is the picture's side.
    static void PaintFlames(KeSurface& picture, int32_t size);

    // The frame the next step paints.
    int32_t Frame() const { return m_frame; }
    void SetFrame(int32_t frame);
    int64_t LastUpdate() const { return m_lastUpdate; }

private:
    int64_t m_lastUpdate = 0;
    int32_t m_frame = 0;
};
