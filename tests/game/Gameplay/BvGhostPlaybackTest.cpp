/*
 * Replays small hand-made recordings against a clock the tests control and checks which controls
 * are held and which were newly pressed. Codes 0, 1 and 2 press jump, left and right, and 3, 4 and
 * 5 release them in the same order. Replay takes the recording, a clock and the held states,
 * changes the states in place and returns the presses of that call. The playback keeps its
 * position between calls until Rewind.
 */
#include "Gameplay/BvGhostPlayback.h"

#include <gtest/gtest.h>

namespace {
BvInputRecording RecordingOf(const BvInputRecording::Events& events)
{
    BvInputRecording recording;
    for (const auto& [time, code] : events) {
        recording.Set(time, code);
    }
    return recording;
}
} // namespace

TEST(BvGhostPlayback, ReplaysEveryEventTheClockHasReachedInTimeOrder)
{
    // Jump starts out held so that the release at -1 can be seen to work: a replay at time 0 must
    // apply both -1 and 0, which leaves right alone.
    const BvInputRecording recording = RecordingOf({{-1, 3}, {0, 2}, {100, 0}, {116, 3}, {300, 5}});
    BvGhostPlayback playback;
    BvControls states{.jump = true};
    int64_t now = 0;
    const auto clock = [&now] { return now; };

    playback.Replay(recording, clock, states);
    EXPECT_EQ(states, (BvControls{.right = true}));
    now = 99;
    playback.Replay(recording, clock, states);
    EXPECT_EQ(states, (BvControls{.right = true}));
    // One frame spanning two events replays both: the jump is pressed and released again.
    now = 200;
    playback.Replay(recording, clock, states);
    EXPECT_EQ(states, (BvControls{.right = true}));
    EXPECT_FALSE(playback.AtEnd(recording));
    now = 300;
    playback.Replay(recording, clock, states);
    EXPECT_EQ(states, BvControls{});
    EXPECT_TRUE(playback.AtEnd(recording));

    // The states of the last event stay.
    now = 5000;
    playback.Replay(recording, clock, states);
    EXPECT_EQ(states, BvControls{});
}

TEST(BvGhostPlayback, ReadsTheClockAnewForEveryEvent)
{
    // The clock hands out 10, 11 and 12. The first two readings release the events at 10 and 11,
    // and the third finds 20 still ahead and ends the call. A single reading of 10 would have left
    // left held.
    const BvInputRecording recording = RecordingOf({{10, 1}, {11, 4}, {20, 2}});
    BvGhostPlayback playback;
    BvControls states;
    int64_t now = 10;
    int32_t readings = 0;
    playback.Replay(
        recording,
        [&] {
            ++readings;
            return now++;
        },
        states);
    EXPECT_EQ(states, BvControls{});
    EXPECT_EQ(readings, 3);
}

TEST(BvGhostPlayback, RewindStartsOverAndAReplacedRecordingIsSafe)
{
    BvInputRecording recording = RecordingOf({{0, 1}, {50, 4}});
    BvGhostPlayback playback;
    BvControls states;
    playback.Replay(
        recording, [] { return 1000; }, states);
    EXPECT_TRUE(playback.AtEnd(recording));

    // The recording is replaced without Rewind after its end was reached, so the playback must
    // cope with a position that belonged to the old events.
    recording = RecordingOf({{2000, 2}});
    playback.Replay(
        recording, [] { return 2000; }, states);
    EXPECT_EQ(states, (BvControls{.right = true}));

    playback.Rewind();
    recording = RecordingOf({{0, 0}});
    playback.Replay(
        recording, [] { return 0; }, states);
    EXPECT_TRUE(states.jump);
    recording.Clear();
    EXPECT_TRUE(playback.AtEnd(recording));
}

// A tap of the run (down one frame, up the next) that one longer frame of the
// replay reaches whole: the state ends as it was, yet the control was pressed.
TEST(BvGhostPlayback, APressAndItsReleaseDueInOneCallPressTheControlOnce)
{
    const BvInputRecording recording = RecordingOf({{0, 5}, {100, 0}, {116, 3}, {116 + 1, 1}, {150, 4}});
    BvGhostPlayback playback;
    BvControls states{.right = true};
    const BvControls first = playback.Replay(
        recording, [] { return 90; }, states);
    EXPECT_EQ(first, BvControls{}) << "a release presses nothing";
    EXPECT_FALSE(states.right);
    const BvControls second = playback.Replay(
        recording, [] { return 133; }, states);
    EXPECT_EQ(second, (BvControls{.jump = true, .left = true}));
    EXPECT_EQ(states, (BvControls{.left = true}));
    const BvControls third = playback.Replay(
        recording, [] { return 160; }, states);
    EXPECT_EQ(third, BvControls{}) << "a control held on is not pressed again";
    EXPECT_EQ(states, BvControls{});
}
