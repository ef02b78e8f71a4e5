/*
 * Pins down the viewer's layout and frame number rules as plain calls: numbers or text go in and
 * the returned values are compared, with no window or loaded picture. The tests keep no state
 * between them, so their order does not matter.
 */
#include "source/viewer_layout.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

enum : int { kAreaWidth = 461, kAreaHeight = 286 };

TEST(ViewerPlacementTest, CentresWhatFitsAndScrollsWhatDoesNot)
{
    // Offsets halve what is left of the 459 × 284 inner area, rounded down, but are at least 1: a
    // width of 200 gives (459 - 200) / 2 = 129, a full 459 gives 1.
    const struct {
        int w, h;
        ViewerPlacement expected;
    } cases[] = {
        {200, 100, {200, 100, 129, 92}}, {600, 200, {459, 217, 1, 33}},  // horizontal bar: 17 more rows, full width
        {300, 400, {317, 284, 71, 1}},                                   // vertical bar: 17 more columns, full height
        {900, 900, {459, 284, 1, 1}},    {459, 284, {459, 284, 1, 1}},   // exactly the inner area
    };
    for (const auto& c : cases) {
        const ViewerPlacement p = PlaceViewer(kAreaWidth, kAreaHeight, c.w, c.h);
        EXPECT_EQ(p.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.expected.height) << c.w << "x" << c.h;
        EXPECT_EQ(p.left, c.expected.left) << c.w << "x" << c.h;
        EXPECT_EQ(p.top, c.expected.top) << c.w << "x" << c.h;
    }
}

TEST(SliderTicksTest, TenthsFromTheMinimum)
{
    // The step is a tenth of the range but at least 1, and the maximum gets no tick: 1 to 101
    // steps by 10 and ends at 91.
    EXPECT_EQ(SliderTicks(1, 1), std::vector<int>{});
    EXPECT_EQ(SliderTicks(1, 5), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SliderTicks(1, 101), (std::vector<int>{1, 11, 21, 31, 41, 51, 61, 71, 81, 91}));
}

TEST(FrameFieldTest, TypingLeavingAndSpinning)
{
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("007"));
    EXPECT_FALSE(IsAllDigits("-3"));
    EXPECT_FALSE(IsAllDigits("1a"));

    EXPECT_EQ(FrameNumberAfterTyping("007", 20), 7);
    EXPECT_EQ(FrameNumberAfterTyping("25", 20), 20);
    EXPECT_EQ(FrameNumberAfterTyping("0", 20), 1);
    EXPECT_FALSE(FrameNumberAfterTyping("", 20));
    EXPECT_FALSE(FrameNumberAfterTyping("-", 20)) << "ignored while typing";

    // Leaving does not clamp as typing does: 21 falls back to the 9 passed last, where typed 25
    // became 20.
    EXPECT_EQ(FrameNumberOnLeave("-2", 1, 20, 9), 9);
    EXPECT_EQ(FrameNumberOnLeave("", 1, 20, 9), 9);
    EXPECT_EQ(FrameNumberOnLeave("21", 1, 20, 9), 9);
    EXPECT_EQ(FrameNumberOnLeave("12", 1, 20, 9), 12);

    EXPECT_EQ(FrameNumberAfterSpin("5", 1, 20), 6);
    EXPECT_EQ(FrameNumberAfterSpin("20", 1, 20), 20);
    EXPECT_EQ(FrameNumberAfterSpin("1", -1, 20), 1);
    EXPECT_EQ(FrameNumberAfterSpin("x", 1, 20), 1);
}

TEST(PreviewPlacementTest, SquareRules)
{
    // Up to 120 pixels a side the picture keeps its size, centred in a 128 square: (128 - 7) / 2
    // gives 60. Larger ones shrink to a longest side of 120 at 4, 4, uncentred: 256 × 64 becomes
    // 120 × 30.
    EXPECT_EQ(PreviewPlacement(64, 64), QRect(32, 32, 64, 64));
    EXPECT_EQ(PreviewPlacement(256, 64), QRect(4, 4, 120, 30));
    EXPECT_EQ(PreviewPlacement(100, 200), QRect(4, 4, 60, 120));
    EXPECT_EQ(PreviewPlacement(121, 121), QRect(4, 4, 120, 120));
    EXPECT_EQ(PreviewPlacement(120, 7), QRect(4, 60, 120, 7));
    EXPECT_TRUE(PreviewPlacement(0, 0).isNull());
}

}  // namespace
}  // namespace frameloom
