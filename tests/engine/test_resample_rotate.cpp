// Size and Rotate.

#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

using namespace frameloom;
using namespace frameloom::testing;

// Checks Size and Rotate of ImagingEngine on small pictures whose results can be worked out by
// hand. Shrinking averages the area each output pixel covers, while enlarging interpolates between
// source pixel centres. Rotate takes hundredths of a degree, positive clockwise, and a colour for
// the corners that a slanted picture leaves open. Both calls replace the engine's picture, so each
// case starts from a new engine.
TEST(Size, FlatPicturesStayFlatAtEverySize)
{
    const QSize cases[][2] = {
        {{640, 480}, {256, 64}}, {{37, 11}, {256, 64}},  // enlarging
        {{300, 20}, {64, 64}},                           // shrinking one way, enlarging the other
        {{1, 1}, {5, 3}},        {{5, 3}, {1, 1}},      {{256, 64}, {256, 64}},
    };
    for (const auto& c : cases) {
        ImagingEngine e = EngineWith(Flat(c[0].width(), c[0].height(), qRgb(201, 13, 77)));
        ASSERT_EQ(e.Size(c[1].width(), c[1].height()), kEngineOk);
        EXPECT_EQ(e.BitmapWidth(), c[1].width());
        EXPECT_EQ(e.BitmapHeight(), c[1].height());
        // One exact colour means that the weights of every output pixel add up to one, at the
        // borders as well; any loss in rounding would add a second colour.
        EXPECT_EQ(ColoursOf(e), (std::set<QRgb>{qRgb(201, 13, 77)})) << c[0].width() << "x" << c[0].height();
    }
}

TEST(Size, ShrinkingAveragesTheCoveredArea)
{
    // Columns alternate 0 and 200: halving gives their mean everywhere.
    ImagingEngine e =
        EngineWith(MakePicture(8, 4, [](int x, int) { return x % 2 ? qRgb(200, 0, 100) : qRgb(0, 0, 0); }));
    // Each output pixel covers two columns and two rows: (0 + 200) / 2 is 100 in red and (0 + 100)
    // / 2 is 50 in blue.
    EXPECT_EQ(e.Size(4, 2), kEngineOk);
    EXPECT_EQ(ColoursOf(e), (std::set<QRgb>{qRgb(100, 0, 50)}));
    // A third of a pixel's area counts for a third.
    ImagingEngine third = EngineWith(MakePicture(3, 1, [](int x, int) { return qRgb(x == 0 ? 90 : 0, 0, 0); }));
    EXPECT_EQ(third.Size(1, 1), kEngineOk);
    EXPECT_EQ(third.Pixel(0, 0), qRgb(30, 0, 0));
}

TEST(Size, EnlargingInterpolatesBetweenNeighbours)
{
    ImagingEngine e = EngineWith(MakePicture(2, 1, [](int x, int) { return qRgb(x ? 200 : 0, 0, 0); }));
    EXPECT_EQ(e.Size(8, 1), kEngineOk);
    // Monotonic ramp from the left colour to the right one, ends kept.
    EXPECT_EQ(e.Pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(e.Pixel(7, 0), qRgb(200, 0, 0));
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(qRed(e.Pixel(x, 0)), qRed(e.Pixel(x - 1, 0)));
    // Pixels 3 and 4 sample the source at 0.375 and 0.625, about 75 and 125 in red, so neither may
    // have reached the far end.
    EXPECT_GT(qRed(e.Pixel(4, 0)), 0);
    EXPECT_LT(qRed(e.Pixel(3, 0)), 200);
}

TEST(Size, EightBitBecomesTwentyFourAndBadSizesFail)
{
    ImagingEngine e;
    EXPECT_EQ(e.CreateBitmap(10, 10, 8), kEngineOk);
    EXPECT_EQ(e.Size(5, 5), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 24);
    EXPECT_NE(e.Size(0, 5), kEngineOk);
    EXPECT_NE(e.Size(5, -1), kEngineOk);
    EXPECT_NE(e.Size(100000, 5), kEngineOk);
    // The width of 5 comes from the one successful call, so the three refused sizes changed
    // nothing.
    EXPECT_EQ(e.BitmapWidth(), 5);
    ImagingEngine none;
    EXPECT_EQ(none.Size(5, 5), kEngineNoPicture);
}

TEST(Rotate, QuarterTurnsMovePixelsExactly)
{
    const QImage source = MakePicture(3, 2, [](int x, int y) { return qRgb(x, y, 7); });
    struct Case {
        int angle;
        int w, h;
        QPoint whereTopLeftGoes;
    };
    // A quarter turn swaps width and height. Angles wrap at 36000: -9000 lands where 27000 does,
    // and 36000 + 9000 where 9000 does.
    const Case cases[] = {
        {0, 3, 2, {0, 0}},     {9000, 2, 3, {1, 0}},  // clockwise: top-left goes top-right
        {18000, 3, 2, {2, 1}}, {27000, 2, 3, {0, 2}}, {-9000, 2, 3, {0, 2}}, {36000 + 9000, 2, 3, {1, 0}},
    };
    for (const Case& c : cases) {
        ImagingEngine e = EngineWith(source);
        ASSERT_EQ(e.Rotate(c.angle, qRgb(255, 0, 0)), kEngineOk);
        EXPECT_EQ(e.BitmapWidth(), c.w) << c.angle;
        EXPECT_EQ(e.BitmapHeight(), c.h) << c.angle;
        EXPECT_EQ(e.Pixel(c.whereTopLeftGoes.x(), c.whereTopLeftGoes.y()), qRgb(0, 0, 7)) << c.angle;
        // The source has six pixels of six different colours, so a pixel copied twice would leave
        // fewer.
        EXPECT_EQ(ColoursOf(e).size(), 6u);  // nothing lost, nothing filled
    }
}

TEST(Rotate, OtherAnglesGrowAndFillTheCorners)
{
    ImagingEngine e = EngineWith(Flat(40, 20, qRgb(0, 0, 255)));
    ASSERT_EQ(e.Rotate(4500, qRgb(255, 255, 0)), kEngineOk);
    // Bounding box of the turned rectangle: (40 + 20) / sqrt(2) on each side.
    EXPECT_NEAR(e.BitmapWidth(), 43, 1);
    EXPECT_NEAR(e.BitmapHeight(), 43, 1);
    const int w = e.BitmapWidth(), h = e.BitmapHeight();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(e.Pixel(x, y), qRgb(255, 255, 0));
    EXPECT_EQ(e.Pixel(w / 2, h / 2), qRgb(0, 0, 255));
}

TEST(Rotate, SmallAngleKeepsThePictureAndFillsThin)
{
    ImagingEngine e = EngineWith(Flat(100, 50, qRgb(10, 10, 10)));
    EXPECT_EQ(e.Rotate(100, qRgb(0, 0, 0)), kEngineOk);  // one degree
    // At one degree the box is 100 · cos + 50 · sin = 100.9 wide and 50 · cos + 100 · sin = 51.7
    // high, which the bounds allow to be rounded down or up.
    EXPECT_GE(e.BitmapWidth(), 100);
    EXPECT_LE(e.BitmapWidth(), 102);
    EXPECT_GE(e.BitmapHeight(), 51);
    EXPECT_EQ(e.Pixel(e.BitmapWidth() / 2, e.BitmapHeight() / 2), qRgb(10, 10, 10));
}

TEST(Size, BilinearSamplesAtPixelCentres)
{
    // Output pixel i of an enlargement by 2 samples the source at
    // (i + 0.5) / 2 - 0.5: -0.25, 0.25, 0.75, ... between source centres,
    // the ends held. A source of 0, 100, 200 becomes 0, 25, 75, 125, 175, 200.
    const int expected[] = {0, 25, 75, 125, 175, 200};
    // The same numbers are expected across and down, so both axes must follow one rule. Steps of
    // 100 make the quarter positions whole numbers, and no result depends on rounding.
    ImagingEngine across = EngineWith(MakePicture(3, 1, [](int x, int) { return qRgb(100 * x, 0, 0); }));
    ASSERT_EQ(across.Size(6, 1), kEngineOk);
    ImagingEngine down = EngineWith(MakePicture(1, 3, [](int, int y) { return qRgb(0, 100 * y, 0); }));
    ASSERT_EQ(down.Size(1, 6), kEngineOk);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(across.Pixel(i, 0), qRgb(expected[i], 0, 0)) << i;
        EXPECT_EQ(down.Pixel(0, i), qRgb(0, expected[i], 0)) << i;
    }
    // By 4: centres at (i + 0.5) / 4 - 0.5 = -0.375, -0.125, 0.125, 0.375, ...
    ImagingEngine four = EngineWith(MakePicture(2, 1, [](int x, int) { return qRgb(0, 0, 160 * x); }));
    ASSERT_EQ(four.Size(8, 1), kEngineOk);
    // Pixel 2 samples at 0.125 and gets 160 / 8 = 20. Pixel 6 would sample at 1.125, past the last
    // centre, and is held at 160.
    const int quarter[] = {0, 0, 20, 60, 100, 140, 160, 160};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(four.Pixel(i, 0), qRgb(0, 0, quarter[i])) << i;
}
