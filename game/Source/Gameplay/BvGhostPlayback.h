#pragma once

#include "Gameplay/BvControls.h"
#include "Gameplay/BvInputRecording.h"

#include <cstdint>
#include <functional>
#include <limits>

// Where the ghost stands in the best run's recording. The position is the
// earliest time not replayed yet rather than an iterator, so a recording that
// is replaced or emptied under it can never leave it dangling.
class BvGhostPlayback {
public:
    // Back to the first event.
    void Rewind()
    {
        m_next = std::numeric_limits<int64_t>::min();
        m_done = false;
    }

    // Applies to states, in time order, every event of recording that the race
    // clock has reached; raceTime is read anew for every event, so an event
    // that comes due while this runs is replayed now. Gives the controls that
    // an event turned on in this call: a press and its release that come due
    // in one frame (a tap when the replay's frames are longer than the run's)
    // still press the control in that frame, as the tap did in the run.
    BvControls Replay(const BvInputRecording& recording, const std::function<int64_t()>& raceTime, BvControls& states);

    // Whether every event of recording has been replayed.
    bool AtEnd(const BvInputRecording& recording) const;

private:
    int64_t m_next = std::numeric_limits<int64_t>::min();
    bool m_done = false;
};
