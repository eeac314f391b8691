#pragma once

// The three controls of an actor in one frame: what the user's input gives the
// live player, what the recording last said, and what the ghost replays.
struct BvControls {
    bool jump = false;
    bool left = false;
    bool right = false;

    bool Any() const { return jump || left || right; }
    // Each control held in either.
    BvControls operator|(const BvControls& other) const
    {
        return {.jump = jump || other.jump, .left = left || other.left, .right = right || other.right};
    }
    bool operator==(const BvControls&) const = default;
};
