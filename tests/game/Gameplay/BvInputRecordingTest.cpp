/*
 * Checks how control changes become timed events, how those events are written to a line and read
 * back, and how they act on the controls. ChangeEvents compares a frame's controls with those last
 * recorded and yields codes, Record stores them by race time, ToLine and FromLine convert the
 * whole recording, and ApplyEvent turns a code back into a held or released control. A race time
 * holds one event, so Record has to move changes that collide.
 */
#include "Gameplay/BvInputRecording.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
using Events = BvInputRecording::Events;

// One call to Record; the order within a case matters.
struct Change {
    int64_t raceTime;
    int32_t code;
};

struct RecordCase {
    const char* what;
    std::vector<Change> changes;
    Events expected;
};
} // namespace

// The first change at a time keeps it, and a change of another control moves to the next free
// millisecond before it. In the countdown case right takes 0 and the jump goes to -1; the jump's
// release then replaces its own press there, leaving {-1, 3} and {0, 2}.
TEST(BvInputRecording, KeepsEveryChangeThatSharesARaceTime)
{
    const std::vector<RecordCase> cases = {
        {"changes at different times", {{0, 2}, {120, 0}, {640, 3}}, {{0, 2}, {120, 0}, {640, 3}}},
        {"jump and left in one frame", {{100, 0}, {100, 1}}, {{99, 1}, {100, 0}}},
        {"three controls in one frame", {{100, 0}, {100, 1}, {100, 2}}, {{98, 2}, {99, 1}, {100, 0}}},
        {"right held through the countdown, then a jump tapped in it", {{0, 2}, {0, 0}, {0, 3}}, {{-1, 3}, {0, 2}}},
        {"a control changed again in a pause replaces its own event",
         {{500, 1}, {500, 2}, {500, 4}},
         {{499, 2}, {500, 4}}},
        {"the same control at a later time is a new event", {{500, 1}, {516, 4}}, {{500, 1}, {516, 4}}},
        {"two frames of two changes each",
         {{100, 0}, {100, 1}, {116, 3}, {116, 4}},
         {{99, 1}, {100, 0}, {115, 4}, {116, 3}}},
    };
    for (const RecordCase& c : cases) {
        BvInputRecording recording;
        for (const Change& change : c.changes) {
            recording.Record(change.raceTime, change.code);
        }
        EXPECT_EQ(recording.EventMap(), c.expected) << c.what;
    }
}

TEST(BvInputRecording, ClearForgetsTheLastChanges)
{
    BvInputRecording recording;
    recording.Record(0, 2);
    recording.Clear();
    recording.Record(0, 5);
    EXPECT_EQ(recording.EventMap(), (Events{{0, 5}}));
}

TEST(BvInputRecording, StoredFormRoundTrips)
{
    BvInputRecording recording;
    recording.Record(0, 0);
    recording.Record(120, 2);
    recording.Record(640, 5);
    // Events are written in time order as time:code, with a semicolon between them and none at the
    // end.
    EXPECT_EQ(recording.ToLine(), "0:0;120:2;640:5");
    EXPECT_EQ(BvInputRecording::FromLine(recording.ToLine()).EventMap(), recording.EventMap());
    EXPECT_EQ(BvInputRecording().ToLine(), "");
    recording.Clear();
    recording.Record(0, 2);
    recording.Record(0, 0);
    EXPECT_EQ(recording.ToLine(), "-1:0;0:2");
}

TEST(BvInputRecording, ReadingSkipsOnlyTheBadParts)
{
    const std::vector<std::pair<std::string, Events>> cases = {
        {"", {}},
        {";;:;", {}},
        {"10:1;x:2;20;30:y;40:3", {{10, 1}, {40, 3}}},
        {"2147483648:1;-2147483648:0;5:2147483648;6:-7", {{-2147483648LL, 0}, {6, -7}}},
        {"12abc:4; 13 : 5x;50:1:7", {{12, 4}, {13, 5}, {50, 1}}},
        {"10:1;10:4", {{10, 4}}},
        {"99999999999999999999999:1;7:2", {{7, 2}}},
    };
    // Leading digits count and what follows them is ignored, so "12abc:4" gives 12 and 4. Numbers
    // outside 32 bits drop their part, while an unknown code such as -7 is kept. Of two events at
    // one time the later part wins.
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(BvInputRecording::FromLine(line).EventMap(), expected) << line;
    }
}

TEST(BvInputRecording, ChangeEventsFollowTheControlsFrameByFrame)
{
    struct Script {
        const char* what;
        std::vector<BvControls> frames;
        std::vector<std::vector<int32_t>> expected;
    };
    const BvControls none;
    const BvControls jump{.jump = true};
    const std::vector<Script> scripts = {
        {"a keyboard tap", {jump, none, none}, {{0}, {3}, {}}},
        {"a held stick", {jump, jump, jump, none}, {{0}, {}, {}, {3}}},
        {"jump and left in one frame", {{.jump = true, .left = true}, none}, {{0, 1}, {3, 4}}},
        {"left to right", {{.left = true}, {.right = true}}, {{1}, {4, 2}}},
    };
    for (const Script& script : scripts) {
        // Nothing is held before the first frame. ChangeEvents brings this up to date itself,
        // which is why a held control yields no second event. Codes come in the order jump, left,
        // right, so going from left to right gives 4 before 2.
        BvControls recorded;
        for (size_t frame = 0; frame < script.frames.size(); ++frame) {
            EXPECT_EQ(ChangeEvents(script.frames[frame], recorded), script.expected[frame])
                << script.what << ", frame " << frame;
            EXPECT_EQ(recorded, script.frames[frame]);
        }
    }
}

TEST(BvInputRecording, EventsSetAndClearTheirControl)
{
    BvControls states;
    for (const int32_t code : {0, 1, 2}) {
        ApplyEvent(code, states);
    }
    EXPECT_EQ(states, (BvControls{true, true, true}));
    // Codes outside 0 to 5 leave the controls alone, which matters because reading a line can let
    // them through.
    for (const int32_t code : {-1, 6, 99}) {
        ApplyEvent(code, states);
    }
    EXPECT_EQ(states, (BvControls{true, true, true}));
    ApplyEvent(4, states);
    EXPECT_EQ(states, (BvControls{true, false, true}));
}
