#include "effects/apply_to_all.h"
#include "effects/frames.h"
#include "effects/reduction_table.h"
#include "output/output_sequence.h"
#include "output/undo_control.h"
#include "text/text_insertion.h"

#include <gtest/gtest.h>

#include <QSet>

namespace frameloom {
namespace {

class ApplyToAll : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            sequence.InsertFrame(-1, test::GradientFrame(256, 64, i));
        sequence.SetCurrentIndex(1);
        for (int i = 0; i < 3; ++i)
            original.push_back(sequence.EditedFrame(i));
    }

    ApplyOutcome Apply(const EffectChoice& choice, const FrameProcessor& process = ProcessFrame)
    {
        return ApplyEffectToAll(sequence.Base(), sequence.Edited(), sequence.Count(), 1, choice,
                                applied, palette, [&] { undo.RecordApplyAll(sequence); }, process);
    }

    void ExpectOnSharedPalette(int frame)
    {
        const QImage picture = sequence.EditedFrame(frame);
        ASSERT_EQ(picture.format(), QImage::Format_Indexed8) << frame;
        // The colour table is the shared palette itself, index for index.
        const QList<QRgb> table = picture.colorTable();
        ASSERT_GE(table.size(), kReducedColours) << frame;
        ASSERT_LE(table.size(), kSharedPaletteSize) << frame;
        for (int i = 0; i < int(table.size()); ++i)
            ASSERT_EQ(table[i] | 0xff000000u, palette[std::size_t(i)]) << "entry " << i;
        const QSet<QRgb> shared(palette.begin(), palette.end());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_TRUE(shared.contains(picture.pixel(x, y) | 0xff000000u))
                    << "frame " << frame << " at " << x << "," << y;
    }

    OutputSequence sequence;
    TUndoControl undo;
    AppliedEffect applied;
    SharedPalette palette{};
    std::vector<QImage> original;
};

TEST_F(ApplyToAll, FramesEndEightBitOnTheSharedPaletteAndUndoRestores)
{
    const EffectChoice choice{7, 300, 1, 0};
    const ApplyOutcome outcome = Apply(choice);
    EXPECT_TRUE(outcome.Completed());
    EXPECT_EQ(outcome.processed, 3);
    EXPECT_EQ(applied, choice);
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(sequence.CurrentIndex(), 1);
    EXPECT_EQ(sequence.Base().BitmapListIndex(), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectOnSharedPalette(i);
        EXPECT_EQ(sequence.BaseFrame(i), original[std::size_t(i)]) << "base frames never change";
        EXPECT_NE(sequence.EditedFrame(i), original[std::size_t(i)]);
    }

    UndoSnapshot snapshot{9, 9, 9, 9};
    ASSERT_TRUE(undo.Undo(sequence, &snapshot));
    EXPECT_EQ(snapshot, (UndoSnapshot{0, 0, 0, 0}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sequence.EditedFrame(i), original[std::size_t(i)]) << i;
        EXPECT_EQ(sequence.BaseFrame(i), original[std::size_t(i)]) << i;
    }
}

TEST_F(ApplyToAll, FramesOfFewColoursAreMappedOntoTheSharedPaletteToo)
{
    // Loaded frames often hold fewer colours than a reduction allows.
    for (int i = 0; i < 3; ++i) {
        QImage frame(256, 64, QImage::Format_RGB888);
        frame.fill(qRgb(30 * i + 17, 200 - 40 * i, 90));
        for (int x = 0; x < 128; ++x)
            for (int y = 0; y < 64; ++y)
                frame.setPixel(x, y, qRgb(250, 11 * i + 3, 40 * i + 7));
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
    ASSERT_NE(sequence.EditedFrame(1), original[1]);

    const EffectChoice choice{4, 0, 2, 0};
    ASSERT_TRUE(Apply(choice).Completed());
    const std::vector<QImage> withText = {sequence.EditedFrame(0), sequence.EditedFrame(1),
                                          sequence.EditedFrame(2)};

    // The same apply on the untouched frames gives the same pictures.
    for (int i = 0; i < 3; ++i)
        sequence.SetEditedFrame(i, original[std::size_t(i)]);
    ASSERT_TRUE(Apply(choice).Completed());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sequence.EditedFrame(i), withText[std::size_t(i)]) << i;
}

TEST_F(ApplyToAll, EngineFailureKeepsFramesDoneAndTheUndoEntry)
{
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

    ASSERT_EQ(undo.count(), 1);
    ASSERT_TRUE(undo.Undo(sequence, nullptr));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sequence.EditedFrame(i), original[std::size_t(i)]) << i;
}

TEST_F(ApplyToAll, EmptySequenceChangesAndRecordsNothing)
{
    sequence.Clear();
    bool recorded = false;
    const ApplyOutcome outcome =
        ApplyEffectToAll(sequence.Base(), sequence.Edited(), 1, 0, {4, 0, 0, 0}, applied, palette,
                         [&] { recorded = true; });
    EXPECT_EQ(outcome.processed, 0);
    EXPECT_FALSE(recorded);
    EXPECT_EQ(applied, AppliedEffect{});
}

}  // namespace
}  // namespace frameloom
