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

TEST(TextRect, DragIsRefusedPerAxis)
{
    const QSize preview(512, 128);
    const TextRect rect{5, 10, 105, 40};
    // Left past the edge: x stays, y still follows.
    EXPECT_EQ(DragTextRect(rect, {50, 20}, {40, 30}, preview), (TextRect{5, 20, 105, 50}));
    // Up past the top edge: y stays, x follows.
    EXPECT_EQ(DragTextRect(rect, {50, 20}, {60, 5}, preview), (TextRect{15, 10, 115, 40}));
    // Right beyond the preview's width is refused; down within it is not.
    EXPECT_EQ(DragTextRect(rect, {50, 20}, {460, 30}, preview), (TextRect{5, 20, 105, 50}));
    EXPECT_EQ(DragTextRect(rect, {50, 20}, {457, 30}, preview), (TextRect{412, 20, 512, 50}));
    // A text already wider than the preview may still move left.
    const TextRect wide{100, 0, 600, 20};
    EXPECT_EQ(DragTextRect(wide, {300, 5}, {290, 5}, preview), (TextRect{90, 0, 590, 20}));
}

TEST(TextRect, PreviewPositionsMapToFramePixels)
{
    const TextRect rect{100, 30, 0, 0};
    EXPECT_EQ(TextFramePosition(rect, {256, 64}, {512, 128}), QPointF(50, 15));
    const QPointF small = TextFramePosition(rect, {64, 64}, {200, 200});
    EXPECT_FLOAT_EQ(float(small.x()), 32.0f);
    EXPECT_FLOAT_EQ(float(small.y()), 9.6f);
    EXPECT_EQ(TextFramePosition(rect, {256, 64}, {0, 0}), QPointF(100, 30));
    // Right and bottom cover the text as the preview shows it.
    EXPECT_EQ(WithTextSize(rect, {40, 20}, {256, 64}, {512, 128}), (TextRect{100, 30, 180, 70}));
}

}  // namespace
}  // namespace frameloom
