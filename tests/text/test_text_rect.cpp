#include "text/text_rect.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(TextRect, HitTestReachesTwoPixelsBeyondTheEdges)
{
    const TextRect rect{10, 20, 50, 40};
    const struct {
        QPoint point;
        bool hit;
    } cases[] = {
        {{30, 30}, true},  {{8, 18}, true},   {{52, 42}, true},  {{7, 30}, false},
        {{53, 30}, false}, {{30, 17}, false}, {{30, 43}, false}, {{8, 43}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTextRect(rect, c.point), c.hit) << c.point.x() << "," << c.point.y();
}

// The LARGE preview shows a 256 x 64 frame on 444 x 111 pixels, the SMALL
// one a 64 x 64 frame on 111 x 111.
const QSize kLargePreview(444, 111);
const QSize kLargeFrame(256, 64);
const QSize kSmallPreview(111, 111);
const QSize kSmallFrame(64, 64);

TEST(TextRect, DragFollowsThePointerWhereItTookHold)
{
    TextRect rect{20, 10, 120, 40};
    const QPoint grab = TextGrabOffset(rect, {25, 18});
    ASSERT_EQ(grab, QPoint(5, 8));
    // Each step starts where the one before left the text.
    const struct {
        QPoint pointer;
        TextRect rect;
    } steps[] = {
        {{35, 28}, {30, 20, 130, 50}},
        // Left past the edge: x stays, y follows.
        {{2, 30}, {30, 22, 130, 52}},
        // Back within reach the text is under the pointer again.
        {{10, 30}, {5, 22, 105, 52}},
        // The text may hang past the right edge while 8 pixels of it stay.
        {{441, 30}, {436, 22, 536, 52}},
        {{442, 30}, {436, 22, 536, 52}},
        // Likewise past the bottom; the refused x stays where it was.
        {{443, 111}, {436, 103, 536, 133}},
        {{443, 112}, {436, 103, 536, 133}},
        {{100, 40}, {95, 32, 195, 62}},
    };
    for (const auto& step : steps) {
        rect = DraggedTextRect(rect, grab, step.pointer, kLargePreview);
        EXPECT_EQ(rect, step.rect) << step.pointer.x() << "," << step.pointer.y();
    }
}

TEST(TextRect, DragOfATextBeyondReach)
{
    // Wider than the preview: it still moves right.
    EXPECT_EQ(DraggedTextRect({0, 0, 600, 20}, {10, 5}, {30, 5}, kLargePreview), (TextRect{20, 0, 620, 20}));
    // Beyond the reach (the text grew there): further out is refused, back in
    // is not.
    const TextRect far{440, 0, 460, 10};
    EXPECT_EQ(DraggedTextRect(far, {0, 0}, {441, 0}, kLargePreview), far);
    EXPECT_EQ(DraggedTextRect(far, {0, 0}, {439, 0}, kLargePreview), (TextRect{439, 0, 459, 10}));
}

TEST(TextRect, PreviewPositionsMapToFramePixels)
{
    // sx = sy = 256 / 444 = 64 / 111 = 0.5766 in both sizes.
    const struct {
        TextRect rect;
        QSize frame;
        QSize preview;
        QPoint framePosition;  // truncated
    } cases[] = {
        {{140, 81}, kLargeFrame, kLargePreview, {80, 46}}, {{436, 103}, kLargeFrame, kLargePreview, {251, 59}},
        {{100, 30}, kSmallFrame, kSmallPreview, {57, 17}}, {{103, 103}, kSmallFrame, kSmallPreview, {59, 59}},
        {{100, 30}, {256, 64}, {512, 128}, {50, 15}},      {{100, 30}, {256, 64}, {0, 0}, {100, 30}},
    };
    for (const auto& c : cases) {
        const QPointF at = TextFramePosition(c.rect, c.frame, c.preview);
        EXPECT_EQ(QPoint(int(at.x()), int(at.y())), c.framePosition) << c.rect.left << "," << c.rect.top;
    }
    // Insertion takes the position unrounded.
    const QPointF small = TextFramePosition({100, 30}, {64, 64}, {200, 200});
    EXPECT_FLOAT_EQ(float(small.x()), 32.0f);
    EXPECT_FLOAT_EQ(float(small.y()), 9.6f);
}

TEST(TextRect, RightAndBottomAreWhereTheDrawnTextEnds)
{
    const struct {
        TextRect rect;
        QSize text;
        QSize frame;
        QSize preview;
        TextRect expected;
    } cases[] = {
        // Drawn at frame (57, 17); it ends at frame (97, 37), which the
        // preview shows at 97 · 444 / 256 = 168.2 and 37 · 111 / 64 = 64.2.
        {{100, 30, 0, 0}, {40, 20}, kLargeFrame, kLargePreview, {100, 30, 168, 64}},
        {{100, 30, 0, 0}, {40, 20}, kSmallFrame, kSmallPreview, {100, 30, 168, 64}},
        // Hanging past the edge: the rectangle goes on past the preview.
        {{436, 103, 0, 0}, {60, 15}, kLargeFrame, kLargePreview, {436, 103, 539, 128}},
        {{100, 30, 0, 0}, {40, 20}, {256, 64}, {512, 128}, {100, 30, 180, 70}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithTextSize(c.rect, c.text, c.frame, c.preview), c.expected) << c.rect.left;
}

TEST(TextRect, DrawnTextNeverLeavesItsGrabArea)
{
    // Wherever it is dragged, the text's first drawn column and row on the
    // preview lie within the hit margin of left and top.
    for (const QSize preview : {kLargePreview, kSmallPreview}) {
        const QSize frame = preview == kLargePreview ? kLargeFrame : kSmallFrame;
        for (int left = 0; left < preview.width(); ++left) {
            const TextRect rect = WithTextSize({left, left % preview.height(), 0, 0}, {30, 12}, frame, preview);
            const QPointF at = TextFramePosition(rect, frame, preview);
            const int drawnLeft = int(at.x()) * preview.width() / frame.width();
            const int drawnTop = int(at.y()) * preview.height() / frame.height();
            ASSERT_LE(drawnLeft, rect.left);
            ASSERT_GE(drawnLeft, rect.left - kTextHitMargin) << left;
            ASSERT_LE(drawnTop, rect.top);
            ASSERT_GE(drawnTop, rect.top - kTextHitMargin) << left;
        }
    }
}

}  // namespace
}  // namespace frameloom
