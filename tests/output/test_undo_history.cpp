/*
 * Checks that a change recorded before it is made can be taken back, newest first. A record holds
 * copies of the base frames, the edited frames or both, together with an effect snapshot that Undo
 * hands back. Undoing an apply or a text change overwrites frames in place, whereas undoing a
 * removal inserts frames again and therefore takes the whole set of sequences. Shades encode the
 * frame index or the change number, so a single pixel shows what was restored.
 */
#include "output/undo_history.h"
#include "support/output_fixtures.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::Flat;
using test::Shade;

// Base and edited frame i both start with shade i.
OutputSequence Frames(int n)
{
    OutputSequence s;
    for (int i = 0; i < n; ++i)
        s.InsertFrame(-1, Flat(8, 8, Shade(i)));
    return s;
}

// Paints every edited frame (as an apply would) with colour c.
void Apply(OutputSequence& s, QRgb c)
{
    for (int i = 0; i < s.Count(); ++i)
        s.SetEditedFrame(i, Flat(8, 8, c));
}

TEST(UndoHistory, KeepsTheTenNewestChanges)
{
    OutputSequence s = Frames(3);
    UndoHistory undo;
    ASSERT_EQ(undo.depth(), 10);
    // Change k paints colour Shade(100 + k) over what change k-1 left.
    for (int k = 0; k < 11; ++k) {
        // Recorded before painting, so record k holds the result of change k-1. Eleven records at
        // a depth of ten push out the one for k = 0, which held the untouched frames.
        ASSERT_TRUE(undo.RecordApplyAll(s));
        Apply(s, Shade(100 + k));
    }
    EXPECT_EQ(undo.count(), 10);

    AppliedEffect out{};
    // Runs down to 1, not 0, because the oldest record is gone; the last successful undo leaves
    // shade 100, painted by change 0.
    for (int k = 10; k >= 1; --k) {
        ASSERT_TRUE(undo.Undo(s, &out)) << k;
        // Undoing change k restores what change k-1 painted.
        EXPECT_EQ(s.EditedFrame(2).pixel(0, 0), Shade(100 + k - 1)) << k;
    }
    EXPECT_TRUE(undo.empty());
    EXPECT_FALSE(undo.Undo(s, &out));                     // the eleventh finds nothing
    EXPECT_EQ(s.EditedFrame(2).pixel(0, 0), Shade(100));  // the first change stays
}

TEST(UndoHistory, TextFrameUndoRestoresOneEditedFrameAndSnapshot)
{
    OutputSequence s = Frames(5);
    // A current index other than the recorded frame shows that neither recording nor undoing moves
    // it.
    s.SetCurrentIndex(4);
    UndoHistory undo;
    const AppliedEffect applied{3, 250, 1, 1};
    ASSERT_TRUE(undo.RecordTextFrame(s, 2, applied));
    EXPECT_EQ(s.CurrentIndex(), 4);  // recording only reads
    for (int i = 0; i < 5; ++i)
        s.SetEditedFrame(i, Flat(8, 8, Shade(50)));
    // Changed after recording so that an undo touching the base list would be noticed.
    s.SetBaseFrame(2, Flat(8, 8, Shade(60)));

    AppliedEffect out{};
    ASSERT_TRUE(undo.Undo(s, &out));
    EXPECT_EQ(out, applied);
    EXPECT_EQ(s.EditedFrame(2).pixel(0, 0), Shade(2));
    EXPECT_EQ(s.EditedFrame(1).pixel(0, 0), Shade(50));  // not recorded, not touched
    EXPECT_EQ(s.EditedFrame(3).pixel(0, 0), Shade(50));
    EXPECT_EQ(s.BaseFrame(2).pixel(0, 0), Shade(60));  // base was never recorded
    EXPECT_EQ(s.CurrentIndex(), 4);
}

TEST(UndoHistory, ApplyUndoRestoresBothListsAndZeroSnapshot)
{
    OutputSequence s = Frames(2);
    UndoHistory undo;
    undo.RecordApplyAll(s);
    for (int i = 0; i < 2; ++i) {
        s.SetBaseFrame(i, Flat(8, 8, Shade(70)));
        s.SetEditedFrame(i, Flat(8, 8, Shade(71)));
    }
    // Filled with nines so that the zeros expected below must have been written by Undo.
    AppliedEffect out{9, 9, 9, 9};
    ASSERT_TRUE(undo.Undo(s, &out));
    EXPECT_EQ(out, (AppliedEffect{0, 0, 0, 0}));
    EXPECT_EQ(s.BaseFrame(1).pixel(0, 0), Shade(1));
    EXPECT_EQ(s.EditedFrame(1).pixel(0, 0), Shade(1));
}

TEST(UndoHistory, CopiesAreIndependentOfLaterChanges)
{
    OutputSequence s = Frames(1);
    UndoHistory undo;
    undo.RecordTextRange(s, AppliedEffect{});
    // QImage shares pixel data between copies until one is written to. The change goes through the
    // edited list itself, so a record that still shared those pixels would change with it.
    s.Edited().SetPixel(0, 0, Shade(90));  // an in-place change, as text insertion makes
    ASSERT_EQ(s.EditedFrame(0).pixel(0, 0), Shade(90));
    // The snapshot output is optional; a null pointer only drops that value.
    undo.Undo(s, nullptr);
    EXPECT_EQ(s.EditedFrame(0).pixel(0, 0), Shade(0));
}

TEST(UndoHistory, RefusesRangesOutsideTheListAndDepthZero)
{
    OutputSequence s = Frames(3);
    UndoHistory undo;
    // The arguments are start and count: 2 and 2 would reach index 3 in a list of three. A
    // negative start and a count of zero are refused as well.
    EXPECT_FALSE(undo.Record(2, 2, nullptr, &s.Edited()));
    EXPECT_FALSE(undo.Record(-1, 1, &s.Base(), nullptr));
    EXPECT_FALSE(undo.Record(0, 0, &s.Base(), &s.Edited()));
    EXPECT_TRUE(undo.empty());

    // With a depth of zero no change is kept, and recording reports this by returning false.
    UndoHistory off(0);
    EXPECT_FALSE(off.RecordApplyAll(s));
    EXPECT_TRUE(off.empty());
}

TEST(UndoHistory, ClearDropsEverything)
{
    OutputSequence s = Frames(2);
    UndoHistory undo;
    undo.RecordApplyAll(s);
    undo.RecordApplyAll(s);
    undo.Clear();
    EXPECT_EQ(undo.count(), 0);
    EXPECT_FALSE(undo.Undo(s, nullptr));
}

// Removals go back where they came from, in both lists, whichever size is
// current, with the first of them current.
TEST(UndoHistory, RemovalsGoBackIntoTheirPlaceAndSequence)
{
    struct Case {
        const char* name;
        int frames;
        int removeAt;  // -1: the whole sequence
        // The sequence that loses the frames; the one selected at the time of the undo is given
        // separately, since the two may differ.
        FrameSize from;
        FrameSize current;
    };
    const Case cases[] = {
        {"first of five", 5, 0, FrameSize::Large, FrameSize::Large},
        {"middle of five", 5, 2, FrameSize::Large, FrameSize::Large},
        {"last of five", 5, 4, FrameSize::Large, FrameSize::Large},
        {"the only frame", 1, 0, FrameSize::Large, FrameSize::Large},
        {"all of four", 4, -1, FrameSize::Large, FrameSize::Large},
        {"small while large is current", 3, 1, FrameSize::Small, FrameSize::Large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputSequences sequences;
        OutputSequence& target = sequences.Sequence(c.from);
        // Base and edited shades differ by 50, so frames put back into the wrong list would be
        // found.
        for (int i = 0; i < c.frames; ++i)
            target.InsertFrame(-1, Flat(8, 8, Shade(i)), Flat(8, 8, Shade(50 + i)));
        // Link mode is needed here because the other modes refuse to change size once frames
        // exist.
        if (c.current != sequences.CurrentSize())
            sequences.SelectSize(c.current, WorkMode::Link);

        UndoHistory undo;
        const int start = c.removeAt < 0 ? 0 : c.removeAt;
        const int count = c.removeAt < 0 ? c.frames : 1;
        // Has to come before the removal, while the frames can still be copied.
        ASSERT_TRUE(undo.RecordRemoval(sequences, c.from, start, count, AppliedEffect{1, 2, 3, 4}));
        // The index stays the same because the following frames move down after each removal.
        for (int i = 0; i < count; ++i)
            target.RemoveFrame(start);
        ASSERT_EQ(target.Count(), c.frames - count);

        AppliedEffect out{};
        ASSERT_TRUE(undo.Undo(sequences, &out));
        EXPECT_EQ(out, (AppliedEffect{1, 2, 3, 4}));
        ASSERT_EQ(target.Count(), c.frames);
        for (int i = 0; i < c.frames; ++i) {
            EXPECT_EQ(target.BaseFrame(i).pixel(0, 0), Shade(i)) << i;
            EXPECT_EQ(target.EditedFrame(i).pixel(0, 0), Shade(50 + i)) << i;
        }
        // The first restored frame becomes current: index 2 for the middle of five and 0 for a
        // whole sequence.
        EXPECT_EQ(target.CurrentIndex(), start);
        EXPECT_TRUE(undo.empty());
    }
}

TEST(UndoHistory, RemovalOutsideTheSequenceIsNotRecorded)
{
    OutputSequences sequences;
    sequences.Large().InsertFrame(-1, Flat(8, 8, Shade(1)));
    UndoHistory undo;
    // A sequence of one frame has only index 0, so start 1 lies outside it; the small sequence is
    // empty, so even start 0 does.
    EXPECT_FALSE(undo.RecordRemoval(sequences, FrameSize::Large, 1, 1, AppliedEffect{}));
    EXPECT_FALSE(undo.RecordRemoval(sequences, FrameSize::Small, 0, 1, AppliedEffect{}));
    EXPECT_TRUE(undo.empty());
    EXPECT_EQ(undo.NewestRemovedFrom(), std::nullopt);
}

}  // namespace
}  // namespace frameloom
