// Moving text: where the text lies in each frame it goes into, and what the
// frames hold. Small exact fixtures: a few pixels of known colours laid into
// frames a few pixels wide.

#include "ink_layer.h"

#include "output/output_sequence.h"
#include "text/text_insertion.h"
#include "text/text_motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace frameloom {
namespace {

const QRgb kGround = qRgb(30, 60, 90);

using test::InkLayer;
using test::InkPixel;

OutputSequence Frames(int count, QSize size)
{
    OutputSequence sequence;
    for (int i = 0; i < count; ++i) {
        QImage frame(size, QImage::Format_RGB888);
        frame.fill(kGround);
        sequence.InsertFrame(-1, frame);
    }
    sequence.SetCurrentIndex(0);
    return sequence;
}

// The pixels of frame that are not the ground, with their colours.
std::vector<InkPixel> Changed(const QImage& frame)
{
    std::vector<InkPixel> out;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) & 0xffffff) != (kGround & 0xffffff))
                out.push_back({{x, y}, frame.pixel(x, y) & 0xffffff});
    return out;
}

void ExpectPixels(const QImage& frame, std::vector<InkPixel> expected)
{
    for (InkPixel& p : expected)
        p.colour &= 0xffffff;
    const std::vector<InkPixel> got = Changed(frame);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].at, expected[i].at) << i;
        EXPECT_EQ(got[i].colour, expected[i].colour) << i;
    }
}

TEST(EvenStep, RoundsEachStepToTheNearestPixelWithHalvesAwayFromZero)
{
    struct Case {
        int distance, steps;
        std::vector<int> offsets;  // k = 0 .. steps
    };
    const Case cases[] = {
        {10, 4, {0, 3, 5, 8, 10}},  // 2.5 a step: the halves round out
        {-10, 4, {0, -3, -5, -8, -10}},
        {7, 3, {0, 2, 5, 7}},     // 2.33 a step: 2, 3, 2
        {3, 4, {0, 1, 2, 2, 3}},  // less than a pixel a step
        {264, 39, {}},            // checked below for evenness
        {0, 5, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        for (std::size_t k = 0; k < c.offsets.size(); ++k)
            EXPECT_EQ(EvenStep(c.distance, int(k), c.steps), c.offsets[k]) << k;
        EXPECT_EQ(EvenStep(c.distance, c.steps, c.steps), c.distance);
        // Every step is the distance over the steps, rounded down or up.
        const int low = c.distance / c.steps;
        for (int k = 1; k <= c.steps; ++k) {
            const int step = EvenStep(c.distance, k, c.steps) - EvenStep(c.distance, k - 1, c.steps);
            EXPECT_TRUE(step == low || step == low + (c.distance < 0 ? -1 : 1)) << k << ": " << step;
        }
    }
    EXPECT_EQ(EvenStep(5, 0, 0), 0);
}

TEST(TextMotion, TravelOfATwoByTwoBlockOverFiveFramesLandsOnFivePlaces)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 255, 0);
    const TextLayer block = InkLayer({2, 2}, {{{0, 0}, red}, {{1, 0}, green}, {{0, 1}, green}, {{1, 1}, red}});
    OutputSequence sequence = Frames(7, {12, 6});
    const TextMotion travel{TextMotionKind::Travel, {11, 3}};
    // Frames 2..6 of 7: the first at (1, 0), the last at (11, 3), where the
    // frame's edge cuts the block's right column off.
    ASSERT_EQ(InsertMovingText(sequence.Base(), sequence.Edited(), 1, 5, block, {1.9, 0.4}, travel, 0), 5);
    const QPoint places[] = {{1, 0}, {4, 1}, {6, 2}, {9, 2}, {11, 3}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QPoint p = places[i];
        std::vector<InkPixel> expected = {
            {p, red}, {p + QPoint(1, 0), green}, {p + QPoint(0, 1), green}, {p + QPoint(1, 1), red}};
        if (p.x() == 11)
            expected = {{p, red}, {p + QPoint(0, 1), green}};
        ExpectPixels(sequence.EditedFrame(i + 1), expected);
    }
    for (int i : {0, 6})
        EXPECT_TRUE(Changed(sequence.EditedFrame(i)).empty()) << i;
    EXPECT_EQ(sequence.CurrentIndex(), 0);
}

TEST(TextMotion, AScrollEntersByTheLeadingColumnAndLeavesByTheTrailingOne)
{
    // A 5 x 5 picture whose glyphs cover the middle 3 x 3, each pixel its own
    // colour; the blank margin around them plays no part in the scroll.
    std::vector<InkPixel> ink;
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            ink.push_back({{x, y}, qRgb(40 * x, 40 * y, 200)});
    const TextLayer text = InkLayer({5, 5}, ink);
    auto inkAt = [](int x, int y) { return qRgb(40 * x, 40 * y, 200); };
    const QSize frame(8, 6);

    struct Case {
        TextMotionKind kind;
        std::vector<QPoint> places;         // of the picture's top-left, frames 1..5
        std::vector<InkPixel> first, last;  // what the first and last frame show
    };
    const QPoint at(2, 1);
    const Case cases[] = {
        // Left: glyph column 1 at frame column 7 first, column 3 at frame
        // column 0 last: 9 pixels in 4 steps of 2 or 3 (2.25 each).
        {TextMotionKind::ScrollLeft,
         {{6, 1}, {4, 1}, {1, 1}, {-1, 1}, {-3, 1}},
         {{{7, 2}, inkAt(1, 1)}, {{7, 3}, inkAt(1, 2)}, {{7, 4}, inkAt(1, 3)}},
         {{{0, 2}, inkAt(3, 1)}, {{0, 3}, inkAt(3, 2)}, {{0, 4}, inkAt(3, 3)}}},
        {TextMotionKind::ScrollRight,
         {{-3, 1}, {-1, 1}, {2, 1}, {4, 1}, {6, 1}},
         {{{0, 2}, inkAt(3, 1)}, {{0, 3}, inkAt(3, 2)}, {{0, 4}, inkAt(3, 3)}},
         {{{7, 2}, inkAt(1, 1)}, {{7, 3}, inkAt(1, 2)}, {{7, 4}, inkAt(1, 3)}}},
        // Up: glyph row 1 at frame row 5 first, row 3 at frame row 0 last.
        {TextMotionKind::ScrollUp,
         {{2, 4}, {2, 2}, {2, 0}, {2, -1}, {2, -3}},
         {{{3, 5}, inkAt(1, 1)}, {{4, 5}, inkAt(2, 1)}, {{5, 5}, inkAt(3, 1)}},
         {{{3, 0}, inkAt(1, 3)}, {{4, 0}, inkAt(2, 3)}, {{5, 0}, inkAt(3, 3)}}},
        {TextMotionKind::ScrollDown,
         {{2, -3}, {2, -1}, {2, 1}, {2, 2}, {2, 4}},
         {{{3, 0}, inkAt(1, 3)}, {{4, 0}, inkAt(2, 3)}, {{5, 0}, inkAt(3, 3)}},
         {{{3, 5}, inkAt(1, 1)}, {{4, 5}, inkAt(2, 1)}, {{5, 5}, inkAt(3, 1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const TextMotion motion{c.kind, {}};
        EXPECT_EQ(MotionPlaces(motion, at, TextInk(text), frame, 5), c.places);
        OutputSequence sequence = Frames(5, frame);
        ASSERT_EQ(InsertMovingText(sequence.Base(), sequence.Edited(), 0, 4, text, QPointF(at), motion, 0), 5);
        ExpectPixels(sequence.EditedFrame(0), c.first);
        ExpectPixels(sequence.EditedFrame(4), c.last);
    }
}

TEST(TextMotion, OneFrameTakesTheStartPlaceAndAStillTextStaysPut)
{
    const QRect ink(1, 1, 3, 3);
    const QSize frame(8, 6);
    EXPECT_EQ(MotionPlaces({TextMotionKind::Travel, {50, 50}}, {2, 1}, ink, frame, 1), (std::vector<QPoint>{{2, 1}}));
    EXPECT_EQ(MotionPlaces({TextMotionKind::ScrollLeft, {}}, {2, 1}, ink, frame, 1), (std::vector<QPoint>{{6, 1}}));
    EXPECT_TRUE(MotionPlaces({TextMotionKind::Travel, {50, 50}}, {2, 1}, ink, frame, 0).empty());
    EXPECT_EQ(MotionPlaces({TextMotionKind::Still, {50, 50}}, {-3, 70}, ink, frame, 3),
              (std::vector<QPoint>{{-3, 70}, {-3, 70}, {-3, 70}}));
    // Nothing drawn: the scroll runs as of one pixel at the picture's corner.
    EXPECT_EQ(MotionPlaces({TextMotionKind::ScrollLeft, {}}, {2, 1}, QRect(), frame, 2),
              (std::vector<QPoint>{{7, 1}, {0, 1}}));
}

TEST(TextMotion, ARangePastTheLastFrameMovesOverTheFramesItReaches)
{
    const TextLayer dot = InkLayer({1, 1}, {{{0, 0}, qRgb(255, 255, 0)}});
    OutputSequence sequence = Frames(4, {10, 3});
    // Frames 3..9 asked, 3..4 there: the travel spreads over those two.
    ASSERT_EQ(
        InsertMovingText(sequence.Base(), sequence.Edited(), 2, 8, dot, {0, 0}, {TextMotionKind::Travel, {9, 2}}, 1),
        2);
    ExpectPixels(sequence.EditedFrame(2), {{{0, 0}, qRgb(255, 255, 0)}});
    ExpectPixels(sequence.EditedFrame(3), {{{9, 2}, qRgb(255, 255, 0)}});
    EXPECT_EQ(sequence.CurrentIndex(), 1);
}

}  // namespace
}  // namespace frameloom
