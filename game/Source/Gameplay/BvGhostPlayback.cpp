/*
 * Steps through a recording against the race clock: Replay consumes the events that are due and
 * leaves the control states for the next call to carry on from, and both methods find their place
 * by searching from m_next.
 */
#include "Gameplay/BvGhostPlayback.h"

BvControls BvGhostPlayback::Replay(const BvInputRecording& recording, const std::function<int64_t()>& raceTime,
                                   BvControls& states)
{
    BvControls pressed;
    const BvInputRecording::Events& events = recording.EventMap();
    for (auto event = events.lower_bound(m_next); event != events.end() && !m_done; ++event) {
        if (raceTime() < event->first) {
            return pressed;
        }
        const BvControls before = states;
        ApplyEvent(event->second, states);
        // Compared with the states just before the event, so an event that repeats a control
        // already held counts as no new press.
        pressed.jump = pressed.jump || (states.jump && !before.jump);
        pressed.left = pressed.left || (states.left && !before.left);
        pressed.right = pressed.right || (states.right && !before.right);
        // The last millisecond has no successor to point at.
        m_done = event->first == std::numeric_limits<int64_t>::max();
        // After an event at 1200 the search resumes at 1201; at the largest value adding 1 would
        // overflow, so m_done ends the replay instead.
        m_next = event->first + (m_done ? 0 : 1);
    }
    return pressed;
}

bool BvGhostPlayback::AtEnd(const BvInputRecording& recording) const
{
    return m_done || recording.EventMap().lower_bound(m_next) == recording.EventMap().end();
}
