/*
 * Checks how a picture turns into a region of the pixels that differ from its key colour. The key
 * is read from the bottom-left pixel of the whole picture, so each test controls that pixel
 * through its fill or a setPixel. Expected regions are built from rectangles, from an area count
 * or pixel by pixel.
 */
#include "ui/opaque_region.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

const QRgb kKey = qRgb(0, 255, 0);

// The rectangles of a QRegion do not overlap, so their sum counts each pixel once.
qint64 Area(const QRegion& region)
{
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(OpaqueRegion, AllKeyColourGivesEmptyRegion)
{
    EXPECT_TRUE(OpaqueRegion(Filled(40, 30, kKey), 0, 0, 40, 30).isEmpty());
}

TEST(OpaqueRegion, OnlyBottomLeftKeyPixelGivesFullRectangleMinusOne)
{
    QImage image = Filled(800, 622, qRgb(40, 50, 60));
    // Row 621 is the last of 622, so this one pixel sets the key and is also the one pixel left
    // out.
    image.setPixel(0, 621, kKey);
    const QRegion region = OpaqueRegion(image, 0, 0, 800, 622);
    EXPECT_EQ(Area(region), 800LL * 622 - 1);
    EXPECT_FALSE(region.contains(QPoint(0, 621)));
    EXPECT_TRUE(region.contains(QPoint(1, 621)));
    EXPECT_TRUE(region.contains(QPoint(0, 620)));
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 800, 622));
}

TEST(OpaqueRegion, KeyIsTheWholeBitmapsBottomLeftAndRegionIsRelativeToTheRectangle)
{
    // Key red (bottom-left); a green block inside the rectangle counts as shape.
    QImage image = Filled(20, 10, qRgb(255, 0, 0));
    for (int y = 2; y < 5; ++y)
        for (int x = 12; x < 16; ++x)
            image.setPixel(x, y, qRgb(0, 255, 0));
    // The arguments are left, top, right and bottom edges. The block starts at (12, 2), which less
    // the corner (10, 1) gives (2, 1).
    const QRegion region = OpaqueRegion(image, 10, 1, 20, 10);
    EXPECT_EQ(region, QRegion(QRect(2, 1, 4, 3)));
}

TEST(OpaqueRegion, ClampsTheRectangleAndComparesExact24BitColours)
{
    QImage image = Filled(8, 4, kKey);
    image.setPixel(7, 0, qRgb(0, 254, 0));  // one step away from the key
    // Offsets count from the clamped corner (0, 0), not from (-5, -5), so the pixel stays at x =
    // 7.
    const QRegion region = OpaqueRegion(image, -5, -5, 100, 100);
    EXPECT_EQ(region, QRegion(QRect(7, 0, 1, 1)));
}

TEST(OpaqueRegion, EqualsTheUnionOfRunsOnANoisyPicture)
{
    // The fast construction must describe exactly the runs a per-run union makes.
    QRandomGenerator random(7);
    QImage image(61, 37, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.bounded(3) == 0 ? kKey : qRgb(9, 9, 9));
    // Without this the random fill could leave grey in the corner and swap key and shape.
    image.setPixel(0, 36, kKey);
    QRegion expected;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kKey)
                expected += QRect(x, y, 1, 1);
    const QRegion region = OpaqueRegion(image, 0, 0, 61, 37);
    EXPECT_EQ(region, expected);
    // A further union works on the inner order of the rectangles, so it would show a badly ordered
    // region.
    EXPECT_EQ(region.united(QRect(0, 0, 1, 1)), expected.united(QRect(0, 0, 1, 1)));
}

}  // namespace
}  // namespace frameloom
