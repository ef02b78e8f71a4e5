// Cutting crop rectangles out of source pictures: the rectangle's right column
// and bottom row belong to it, so a rectangle of the frame's size is an exact
// copy at every zoom.

#include "generate/crop_to_picture.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// Every pixel differs from its neighbours in both directions, so a cut one
// pixel too narrow, a stretch or a shift changes the result.
QImage Numbered(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x % 251, (y * 3) % 256, (x / 251) * 64 + y % 61));
    return picture;
}

ImagingEngine Holding(const QImage& picture)
{
    ImagingEngine engine;
    engine.SetBitmap(picture);
    return engine;
}

CropRect Rect(int l, int t, int r, int b, int zoom, QSize picture)
{
    CropRect c;
    c.Left = l;
    c.Top = t;
    c.Right = r;
    c.Bottom = b;
    c.Zoom = zoom;
    c.ImageWidth = picture.width();
    c.ImageHeight = picture.height();
    return c;
}

TEST(CropToPicture, AFrameSizedRectangleIsAnExactCopyAtEveryZoom)
{
    struct Case {
        QSize picture;
        int l, t, r, b, zoom;
        QRect expected;  // source pixels the frame must equal
        bool large;
    };
    const Case cases[] = {
        {{256, 64}, 0, 0, 255, 63, 100, {0, 0, 256, 64}, true},
        {{256, 64}, 0, 0, 511, 127, 200, {0, 0, 256, 64}, true},  // 512 x 128 viewer pixels
        {{300, 100}, 10, 5, 265, 68, 100, {10, 5, 256, 64}, true},
        {{300, 100}, 20, 10, 531, 137, 200, {10, 5, 256, 64}, true},
        {{120, 90}, 7, 3, 70, 66, 100, {7, 3, 64, 64}, false},
        {{120, 90}, 28, 12, 283, 267, 400, {7, 3, 64, 64}, false},
    };
    for (const Case& c : cases) {
        const QImage picture = Numbered(c.picture.width(), c.picture.height());
        const ImagingEngine source = Holding(picture);
        ImagingEngine target;
        const CropRect r = Rect(c.l, c.t, c.r, c.b, c.zoom, c.picture);
        ASSERT_TRUE(CropToPicture(r, source, target, c.zoom, OutputFrameSize(c.large)));
        EXPECT_EQ(target.Bitmap(), picture.copy(c.expected))
            << c.l << "," << c.t << "-" << c.r << "," << c.b << " at " << c.zoom;
    }
}

TEST(CropToPicture, TheTravellingCropIsExactToo)
{
    // The same place marked at zoom 100 and at zoom 200: every frame between
    // them cuts the same 256 x 64 pixels, without a stretch.
    const QImage picture = Numbered(300, 100);
    const ImagingEngine source = Holding(picture);
    const CropRect start = Rect(10, 5, 265, 68, 100, picture.size());
    const CropRect end = Rect(20, 10, 531, 137, 200, picture.size());
    for (int i = 0; i <= 4; ++i) {
        ImagingEngine target;
        ASSERT_TRUE(InterpolatedCrop(start, end, i, 4, source, target, OutputFrameSize(true)));
        EXPECT_EQ(target.Bitmap(), picture.copy(10, 5, 256, 64)) << "step " << i;
    }
    // A whole-picture rectangle on a 256 x 64 picture applied to a picture
    // twice the size takes all of it.
    const QImage twice = Numbered(512, 128);
    ImagingEngine target;
    ASSERT_TRUE(InterpolatedCrop(Rect(0, 0, 255, 63, 100, {256, 64}), Rect(0, 0, 255, 63, 100, {256, 64}), 1, 2,
                                 Holding(twice), target, OutputFrameSize(true)));
    ImagingEngine whole = Holding(twice);
    ASSERT_EQ(whole.Size(256, 64), kEngineOk);
    EXPECT_EQ(target.Bitmap(), whole.Bitmap());
}

TEST(CropToPicture, ARectangleOnThePicturesBorderCutsNoBlackColumn)
{
    // The editor lets Right and Bottom reach the displayed width and height:
    // the frame line then lies on the picture's border, and the cut stops there.
    const QImage picture = Numbered(256, 64);
    ImagingEngine target;
    ASSERT_TRUE(
        CropToPicture(Rect(1, 1, 256, 64, 100, picture.size()), Holding(picture), target, 100, OutputFrameSize(true)));
    ImagingEngine expected = Holding(picture.copy(1, 1, 255, 63));
    ASSERT_EQ(expected.Size(256, 64), kEngineOk);
    EXPECT_EQ(target.Bitmap(), expected.Bitmap());
}

TEST(CropToPicture, SmallerRectanglesKeepTheirLastColumnAndRow)
{
    // 128 x 32 viewer pixels at zoom 100 are 128 x 32 source pixels, doubled.
    const QImage picture = Numbered(200, 80);
    ImagingEngine target;
    ASSERT_TRUE(CropToPicture(Rect(30, 20, 157, 51, 100, picture.size()), Holding(picture), target, 100,
                              OutputFrameSize(true)));
    ImagingEngine expected = Holding(picture.copy(30, 20, 128, 32));
    ASSERT_EQ(expected.Size(256, 64), kEngineOk);
    EXPECT_EQ(target.Bitmap(), expected.Bitmap());
}

}  // namespace
}  // namespace frameloom
