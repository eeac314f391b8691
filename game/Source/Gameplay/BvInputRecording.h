#pragma once

#include "Gameplay/BvControls.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The control changes of one run: race time in milliseconds to an event code,
// at most one event per millisecond, in increasing time. Codes 0, 1 and 2 are
// jump, left and right pressed; 3, 4 and 5 the same released.
//
// Recording keeps every change although the times are shared: the controls
// changed in one frame read the same race time, and through the countdown or
// a pause the race time stands still for many frames. An event whose
// millisecond is taken therefore goes to the nearest free millisecond below
// it (below 0 during the countdown), and a control that changes again while
// the race time stands still replaces its own event. Replaying applies all
// events of one standing time in one frame, so only each control's last state
// at that time matters.
class BvInputRecording {
public:
    using Events = std::map<int64_t, int32_t>;

    static constexpr int32_t JumpPressed = 0;
    static constexpr int32_t LeftPressed = 1;
    static constexpr int32_t RightPressed = 2;
    static constexpr int32_t JumpReleased = 3;
    static constexpr int32_t LeftReleased = 4;
    static constexpr int32_t RightReleased = 5;

    // Records a change (code 0 to 5) at the race time by the rules above.
    void Record(int64_t raceTime, int32_t code);
    // Stores code at exactly that time, replacing what is there (reading a file).
    void Set(int64_t time, int32_t code) { m_events[time] = code; }
    void Clear();

    const Events& EventMap() const { return m_events; }
    bool Empty() const { return m_events.empty(); }
    size_t Size() const { return m_events.size(); }

    // The stored form: "time:code" pairs joined by ";", none after the last.
    std::string ToLine() const;
    // Reads the stored form. A part whose time or code does not start with a
    // signed 32-bit decimal number is skipped alone; a later equal time
    // replaces an earlier one.
    static BvInputRecording FromLine(const std::string& line);

private:
    // Per control (jump, left, right): the race time of its last recorded
    // change and the millisecond that change went to.
    struct LastChange {
        bool recorded = false;
        int64_t raceTime = 0;
        int64_t at = 0;
    };

    Events m_events;
    std::array<LastChange, 3> m_last{};
};

// The events that take the recorded states to the active controls, jump first,
// then left, then right; recorded follows them.
std::vector<int32_t> ChangeEvents(const BvControls& active, BvControls& recorded);

// Applies one event to a set of control states; codes outside 0 to 5 change nothing.
void ApplyEvent(int32_t code, BvControls& states);
