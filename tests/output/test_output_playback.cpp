/*
 * Drives playback by calling Tick directly, so no clock takes part and each step can be checked at
 * once. Frames go into the sequences first, then Play, Tick, Back and Next move the current frame,
 * which the tests read back from those same sequences. The return values separate a plain step, a
 * wrap to frame 1, the stop at the end and a tick while idle.
 */
#include "output/output_playback.h"
#include "support/output_fixtures.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

struct Playback : ::testing::Test {
    // Declared before play, which is built from it; members are constructed in declaration order.
    OutputSequences seq;
    OutputPlayback play{seq};

    void Fill(int n, WorkMode mode = WorkMode::Movie)
    {
        for (int i = 0; i < n; ++i)
            seq.Current().InsertFrame(-1, test::Flat(256, 64, test::Shade(i)));
        // Sets the slider range for the mode: three frames give a range of 3 in Movie mode but 1
        // in Link mode.
        seq.UpdateFrameRange(mode);
    }
};

TEST_F(Playback, IntervalByMode)
{
    Fill(2);
    play.Play(WorkMode::Still);
    EXPECT_EQ(play.Interval(), 1000);
    play.Play(WorkMode::Movie);
    EXPECT_EQ(play.Interval(), 100);
    play.Play(WorkMode::Link);
    EXPECT_EQ(play.Interval(), 100);
}

TEST_F(Playback, PlaysToTheEndAndStops)
{
    Fill(3);
    EXPECT_FALSE(play.Play(WorkMode::Movie));  // frame 1 stays for one interval
    EXPECT_TRUE(play.IsPlaying());
    EXPECT_EQ(play.Tick(WorkMode::Movie), TickResult::Advanced);
    EXPECT_EQ(play.Tick(WorkMode::Movie), TickResult::Advanced);
    EXPECT_EQ(seq.CurrentFrame(), 3);
    // Two ticks went from frame 1 to 3, so the third finds no next frame and stops there without
    // moving.
    EXPECT_EQ(play.Tick(WorkMode::Movie), TickResult::Stopped);
    EXPECT_FALSE(play.IsPlaying());
    EXPECT_EQ(seq.CurrentFrame(), 3);
    EXPECT_EQ(play.Tick(WorkMode::Movie), TickResult::Idle);
}

TEST_F(Playback, PlayAtLastFrameRestartsAndMidwayContinues)
{
    Fill(10);
    seq.SetCurrentFrame(10);
    // True means that Play moved back to frame 1; the start from frame 3 below returns false.
    EXPECT_TRUE(play.Play(WorkMode::Movie));
    EXPECT_EQ(seq.CurrentFrame(), 1);
    play.Stop();
    seq.SetCurrentFrame(3);
    EXPECT_FALSE(play.Play(WorkMode::Movie));
    EXPECT_EQ(seq.CurrentFrame(), 3);
    play.Tick(WorkMode::Movie);
    EXPECT_EQ(seq.CurrentFrame(), 4);
}

TEST_F(Playback, RepeatWrapsAndIsReadEachTick)
{
    Fill(2);
    play.SetRepeat(true);
    play.Play(WorkMode::Movie);
    EXPECT_EQ(play.Tick(WorkMode::Movie), TickResult::Advanced);
    EXPECT_EQ(play.Tick(WorkMode::Movie), TickResult::Restarted);
    EXPECT_EQ(seq.CurrentFrame(), 1);
    // Goes from frame 1 to 2 again, so the next tick meets the end with repeat already off.
    play.Tick(WorkMode::Movie);
    play.SetRepeat(false);
    EXPECT_EQ(play.Tick(WorkMode::Movie), TickResult::Stopped);
}

TEST_F(Playback, SingleFrameAndLinkStopAtFirstTickUnlessRepeat)
{
    Fill(3, WorkMode::Link);
    play.Play(WorkMode::Link);
    EXPECT_EQ(play.Tick(WorkMode::Link), TickResult::Stopped);
    play.SetRepeat(true);
    play.Play(WorkMode::Link);
    EXPECT_EQ(play.Tick(WorkMode::Link), TickResult::Restarted);
    EXPECT_EQ(seq.CurrentFrame(), 1);
    // Stop reports whether playback was running, hence false the second time.
    EXPECT_TRUE(play.Stop());
    EXPECT_FALSE(play.Stop());
}

TEST_F(Playback, BackAndNextDoNotWrap)
{
    Fill(3);
    EXPECT_FALSE(play.Back());
    EXPECT_TRUE(play.Next(WorkMode::Movie));
    EXPECT_TRUE(play.Next(WorkMode::Movie));
    EXPECT_FALSE(play.Next(WorkMode::Movie));
    EXPECT_EQ(seq.CurrentFrame(), 3);
    EXPECT_TRUE(play.Back());
    EXPECT_EQ(seq.CurrentFrame(), 2);
}

}  // namespace
}  // namespace frameloom
