// Fill, Pixel, Trim and Combine: exact pixel results.

#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

using namespace frameloom;
using namespace frameloom::testing;

// Checks that drawing, cropping and combining in ImagingEngine give exact colours, clip at the
// picture's edges and report errors where they should. Each test builds its own engines, blank
// through CreateBitmap or filled through EngineWith, and reads results back with Pixel or
// ColoursOf. Some source pictures carry a pixel's coordinates in its colour, so a colour read
// afterwards tells which source pixel arrived there.
TEST(Geometry, FillSetsEveryPixel)
{
    ImagingEngine e;
    EXPECT_EQ(e.CreateBitmap(6, 5, 24), kEngineOk);
    ASSERT_EQ(e.Fill(qRgb(1, 2, 3)), kEngineOk);
    EXPECT_EQ(ColoursOf(e), (std::set<QRgb>{qRgb(1, 2, 3)}));
}

TEST(Geometry, FillAndPixelOnEightBitPictures)
{
    ImagingEngine e;
    EXPECT_EQ(e.CreateBitmap(4, 4, 8), kEngineOk);  // grey ramp palette
    EXPECT_EQ(e.Fill(qRgb(9, 9, 9)), kEngineOk);    // a palette colour keeps 8 bits
    EXPECT_EQ(e.BitmapBits(), 8);
    EXPECT_EQ(e.Pixel(3, 3), qRgb(9, 9, 9));
    // This write turns the whole picture to 24 bits, so the 8-bit checks must come before it.
    // Pixel (1, 0) then shows that the conversion kept the filled grey.
    e.SetPixel(0, 0, qRgb(200, 10, 10));  // not in the palette: becomes 24-bit
    EXPECT_EQ(e.BitmapBits(), 24);
    EXPECT_EQ(e.Pixel(0, 0), qRgb(200, 10, 10));
    EXPECT_EQ(e.Pixel(1, 0), qRgb(9, 9, 9));
}

TEST(Geometry, PixelOutsideIsZeroAndSetPixelOutsideIsIgnored)
{
    ImagingEngine e = EngineWith(Flat(3, 3, qRgb(5, 5, 5)));
    // Each point lies one step past a different edge. The first names std::pair because a list of
    // bare braces has no type to deduce.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
        EXPECT_EQ(e.Pixel(x, y), 0u);
        e.SetPixel(x, y, qRgb(255, 255, 255));
    }
    EXPECT_EQ(ColoursOf(e).size(), 1u);
}

TEST(Geometry, TrimKeepsTheClippedRectangle)
{
    const QImage source = MakePicture(10, 8, [](int x, int y) { return qRgb(x, y, 0); });
    struct Case {
        QRect asked;
        QRect kept;
    };
    // The second case asks for columns -3 to 1 and rows -2 to 1; only 0 and 1 exist on each axis,
    // so 2 × 2 pixels stay.
    const Case cases[] = {
        {{2, 3, 4, 2}, {2, 3, 4, 2}},
        {{-3, -2, 5, 4}, {0, 0, 2, 2}},
        {{8, 6, 10, 10}, {8, 6, 2, 2}},
        {{0, 0, 10, 8}, {0, 0, 10, 8}},
    };
    for (const Case& c : cases) {
        ImagingEngine e = EngineWith(source);
        EXPECT_EQ(e.Trim(c.asked.x(), c.asked.y(), c.asked.width(), c.asked.height()), kEngineOk);
        ASSERT_EQ(e.BitmapWidth(), c.kept.width());
        ASSERT_EQ(e.BitmapHeight(), c.kept.height());
        EXPECT_EQ(e.Pixel(0, 0), qRgb(c.kept.x(), c.kept.y(), 0));
        EXPECT_EQ(e.Pixel(c.kept.width() - 1, c.kept.height() - 1), qRgb(c.kept.right(), c.kept.bottom(), 0));
    }
    ImagingEngine e = EngineWith(source);
    EXPECT_NE(e.Trim(20, 20, 5, 5), kEngineOk);  // wholly outside: unchanged
    EXPECT_NE(e.Trim(1, 1, 0, 5), kEngineOk);
    EXPECT_EQ(e.BitmapWidth(), 10);
}

TEST(Geometry, CombineOperationsPerChannel)
{
    const QRgb dst = qRgb(0xF0, 0x0F, 0x80);
    const QRgb src = qRgb(0x3C, 0xFF, 0x90);
    struct Case {
        CombineOp op;
        QRgb result;
    };
    // Worked on red: 0xF0 & 0x3C is 0x30, 0xF0 | 0x3C is 0xFC, and 0xF0 + 0x3C is 0x12C, held at
    // 0xFF. Add overflows in all three channels here; the sum after the loop stays in range.
    const Case cases[] = {
        {CombineOp::Copy, src},
        {CombineOp::And, qRgb(0x30, 0x0F, 0x80)},
        {CombineOp::Or, qRgb(0xFC, 0xFF, 0x90)},
        {CombineOp::Add, qRgb(0xFF, 0xFF, 0xFF)},  // saturating
    };
    for (const Case& c : cases) {
        ImagingEngine e = EngineWith(Flat(4, 4, dst));
        ASSERT_EQ(e.Combine(1, 1, 2, 2, Flat(3, 3, src), 0, 0, c.op), kEngineOk);
        EXPECT_EQ(e.Pixel(1, 1), c.result) << int(c.op);
        EXPECT_EQ(e.Pixel(2, 2), c.result);
        EXPECT_EQ(e.Pixel(0, 0), dst);
        EXPECT_EQ(e.Pixel(3, 3), dst);
        EXPECT_EQ(e.Pixel(3, 1), dst);
    }
    ImagingEngine e = EngineWith(Flat(2, 2, qRgb(10, 20, 30)));
    EXPECT_EQ(e.Combine(0, 0, 2, 2, Flat(2, 2, qRgb(5, 6, 7)), 0, 0, CombineOp::Add), kEngineOk);
    EXPECT_EQ(e.Pixel(0, 0), qRgb(15, 26, 37));
}

TEST(Geometry, CombineClipsToBothPictures)
{
    // Source pixel (x, y) has red x, green y.
    const QImage src = MakePicture(4, 4, [](int x, int y) { return qRgb(x + 1, y + 1, 0); });
    struct Case {
        int dl, dt, w, h, sl, st;
        QRect written;    // destination area that changes
        QPoint firstSrc;  // source pixel copied to written.topLeft()
    };
    // Clipping one side moves the other with it. In the second case destination columns -2 to 1
    // and rows -1 to 2 lose two columns and one row, so copying starts at source pixel (2, 1) and
    // covers 2 × 3.
    const Case cases[] = {
        {2, 2, 4, 4, 0, 0, {2, 2, 4, 4}, {0, 0}},    // inside
        {-2, -1, 4, 4, 0, 0, {0, 0, 2, 3}, {2, 1}},  // negative destination
        {0, 0, 4, 4, -1, -3, {1, 3, 3, 1}, {0, 0}},  // negative source
        {5, 5, 10, 10, 0, 0, {5, 5, 1, 1}, {0, 0}},  // beyond the destination
        {0, 0, 10, 10, 3, 2, {0, 0, 1, 2}, {3, 2}},  // beyond the source
    };
    for (const Case& c : cases) {
        ImagingEngine e;
        EXPECT_EQ(e.CreateBitmap(6, 6, 24), kEngineOk);
        ASSERT_EQ(e.Combine(c.dl, c.dt, c.w, c.h, src, c.sl, c.st, CombineOp::Copy), kEngineOk);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // The final + 1 matches the source colours, which keeps source pixel (0, 0) apart
                // from the black background. In the second case pixel (1, 2) comes from source (3,
                // 3) and must be qRgb(4, 4, 0).
                const QRgb want = c.written.contains(x, y) ? qRgb(c.firstSrc.x() + x - c.written.x() + 1,
                                                                  c.firstSrc.y() + y - c.written.y() + 1, 0)
                                                           : qRgb(0, 0, 0);
                ASSERT_EQ(e.Pixel(x, y), want) << "case at " << c.dl << "," << c.dt << " pixel " << x << "," << y;
            }
    }
    ImagingEngine e;
    EXPECT_EQ(e.CreateBitmap(3, 3, 24), kEngineOk);
    // An empty area counts as success for Combine, while Trim reports an error for one.
    EXPECT_EQ(e.Combine(-10, -10, 5, 5, src, 0, 0, CombineOp::Copy), kEngineOk);  // no overlap
    EXPECT_EQ(e.Combine(0, 0, -5, 5, src, 0, 0, CombineOp::Copy), kEngineOk);
    EXPECT_EQ(ColoursOf(e), (std::set<QRgb>{qRgb(0, 0, 0)}));
    EXPECT_NE(e.Combine(0, 0, 1, 1, src, 0, 0, CombineOp(5)), kEngineOk);
}

TEST(Geometry, CombineWithItselfReadsTheOriginal)
{
    ImagingEngine e = EngineWith(MakePicture(4, 1, [](int x, int) { return qRgb(x * 10, 0, 0); }));
    // Source and destination overlap. Copying left to right in place would spread pixel 0 over the
    // whole row instead of giving 0, 0, 10, 20.
    EXPECT_EQ(e.Combine(1, 0, 3, 1, e, 0, 0, CombineOp::Copy), kEngineOk);
    EXPECT_EQ(e.Pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(e.Pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(e.Pixel(2, 0), qRgb(10, 0, 0));
    EXPECT_EQ(e.Pixel(3, 0), qRgb(20, 0, 0));
}

TEST(Geometry, CombineOfAnEightBitSourceUsesItsColours)
{
    ImagingEngine src;
    EXPECT_EQ(src.CreateBitmap(2, 2, 8), kEngineOk);
    EXPECT_EQ(src.Fill(qRgb(100, 100, 100)), kEngineOk);
    ImagingEngine e;
    EXPECT_EQ(e.CreateBitmap(2, 2, 24), kEngineOk);
    EXPECT_EQ(e.Combine(0, 0, 2, 2, src, 0, 0, CombineOp::Copy), kEngineOk);
    EXPECT_EQ(e.Pixel(1, 1), qRgb(100, 100, 100));
}
