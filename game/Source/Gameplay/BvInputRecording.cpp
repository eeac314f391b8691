/*
 * Keeps a run's control changes as a map from race time to event code, and turns it into a text
 * line of time:code pairs and back. ChangeEvents derives codes from two control states, and
 * ApplyEvent puts a code back into a state. All of this relies on a release code being its press
 * code plus 3.
 */
#include "Gameplay/BvInputRecording.h"

#include "App/KeAssert.h"
#include "App/KeUtilities.h"

#include <limits>

namespace {
// A field that starts with a decimal number within the signed 32-bit range.
bool ReadField(const std::string& field, int64_t& value)
{
    return LeadingInteger(field, value) && value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}
} // namespace

void BvInputRecording::Record(int64_t raceTime, int32_t code)
{
    KE_ASSERT(code >= JumpPressed && code <= RightReleased);
    // A press and its release share the remainder, so each control has one slot for its latest
    // change.
    LastChange& last = m_last[static_cast<size_t>(code % 3)];
    if (last.recorded && last.raceTime == raceTime) {
        if (const auto own = m_events.find(last.at); own != m_events.end()) {
            // A second change of the same control at the same time replaces the first, so a press
            // and release at 500 leave just the release.
            own->second = code;
            return;
        }
    }
    // A time holds one event, so another control's change moves back to the nearest free time:
    // with 500 and 499 taken it is stored at 498.
    int64_t at = raceTime;
    while (m_events.contains(at)) {
        --at;
    }
    m_events.emplace(at, code);
    // Both times are kept, since the stored one may be earlier than the one asked for, and the
    // next call compares the latter.
    last = {true, raceTime, at};
}

void BvInputRecording::Clear()
{
    m_events.clear();
    m_last = {};
}

std::string BvInputRecording::ToLine() const
{
    std::string line;
    line.reserve(m_events.size() * 10);
    for (const auto& [time, code] : m_events) {
        if (!line.empty()) {
            line += ';';
        }
        line += std::to_string(time);
        line += ':';
        line += std::to_string(code);
    }
    return line;
}

BvInputRecording BvInputRecording::FromLine(const std::string& line)
{
    BvInputRecording recording;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string::npos) {
            end = line.size();
        }
        const std::string part = line.substr(start, end - start);
        const size_t colon = part.find(':');
        int64_t time = 0;
        int64_t code = 0;
        // Text after a second colon is ignored, so 1200:3:9 reads as time 1200 and code 3. A part
        // without a colon or with an unreadable number is skipped and the rest still loads.
        if (colon != std::string::npos && ReadField(part.substr(0, colon), time) &&
            ReadField(part.substr(colon + 1, part.find(':', colon + 1) - colon - 1), code)) {
            recording.Set(time, static_cast<int32_t>(code));
        }
        // After the last part this passes line.size(), which ends the loop.
        start = end + 1;
    }
    return recording;
}

std::vector<int32_t> ChangeEvents(const BvControls& active, BvControls& recorded)
{
    std::vector<int32_t> events;
    const auto follow = [&events](bool now, bool& was, int32_t pressed) {
        // Updating the recorded state here means a held control yields one event, not one per
        // call.
        if (now != was) {
            events.push_back(now ? pressed : pressed + 3);
            was = now;
        }
    };
    follow(active.jump, recorded.jump, BvInputRecording::JumpPressed);
    follow(active.left, recorded.left, BvInputRecording::LeftPressed);
    follow(active.right, recorded.right, BvInputRecording::RightPressed);
    return events;
}

void ApplyEvent(int32_t code, BvControls& states)
{
    // Codes read from a line are not limited to known events, so others are dropped here before
    // they can index the array.
    if (code < BvInputRecording::JumpPressed || code > BvInputRecording::RightReleased) {
        return;
    }
    const bool on = code < BvInputRecording::JumpReleased;
    bool* const controls[] = {&states.jump, &states.left, &states.right};
    *controls[code % 3] = on;
}
