/*
 * Puts a prepared text layer into frames of a six-frame sequence and checks which frames and
 * pixels change. The sequence holds each frame as base and as edited; InsertTextIntoFrames gets
 * both, changes the edited ones and returns how many frames it reached. Range ends are indices
 * from 0, both included, and the last argument is the frame that is current afterwards. For undo,
 * the range is recorded before the insert. The last test follows a drag in the preview through to
 * the frame's pixels.
 */
#include "ink_layer.h"

#include "output/output_sequence.h"
#include "output/undo_history.h"
#include "support/test_fonts.h"
#include "text/text_insertion.h"
#include "text/text_rect.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

class TextInsertion : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i) {
            QImage frame(256, 64, QImage::Format_Indexed8);
            frame.setColorCount(2);
            // Red runs 0, 20, 40 up to 100, so a frame restored to the wrong place would not match
            // its original.
            frame.setColor(0, qRgb(20 * i, 60, 200));
            frame.setColor(1, qRgb(0, 0, 0));
            frame.fill(0);
            sequence.InsertFrame(-1, frame);
            original.push_back(sequence.EditedFrame(i));
        }
        sequence.SetCurrentIndex(0);
        TextStyle style;
        style.face = test::TestFontFamily();
        style.colour = 13;  // yellow
        style.pointSize = 14;
        layer = PrepareTextLayer({"Text"}, style, false);
    }

    OutputSequence sequence;
    UndoHistory undo;
    TextLayer layer;
    std::vector<QImage> original;
};

TEST_F(TextInsertion, RangeTwoToFourIsUndoneInOneStep)
{
    const AppliedEffect applied{4, 0, 2, 1};
    // Recorded while the edited frames are still untouched, since that is the state Undo has to
    // bring back.
    ASSERT_TRUE(undo.RecordTextRange(sequence, applied));
    EXPECT_EQ(InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 1, 3, layer, {5.7, 3.2}, 0), 3);
    for (int i = 0; i < 6; ++i) {
        const bool inRange = i >= 1 && i <= 3;
        EXPECT_EQ(sequence.EditedFrame(i) != original[std::size_t(i)], inRange) << i;
        EXPECT_EQ(sequence.BaseFrame(i), original[std::size_t(i)]) << i;
        if (inRange) {
            EXPECT_EQ(sequence.EditedFrame(i).format(), QImage::Format_RGB888) << i;
        }
    }
    EXPECT_EQ(sequence.CurrentIndex(), 0);

    AppliedEffect restored{};
    // A single Undo returns the recorded AppliedEffect and empties the history, so the three
    // frames were stored as one step.
    ASSERT_TRUE(undo.Undo(sequence, &restored));
    EXPECT_EQ(restored, applied);
    EXPECT_TRUE(undo.empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sequence.EditedFrame(i), original[std::size_t(i)]) << i;
}

TEST_F(TextInsertion, EmptyRangeChangesNothing)
{
    // The last index is 5: 7 to 2 runs backwards and 6 to 9 starts past the end. Both reach 0
    // frames, yet the current index still moves to 2.
    EXPECT_EQ(InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 7, 2, layer, {0, 0}, 2), 0);
    EXPECT_EQ(InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 6, 9, layer, {0, 0}, 2), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sequence.EditedFrame(i), original[std::size_t(i)]) << i;
    EXPECT_EQ(sequence.CurrentIndex(), 2);
}

TEST_F(TextInsertion, SecondInsertAtTheSamePlaceChangesNothingMore)
{
    InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 0, 0, layer, {10, 10}, 0);
    // Held by value, so the second insert cannot alter the picture it is compared with.
    const QImage once = sequence.EditedFrame(0);
    InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 0, 0, layer, {10, 10}, 0);
    EXPECT_EQ(sequence.EditedFrame(0), once);
}

TEST_F(TextInsertion, TextAtTheRightEdgeIsCutOff)
{
    InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 0, 0, layer, {250, 0}, 0);
    const QImage frame = sequence.EditedFrame(0);
    ASSERT_EQ(frame.size(), QSize(256, 64));
    bool changed = false;
    // From column 250 on, 256 - 250 = 6 columns are left for the text to show in.
    for (int y = 0; y < 64; ++y)
        for (int x = 250; x < 256; ++x)
            changed |= frame.pixel(x, y) != original[0].pixel(x, y);
    EXPECT_TRUE(changed);
    for (int y = 0; y < 64; ++y)
        EXPECT_EQ(frame.pixel(100, y), original[0].pixel(100, y));
}

TEST_F(TextInsertion, TextDraggedPastTheCornerIsCutOffAtTheFrameEdge)
{
    // A 10 x 8 text: glyph pixels in the image, black in the mask over them
    // and over one outline pixel that the image leaves black.
    const TextLayer corner = test::InkLayer({10, 8}, {{{0, 0}, qRgb(255, 0, 0)},
                                                      {{4, 4}, qRgb(0, 255, 0)},
                                                      {{1, 1}, qRgb(0, 0, 0)},
                                                      {{5, 0}, qRgb(0, 0, 255)},
                                                      {{0, 5}, qRgb(255, 255, 0)},
                                                      {{9, 7}, qRgb(255, 255, 255)}});

    // Dragged as far right and down as the LARGE preview lets it go.
    const QSize preview(444, 111);
    // The preview shows the frame at 444 / 256, about 1.73 times its size, so the 10 x 8 text
    // measures about 17 x 14 in it.
    TextRect rect{0, 0, 17, 14};
    rect = DraggedTextRect(rect, {0, 0}, {1000, 1000}, preview);
    rect =
        DraggedTextRect(rect, {0, 0}, {preview.width() - kTextKeptInView, preview.height() - kTextKeptInView}, preview);
    const QPointF at = TextFramePosition(rect, {256, 64}, preview);
    // The pixel checks below are worked out from this place: 256 - 251 = 5 columns and 64 - 59 = 5
    // rows stay inside.
    ASSERT_EQ(QPoint(int(at.x()), int(at.y())), QPoint(251, 59));
    InsertTextIntoFrames(sequence.Base(), sequence.Edited(), 0, 0, corner, at, 0);

    // Columns 251..255 and rows 59..63 take the text's first five columns
    // and rows; the rest of it is cut off, nothing wraps round.
    const QImage frame = sequence.EditedFrame(0);
    ASSERT_EQ(frame.size(), QSize(256, 64));
    const QRgb background = original[0].pixel(0, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            // Text pixel (4, 4) lands at (251 + 4, 59 + 4) = (255, 63), and the black at (252, 60)
            // comes from the mask. Pixels (5, 0), (0, 5) and (9, 7) would need column 256, row 64
            // and (260, 66); scanning the whole frame shows that they turn up nowhere else.
            QRgb expected = background;
            if (x == 251 && y == 59)
                expected = qRgb(255, 0, 0);
            else if (x == 255 && y == 63)
                expected = qRgb(0, 255, 0);
            else if (x == 252 && y == 60)
                expected = qRgb(0, 0, 0);
            ASSERT_EQ(frame.pixel(x, y), expected) << x << "," << y;
        }
}

}  // namespace
}  // namespace frameloom
