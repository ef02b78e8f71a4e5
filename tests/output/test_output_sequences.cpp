/*
 * Checks how the large and small frame sequences, the slider range and the current frame stay
 * consistent through inserting, deleting, clearing and changing size. Each sequence holds a base
 * and an edited list that must keep equal length. List positions count from 0 and slider frames
 * from 1, so slider frame 2 is list index 1. Frames are flat pictures whose shade encodes their
 * original index, which lets one pixel tell which frame ended up where.
 */
#include "output/output_sequences.h"
#include "output/undo_history.h"
#include "support/output_fixtures.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::Flat;
using test::Shade;

QImage LargeFrame(int n)
{
    return Flat(256, 64, Shade(n));
}

// Fills the current sequence with frames 0..n-1 and sets the slider range.
void Fill(OutputSequences& seq, int n, WorkMode mode = WorkMode::Movie)
{
    // Position -1 appends, so list order follows i; the range is updated once after the last
    // insertion.
    for (int i = 0; i < n; ++i)
        seq.Current().InsertFrame(-1, LargeFrame(i));
    seq.UpdateFrameRange(mode);
}

QRgb Shown(OutputSequences& seq)
{
    // One pixel is enough because the test frames are of a single colour.
    return seq.ShowFrame().pixel(0, 0);
}

TEST(OutputSequence, ListsStayInStep)
{
    OutputSequence s;
    EXPECT_FALSE(s.Base().HasBitmapList());
    // With one picture given, base and edited lists both receive it; the next call gives the base
    // first and the edited frame second.
    s.InsertFrame(-1, Flat(4, 4, Shade(1)));
    s.InsertFrame(0, Flat(4, 4, Shade(2)), Flat(4, 4, Shade(3)));
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Base().BitmapListCount(), 2);
    EXPECT_EQ(s.CurrentIndex(), 0);
    EXPECT_EQ(s.Base().BitmapListIndex(), 0);
    EXPECT_EQ(s.BaseFrame(0).pixel(0, 0), Shade(2));
    EXPECT_EQ(s.EditedFrame(0).pixel(0, 0), Shade(3));
    // Removing index 0 moves the older frame with shade 1 down into its place, in both lists.
    s.RemoveFrame(0);
    EXPECT_EQ(s.Base().BitmapListCount(), 1);
    EXPECT_EQ(s.EditedFrame(0).pixel(0, 0), Shade(1));
    s.RemoveFrame(0);
    EXPECT_TRUE(s.IsEmpty());
    // Taking out the last frame removes the lists themselves, so HasBitmapList goes back to its
    // starting answer.
    EXPECT_FALSE(s.Edited().HasBitmapList());
    EXPECT_FALSE(s.Base().HasBitmapList());
}

TEST(OutputSequences, StartState)
{
    OutputSequences seq(200, 48);
    EXPECT_EQ(seq.CurrentSize(), FrameSize::Large);
    EXPECT_EQ(seq.CurrentFrame(), 1);
    EXPECT_EQ(seq.FrameCount(WorkMode::None), 1);
    EXPECT_EQ(seq.FrameWidth(), 200);  // the settings value until a size is chosen
    EXPECT_EQ(seq.FrameHeight(), 48);
    EXPECT_TRUE(seq.ShowFrame().isNull());
}

TEST(OutputSequences, DeleteFirstKeepsPositionAndShowsNext)
{
    OutputSequences seq;
    UndoHistory undo;
    Fill(seq, 5);
    ASSERT_TRUE(undo.RecordApplyAll(seq.Current()));
    seq.DeleteFrame(FrameSize::Large, WorkMode::Movie, &undo);
    // The delete is recorded on top of the apply, which stays.
    EXPECT_EQ(undo.count(), 2);
    EXPECT_EQ(undo.NewestRemovedFrom(), FrameSize::Large);
    // The slider stays at 1 while the frames behind move down, so the former second frame, shade
    // 1, is now shown.
    EXPECT_EQ(seq.CurrentFrame(), 1);
    EXPECT_EQ(seq.SliderMaximum(), 4);
    EXPECT_EQ(Shown(seq), Shade(1));
}

TEST(OutputSequences, DeleteLastMovesToNewLast)
{
    OutputSequences seq;
    Fill(seq, 5);
    seq.SetCurrentFrame(5);
    seq.ShowFrame();
    seq.DeleteFrame(FrameSize::Large, WorkMode::Movie, nullptr);
    // Frame 5 no longer exists among four, so the position falls back to 4, whose list index 3
    // holds shade 3.
    EXPECT_EQ(seq.CurrentFrame(), 4);
    EXPECT_EQ(seq.SliderMaximum(), 4);
    EXPECT_EQ(Shown(seq), Shade(3));
}

TEST(OutputSequences, DeleteOnlyFrameLeavesEmptyRange)
{
    OutputSequences seq;
    Fill(seq, 1);
    seq.DeleteFrame(FrameSize::Large, WorkMode::Movie, nullptr);
    EXPECT_TRUE(seq.Large().IsEmpty());
    EXPECT_FALSE(seq.Large().Edited().HasBitmapList());
    // The slider range keeps a minimum of one position even with no frame behind it; ShowFrame
    // then gives a null picture.
    EXPECT_EQ(seq.SliderMaximum(), 1);
    EXPECT_EQ(seq.CurrentFrame(), 1);
    EXPECT_TRUE(seq.ShowFrame().isNull());
}

TEST(OutputSequences, DeleteMiddleRemovesFromBothLists)
{
    OutputSequences seq;
    Fill(seq, 4);
    seq.SetCurrentFrame(2);
    seq.ShowFrame();
    seq.Current().SetBaseFrame(2, LargeFrame(9));  // the base differs from the edited frame
    seq.DeleteFrame(FrameSize::Large, WorkMode::Movie, nullptr);
    ASSERT_EQ(seq.Large().Count(), 3);
    EXPECT_EQ(seq.Large().Base().BitmapListCount(), 3);
    // Slider frame 2 was list index 1. What stood at index 2 moves there: shade 2 in the edited
    // list and shade 9 in the base, so both lists lost the same entry.
    EXPECT_EQ(seq.Large().EditedFrame(1).pixel(0, 0), Shade(2));
    EXPECT_EQ(seq.Large().BaseFrame(1).pixel(0, 0), Shade(9));
}

TEST(OutputSequences, ClearDropsListsAndRecordsThem)
{
    OutputSequences seq;
    UndoHistory undo;
    Fill(seq, 3);
    seq.SetCurrentFrame(3);
    undo.RecordApplyAll(seq.Current());
    seq.ClearSequence(FrameSize::Large, WorkMode::Movie, &undo, AppliedEffect{2, 5, 1, 3});
    EXPECT_FALSE(seq.Large().Base().HasBitmapList());
    EXPECT_EQ(seq.CurrentFrame(), 1);
    EXPECT_EQ(seq.SliderMaximum(), 1);
    ASSERT_EQ(undo.count(), 2);
    // Entry 0 is the newest record. The earlier apply also covers three frames but carries a zero
    // snapshot, so the snapshot below is what identifies the clear.
    EXPECT_EQ(undo.Entry(0).count, 3);
    EXPECT_EQ(undo.Entry(0).applied, (AppliedEffect{2, 5, 1, 3}));

    // Without a history nothing is recorded, and an empty sequence records
    // nothing either.
    seq.ClearSequence(FrameSize::Large, WorkMode::Movie, &undo);
    EXPECT_EQ(undo.count(), 2);
}

TEST(OutputSequences, LinkModeCountsOneFrame)
{
    OutputSequences seq;
    Fill(seq, 3, WorkMode::Link);
    EXPECT_EQ(seq.FrameCount(WorkMode::Link), 1);
    EXPECT_EQ(seq.SliderMaximum(), 1);
    // With a range of 1 the request for frame 2 ends at frame 1, which is already current, and
    // false means that nothing moved. The frames are still there, as the Movie count of 3 shows.
    EXPECT_FALSE(seq.SetCurrentFrame(2));
    EXPECT_EQ(seq.FrameCount(WorkMode::Movie), 3);
}

TEST(OutputSequences, SetCurrentFrameStaysInSliderRange)
{
    OutputSequences seq;
    Fill(seq, 12);
    // Out-of-range requests are clamped rather than refused: 999 becomes 12 and -3 becomes 1. The
    // result only says whether the current frame changed.
    EXPECT_TRUE(seq.SetCurrentFrame(999));
    EXPECT_EQ(seq.CurrentFrame(), 12);
    EXPECT_TRUE(seq.SetCurrentFrame(-3));
    EXPECT_EQ(seq.CurrentFrame(), 1);
    EXPECT_FALSE(seq.SetCurrentFrame(1));
}

TEST(OutputSequences, SelectSizeRefusedWithFramesOutsideLink)
{
    OutputSequences seq(300, 64);
    EXPECT_TRUE(seq.SelectSize(FrameSize::Small, WorkMode::Movie));
    EXPECT_EQ(seq.CurrentSize(), FrameSize::Small);
    // Choosing a size replaces the width given to the constructor, 300, with that size's own, 64
    // here and 256 for large.
    EXPECT_EQ(seq.FrameWidth(), 64);

    seq.Current().InsertFrame(-1, Flat(64, 64, Shade(1)));
    for (WorkMode mode : {WorkMode::Movie, WorkMode::Still, WorkMode::None})
        EXPECT_FALSE(seq.SelectSize(FrameSize::Large, mode));
    EXPECT_EQ(seq.CurrentSize(), FrameSize::Small);
    EXPECT_EQ(seq.FrameWidth(), 64);

    // Link mode works with one picture of each size, so it may switch while frames exist; a
    // refused switch above left both size and width as they were.
    EXPECT_TRUE(seq.SelectSize(FrameSize::Large, WorkMode::Link));
    EXPECT_EQ(seq.CurrentSize(), FrameSize::Large);
    EXPECT_EQ(seq.FrameWidth(), 256);
}

TEST(StartRectSize, FitsSourcePicture)
{
    // The start rectangle keeps the shape of its size, 1:1 for small and 4:1 for large, and
    // shrinks to fit the picture. For large, 200 x 100 is limited by width, giving 200 x 50, while
    // 300 x 40 is limited by height, giving 160 x 40. A missing picture gives the full size.
    struct Case {
        FrameSize size;
        std::optional<QSize> picture;
        QSize expected;
    };
    const Case cases[] = {
        {FrameSize::Small, QSize(40, 30), QSize(30, 30)},
        {FrameSize::Small, QSize(30, 40), QSize(30, 30)},  // never wider than the picture
        {FrameSize::Small, QSize(640, 480), QSize(64, 64)},
        {FrameSize::Small, std::nullopt, QSize(64, 64)},
        {FrameSize::Large, QSize(200, 100), QSize(200, 50)},
        {FrameSize::Large, QSize(300, 40), QSize(160, 40)},
        {FrameSize::Large, QSize(640, 480), QSize(256, 64)},
        {FrameSize::Large, std::nullopt, QSize(256, 64)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartRectSize(c.size, c.picture), c.expected)
            << int(c.size) << " " << (c.picture ? c.picture->width() : -1);
}

TEST(FrameTickStep, TenthOfRangeAtLeastOne)
{
    EXPECT_EQ(FrameTickStep(1), 1);
    EXPECT_EQ(FrameTickStep(11), 1);
    // The results fit the distance from frame 1 divided by ten and rounded down: 59 / 10 gives 5,
    // and 0 / 10 is raised to 1.
    EXPECT_EQ(FrameTickStep(60), 5);
}

}  // namespace
}  // namespace frameloom
