/*
 * Runs ApplyEffectToAll over short in-memory sequences and checks what it leaves behind: edited
 * pictures, shared palette, remembered effect and undo entry. Each apply fills the fixture's
 * palette and applied effect, and the helpers compare pictures with that palette, so they have
 * meaning only after an apply. The first group of tests goes through the undo history and can swap
 * in a failing frame processor. The second, on StableApply, switches reduction against the
 * previous frame on or off and counts the pixels whose palette index changes between frames.
 */
#include "effects/apply_to_all.h"
#include "effects/frames.h"
#include "effects/reduction_table.h"
#include "output/output_sequence.h"
#include "output/undo_history.h"
#include "text/text_insertion.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cstdlib>
#include <functional>

namespace frameloom {
namespace {

// Holds three differing frames and everything an apply writes to. Tests that put in their own
// frames leave the saved originals as they were, so those no longer describe the sequence there.
class ApplyToAll : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seeds 0, 1 and 2 give three different pictures, so a result stored at the wrong frame
        // shows up in the comparisons.
        for (int i = 0; i < 3; ++i)
            sequence.InsertFrame(-1, test::GradientFrame(256, 64, i));
        // The middle frame is current, so an apply that leaves the index on the first or last
        // frame is noticed.
        sequence.SetCurrentIndex(1);
        for (int i = 0; i < 3; ++i)
            original.push_back(sequence.EditedFrame(i));
    }

    // Applies with stable reduction on and writes the fixture's palette and applied effect. The
    // callback has to run before any edited frame is overwritten, because the undo entry is
    // expected to bring the old pictures back. A test can pass its own processor to make a chosen
    // frame fail.
    ApplyOutcome Apply(const EffectChoice& choice, const FrameProcessor& process = ProcessFrame)
    {
        return ApplyEffectToAll(sequence.Base(), sequence.Edited(), sequence.Count(), 1, choice, applied, palette,
                                [&] { undo.RecordApplyAll(sequence); }, {true, process});
    }

    // A failed ASSERT leaves only this helper, not the calling test, so callers that loop go on to
    // the next frame. The frame number in each message tells which one failed.
    void ExpectOnSharedPalette(int frame)
    {
        const QImage picture = sequence.EditedFrame(frame);
        ASSERT_EQ(picture.format(), QImage::Format_Indexed8) << frame;
        // The colour table is the shared palette itself, index for index.
        const QList<QRgb> table = picture.colorTable();
        // The table may stop before the last palette entry, but never before the reduced colours
        // end, even when the picture uses fewer. The loop below therefore runs to the table's own
        // size.
        ASSERT_GE(table.size(), kReducedColours) << frame;
        ASSERT_LE(table.size(), kSharedPaletteSize) << frame;
        for (int i = 0; i < int(table.size()); ++i)
            ASSERT_EQ(table[i] | 0xff000000u, palette[std::size_t(i)]) << "entry " << i;
        // The set holds opaque colours, so each pixel gets full alpha before the lookup; without
        // that an equal colour with another alpha would count as missing.
        const QSet<QRgb> shared(palette.begin(), palette.end());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_TRUE(shared.contains(picture.pixel(x, y) | 0xff000000u))
                    << "frame " << frame << " at " << x << "," << y;
    }

    OutputSequence sequence;
    UndoHistory undo;
    AppliedEffect applied;
    SharedPalette palette{};
    std::vector<QImage> original;
};

TEST_F(ApplyToAll, FramesEndEightBitOnTheSharedPaletteAndUndoRestores)
{
    // The fields are effect item, strength, dither item and reduction item, in that order.
    const EffectChoice choice{7, 300, 1, 0};
    const ApplyOutcome outcome = Apply(choice);
    EXPECT_TRUE(outcome.Completed());
    EXPECT_EQ(outcome.processed, 3);
    EXPECT_EQ(applied, choice);
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(sequence.CurrentIndex(), 1);
    // The base list keeps an index of its own, which walking over the frames could leave at the
    // last one.
    EXPECT_EQ(sequence.Base().BitmapListIndex(), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectOnSharedPalette(i);
        EXPECT_EQ(sequence.BaseFrame(i), original[std::size_t(i)]) << "base frames never change";
        EXPECT_NE(sequence.EditedFrame(i), original[std::size_t(i)]);
    }

    // The nines are a marker: reading zeros afterwards proves that Undo wrote the snapshot, and
    // that it holds the effect from before the apply, not the one just applied.
    AppliedEffect snapshot{9, 9, 9, 9};
    ASSERT_TRUE(undo.Undo(sequence, &snapshot));
    EXPECT_EQ(snapshot, (AppliedEffect{0, 0, 0, 0}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sequence.EditedFrame(i), original[std::size_t(i)]) << i;
        EXPECT_EQ(sequence.BaseFrame(i), original[std::size_t(i)]) << i;
    }
}

TEST_F(ApplyToAll, FramesOfFewColoursAreMappedOntoTheSharedPaletteToo)
{
    // Loaded frames often hold fewer colours than a reduction allows.
    for (int i = 0; i < 3; ++i) {
        // Each frame holds two flat colours, one per half: frame 0 has (17, 200, 90) and (250, 3,
        // 7). The three frames together have six, yet each result must still carry a table of at
        // least kReducedColours entries.
        QImage frame(256, 64, QImage::Format_RGB888);
        frame.fill(qRgb(30 * i + 17, 200 - 40 * i, 90));
        for (int x = 0; x < 128; ++x)
            for (int y = 0; y < 64; ++y)
                frame.setPixel(x, y, qRgb(250, 11 * i + 3, 40 * i + 7));
        // The base picture is set as well because an apply starts from it; setting the edited one
        // alone would leave the gradients as the source.
        sequence.SetBaseFrame(i, frame);
        sequence.SetEditedFrame(i, frame);
    }
    ASSERT_TRUE(Apply({0, 0, 0, 0}).Completed());
    for (int i = 0; i < 3; ++i)
        ExpectOnSharedPalette(i);
}

TEST_F(ApplyToAll, GreyFramesUseOnlySharedGreys)
{
    ASSERT_TRUE(Apply({0, 0, 4, int(ReductionItem::Grey)}).Completed());
    // Only the reduced entries have to be grey. The fixed entries after them keep their own
    // colours, so the loop stops at kReducedColours.
    for (int i = 0; i < kReducedColours; ++i) {
        const QRgb c = palette[std::size_t(i)];
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << "entry " << i;
    }
    for (int i = 0; i < 3; ++i)
        ExpectOnSharedPalette(i);
}

TEST_F(ApplyToAll, ApplyReplacesInsertedText)
{
    TextStyle style;
    style.colour = 1;
    TextLayer layer = PrepareTextLayer({"Hello"}, style, false);
    ASSERT_EQ(InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 0, 2, layer, {3, 3}, 1), 3);
    // Without this check the test could pass with text that drew nothing, and the comparison below
    // would then prove nothing.
    ASSERT_NE(sequence.EditedFrame(1), original[1]);

    const EffectChoice choice{4, 0, 2, 0};
    ASSERT_TRUE(Apply(choice).Completed());
    const std::vector<QImage> withText = {sequence.EditedFrame(0), sequence.EditedFrame(1), sequence.EditedFrame(2)};

    // The same apply on the untouched frames gives the same pictures.
    for (int i = 0; i < 3; ++i)
        sequence.SetEditedFrame(i, original[std::size_t(i)]);
    // The first apply started from edited frames with text, this one from frames without it. Equal
    // results show that the edited pictures have no influence and that the base frames are the
    // source.
    ASSERT_TRUE(Apply(choice).Completed());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sequence.EditedFrame(i), withText[std::size_t(i)]) << i;
}

TEST_F(ApplyToAll, EngineFailureKeepsFramesDoneAndTheUndoEntry)
{
    // The processor runs once per frame, so the third call is frame 2: frames 0 and 1 are finished
    // and stored by then, and frame 2 must still hold its old picture.
    int calls = 0;
    const FrameProcessor failOnThird = [&](ImagingEngine& picture, const EffectChoice& choice) {
        return ++calls == 3 ? int(kEngineOutOfMemory) : ProcessFrame(picture, choice);
    };
    const ApplyOutcome outcome = Apply({4, 0, 0, 0}, failOnThird);
    EXPECT_FALSE(outcome.Completed());
    EXPECT_EQ(outcome.failure, kEngineOutOfMemory);
    EXPECT_EQ(outcome.processed, 2);
    EXPECT_EQ(sequence.EditedFrame(0).format(), QImage::Format_Indexed8);
    EXPECT_EQ(sequence.EditedFrame(1).format(), QImage::Format_Indexed8);
    EXPECT_EQ(sequence.EditedFrame(2), original[2]);
    EXPECT_EQ(sequence.CurrentIndex(), 1);

    // The entry is recorded before the work starts and survives the failure, so a half-finished
    // apply can be taken back in one step. Undo accepts a null snapshot when the caller has no use
    // for the old effect.
    ASSERT_EQ(undo.count(), 1);
    ASSERT_TRUE(undo.Undo(sequence, nullptr));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sequence.EditedFrame(i), original[std::size_t(i)]) << i;
}

TEST_F(ApplyToAll, EmptySequenceChangesAndRecordsNothing)
{
    sequence.Clear();
    bool recorded = false;
    // The count passed is 1 although the lists are empty, so the refusal has to come from the
    // missing picture and not from a count of zero.
    const ApplyOutcome outcome = ApplyEffectToAll(sequence.Base(), sequence.Edited(), 1, 0, {4, 0, 0, 0}, applied,
                                                  palette, [&] { recorded = true; });
    EXPECT_EQ(outcome.processed, 0);
    EXPECT_FALSE(recorded);
    EXPECT_EQ(applied, AppliedEffect{});
}

// Frames of a smooth gradient with a 4 × 4 block of another colour at
// (4 + 5 · frame, 6): the block moves, nothing else does.
QImage GradientWithBlock(int frame)
{
    // At 48 × 20 the channels stay in range without clamping: red ends at 208, green at 193, and
    // blue falls no lower than 49.
    QImage picture(48, 20, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(20 + x * 4, 60 + y * 7, 200 - x * 2 - y * 3));
    for (int y = 6; y < 10; ++y)
        for (int x = 4 + 5 * frame; x < 8 + 5 * frame; ++x)
            picture.setPixel(x, y, qRgb(250, 30, 90));
    return picture;
}

// True where the block stands in any of the first frames, not just one. Between two frames pixels
// change both where the block arrives and where it leaves, so both places must be excluded. For
// three frames these are columns 4..7, 9..12 and 14..17 of rows 6..9; the gaps at 8 and 13 count
// as still.
bool InAnyBlock(int x, int y, int frames)
{
    for (int f = 0; f < frames; ++f)
        if (y >= 6 && y < 10 && x >= 4 + 5 * f && x < 8 + 5 * f)
            return true;
    return false;
}

// Each frame reduced on its own onto the palette, as the apply did before
// frames were reduced against the one before.
QImage ReducedAlone(const QImage& frame, const SharedPalette& palette, const EffectChoice& choice)
{
    // The palette must come from an apply with the same choice, and has to be loaded before
    // ProcessFrame runs, or the picture would be reduced to other colours. A fresh engine keeps
    // earlier frames out of the result.
    ImagingEngine work;
    work.SetBitmap(frame);
    for (int i = 0; i < int(palette.size()); ++i)
        work.SetUserPalette(i, palette[std::size_t(i)]);
    EXPECT_EQ(ProcessFrame(work, choice), kEngineOk);
    return work.Bitmap();
}

// Adds a switch for stable reduction. Its Apply hides the one of the base class and passes no
// recording callback, so these tests leave the undo history alone.
class StableApply : public ApplyToAll {
protected:
    // Fills base and edited frames alike, so the sequence looks freshly loaded. The frame maker is
    // called twice per frame and must return the same picture each time.
    void UseFrames(const std::function<QImage(int)>& make)
    {
        for (int i = 0; i < 3; ++i) {
            sequence.SetBaseFrame(i, make(i));
            sequence.SetEditedFrame(i, make(i));
        }
    }
    ApplyOutcome Apply(const EffectChoice& choice, bool stable)
    {
        return ApplyEffectToAll(sequence.Base(), sequence.Edited(), sequence.Count(), 1, choice, applied, palette, {},
                                {stable, ProcessFrame});
    }
    // Pixels outside the region whose index differs between two frames.
    int ChangedOutside(int a, int b, const std::function<bool(int, int)>& region)
    {
        // Compares raw index bytes, one per pixel, so both frames must be 8-bit and of one size;
        // call this only after a completed apply. Indexes are stricter than colours, since two
        // palette entries may hold the same colour.
        const QImage first = sequence.EditedFrame(a), second = sequence.EditedFrame(b);
        int changed = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                changed += !region(x, y) && first.constScanLine(y)[x] != second.constScanLine(y)[x];
        return changed;
    }
};

TEST_F(StableApply, PixelsOutsideTheMovingBlockKeepTheirIndexAcrossFrames)
{
    UseFrames(GradientWithBlock);
    const auto block = [](int x, int y) { return InAnyBlock(x, y, 3); };
    for (int dither = 0; dither < kDitherItemCount; ++dither) {
        SCOPED_TRACE(dither);
        const EffectChoice choice{0, 0, dither, 0};
        ASSERT_TRUE(Apply(choice, true).Completed());
        for (int i = 0; i < 3; ++i)
            ExpectOnSharedPalette(i);
        // Frame 0 has no frame before it, so stable reduction must give what reducing it alone
        // gives. Later frames are held to their predecessor instead. Pixel (15, 7), checked below,
        // lies in the block of frame 2 (columns 14..17) but was gradient in frame 1.
        EXPECT_EQ(sequence.EditedFrame(0), ReducedAlone(GradientWithBlock(0), palette, choice));
        EXPECT_EQ(ChangedOutside(0, 1, block), 0);
        EXPECT_EQ(ChangedOutside(1, 2, block), 0);
        // The block itself is dithered anew where it now stands.
        EXPECT_EQ(sequence.EditedFrame(2).pixelIndex(15, 7),
                  ReducedAlone(GradientWithBlock(2), palette, choice).pixelIndex(15, 7));
    }
}

TEST_F(StableApply, OffEveryFrameIsReducedAloneAsBefore)
{
    UseFrames(GradientWithBlock);
    const auto block = [](int x, int y) { return InAnyBlock(x, y, 3); };
    // Counts the dithers that shimmer, not the pixels. One is enough, as a diffusion need not
    // disturb still pixels in these particular pictures.
    int shimmering = 0;
    for (int dither = 0; dither < kDitherItemCount; ++dither) {
        SCOPED_TRACE(dither);
        const EffectChoice choice{0, 0, dither, 0};
        ASSERT_TRUE(Apply(choice, false).Completed());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sequence.EditedFrame(i), ReducedAlone(GradientWithBlock(i), palette, choice)) << i;
        const int changed = ChangedOutside(0, 1, block) + ChangedOutside(1, 2, block);
        // Ordered dithers and no dithering depend on the pixel alone: stable
        // where the source is, even without the reference.
        const DitherCode code = DitherCodeForItem(dither);
        if (code == DitherCode::None || code == DitherCode::OrderedBayer || code == DitherCode::ClusteredDot)
            EXPECT_EQ(changed, 0);
        else
            shimmering += changed > 0;
    }
    // Error diffusion alone carries the block's change into still pixels.
    EXPECT_GT(shimmering, 0);
}

TEST_F(StableApply, HeldTitleOverAMovingBackgroundStaysIdentical)
{
    // A smooth background pans one pixel a frame; rows 8..12 hold a title
    // of soft strokes on a shaded band that does not move. Its tones lie
    // between palette colours, and error flows into it from the background.
    const auto frame = [](int i) {
        QImage picture(64, 24, QImage::Format_RGB888);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // Column 10 of frame 1 shows the red and blue that column 11 had in frame 0. Green
                // depends on the row alone and stands still.
                const int u = x + i;
                picture.setPixel(x, y,
                                 qRgb(40 + 4 * std::abs(u % 60 - 30), 40 + 4 * y, 120 + 3 * std::abs(u % 34 - 17)));
            }
        // Nothing here uses the frame number, so the title is the same in each frame. The strokes
        // are three pixels wide and move three columns left per row: 12..14 in row 8, 9..11 in row
        // 9.
        for (int y = 8; y < 13; ++y)
            for (int x = 6; x < 58; ++x)
                picture.setPixel(x, y, (x / 3 + y) % 4 == 0 ? qRgb(150, 95, 215) : qRgb(90 + x, 77 + y, 221 - x / 2));
        return picture;
    };
    UseFrames(frame);
    const auto outsideTitle = [](int x, int y) { return !(y >= 8 && y < 13 && x >= 6 && x < 58); };
    int shimmeringOff = 0;
    // Items 2, 3 and 8 are left out, as they carry no error from one pixel to the next and could
    // not make the title shimmer.
    for (int dither : {0, 1, 4, 5, 6, 7}) {  // every error diffusion
        SCOPED_TRACE(dither);
        ASSERT_TRUE(Apply({0, 0, dither, 0}, true).Completed());
        EXPECT_EQ(ChangedOutside(0, 1, outsideTitle), 0);
        EXPECT_EQ(ChangedOutside(1, 2, outsideTitle), 0);
        // This overwrites the edited frames, so the stable result has to be counted before it.
        ASSERT_TRUE(Apply({0, 0, dither, 0}, false).Completed());
        shimmeringOff += ChangedOutside(0, 1, outsideTitle) + ChangedOutside(1, 2, outsideTitle);
    }
    EXPECT_GT(shimmeringOff, 0) << "the title shimmers when each frame is reduced alone";
}

}  // namespace
}  // namespace frameloom
