#pragma once

#include <cstdint>

// Tells a screen's frame that begins a visit from one that goes on with it:
// a frame that does not follow the screen's last one (KeInput::Frame) begins
// a visit, and what the screen kept of the pointer belongs to another visit.
// Asked more than once within one frame, it answers the same. Main thread only.
class BvScreenVisit {
public:
    bool Begins();

private:
    bool m_seen = false;
    bool m_begins = true;
    uint64_t m_lastFrame = 0;
};
