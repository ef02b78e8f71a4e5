/*
 * Checks the crop arithmetic on plain numbers, without a host or an editor. A rectangle's edges
 * are measured from the displayed picture's top left corner, and the viewer geometry's offset
 * turns them into control coordinates for hit tests, scrolling and drawing. The functions for
 * moving, resizing and clamping change the rectangle in place, so several tests are chains in
 * which one result is the input of the next call.
 */
#include "generate/crop_geometry.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// Sets the four edges and leaves the frame, zoom and picture size at the defaults of CropRect.
CropRect Rect(int l, int t, int r, int b)
{
    CropRect c;
    c.Left = l;
    c.Top = t;
    c.Right = r;
    c.Bottom = b;
    return c;
}

::testing::AssertionResult Same(const CropRect& got, int l, int t, int r, int b)
{
    // Looks at the edges alone; the frame, zoom and picture size are not compared.
    if (got.Left == l && got.Top == t && got.Right == r && got.Bottom == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.Left << "," << got.Top << ")-(" << got.Right << ","
                                         << got.Bottom << "), want (" << l << "," << t << ")-(" << r << "," << b << ")";
}

TEST(CropGeometry, HitTestBandsAroundEachLine)
{
    ViewerGeometry g;
    g.DstLeft = 10.7;  // truncated to 10
    g.DstTop = 20;
    const CropRect r = Rect(0, 0, 100, 50);  // control L 10, T 20, R 110, B 70
    struct Case {
        int x, y;
        HitCode want;
    };
    // A line catches the pointer up to two pixels to either side: Left at 10 takes x 8 to 12,
    // while 7 and 13 miss it. Where two bands cross, the corner wins. Rounding 10.7 to 11 instead
    // of cutting it would put x 8 outside.
    const Case cases[] = {
        {7, 40, HitCode::Outside},    {8, 40, HitCode::Left},          {12, 40, HitCode::Left},
        {8, 17, HitCode::Outside},    {8, 18, HitCode::TopLeft},       {12, 22, HitCode::TopLeft},
        {13, 22, HitCode::Top},       {107, 22, HitCode::Top},         {108, 22, HitCode::TopRight},
        {112, 22, HitCode::TopRight}, {113, 22, HitCode::Outside},     {12, 23, HitCode::Left},
        {60, 40, HitCode::Inside},    {108, 40, HitCode::Right},       {12, 68, HitCode::BottomLeft},
        {60, 68, HitCode::Bottom},    {110, 72, HitCode::BottomRight}, {60, 73, HitCode::Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(r, g, c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(CropGeometry, PointerTableFollowsHitCodes)
{
    EXPECT_EQ(PointerFor(HitCode::Outside), PointerShape::Default);
    EXPECT_EQ(PointerFor(HitCode::TopLeft), PointerFor(HitCode::BottomRight));
    EXPECT_EQ(PointerFor(HitCode::TopRight), PointerFor(HitCode::BottomLeft));
    // Opposite corners share a diagonal, but the two diagonals must stay apart.
    EXPECT_NE(PointerFor(HitCode::TopLeft), PointerFor(HitCode::TopRight));
    EXPECT_EQ(PointerFor(HitCode::Top), PointerFor(HitCode::Bottom));
    EXPECT_EQ(PointerFor(HitCode::Left), PointerFor(HitCode::Right));
    EXPECT_EQ(PointerFor(HitCode::Inside), PointerShape::Move);
}

TEST(CropGeometry, DragThatWouldTurnTheRectangleOverIsRefused)
{
    const CropRect r = Rect(10, 10, 50, 40);
    // Meeting the opposite edge already counts as turning over: 10 + 30 = 40 is Bottom, while 29
    // still leaves one row.
    EXPECT_TRUE(DragWouldTurnOver(r, HitCode::Top, 0, 30));
    EXPECT_FALSE(DragWouldTurnOver(r, HitCode::Top, 0, 29));
    // One axis is enough to refuse a corner drag: Bottom reaches Top although x does not move.
    EXPECT_TRUE(DragWouldTurnOver(r, HitCode::BottomRight, 0, -30));
    EXPECT_TRUE(DragWouldTurnOver(r, HitCode::Left, 40, 0));
    EXPECT_TRUE(DragWouldTurnOver(r, HitCode::TopRight, -40, 0));
    // A move shifts opposite edges together, so no distance can turn the rectangle over.
    EXPECT_FALSE(DragWouldTurnOver(r, HitCode::Inside, 400, 400));
}

TEST(CropGeometry, MoveStopsAtThePictureBorderKeepingTheSize)
{
    CropRect r = Rect(100, 10, 355, 73);
    // The limit is inclusive: Right stops at 640, and Left follows at 640 - 255 = 385 to keep the
    // width.
    MoveRect(r, 500, 0, 640, 480);
    EXPECT_TRUE(Same(r, 385, 10, 640, 73));  // Right reaches trunc(DstWidth)
    MoveRect(r, -1000, -1000, 640, 480);
    EXPECT_TRUE(Same(r, 0, 0, 255, 63));
}

TEST(CropGeometry, FreeResizeKeepsTenPixelsAndNeverSwapsEdges)
{
    CropRect r = Rect(20, 20, 120, 80);
    ResizeFree(r, HitCode::Left, 500, 0, 640, 480);
    EXPECT_TRUE(Same(r, 110, 20, 120, 80));  // stops at Right − 10
    ResizeFree(r, HitCode::BottomRight, 1000, 1000, 640, 480);
    EXPECT_TRUE(Same(r, 110, 20, 640, 480));
    ResizeFree(r, HitCode::Top, 0, -100, 640, 480);
    EXPECT_TRUE(Same(r, 110, 0, 640, 480));
}

TEST(CropGeometry, FixedResizeOfTheDefaultFrameKeeps255To63)
{
    CropRect r = Rect(0, 0, 255, 63);
    ResizeFixed(r, HitCode::BottomRight, 40, 0, 640, 480, 255, 63);
    // The horizontal drag drives the height, and the division cuts the fraction: 18585 / 255 =
    // 72.88 becomes 72.
    EXPECT_TRUE(Same(r, 0, 0, 295, 72));  // 295 × 63 / 255 = 72
}

TEST(CropGeometry, FixedResizeAnchorsTheOppositeSide)
{
    // A 100 × 50 rectangle in a 400 × 300 picture, ratio 2 : 1, each part
    // dragged outwards by 20 pixels.
    struct Case {
        HitCode hit;
        int dx, dy;
        int l, t, r, b;
    };
    // The dragged part sets one side and the ratio gives the other. TopLeft makes the width 120,
    // so the height is 60 and Top is 150 - 60 = 90. Dragging Top makes the height 70 and the width
    // 140, spread evenly about x 150, from 80 to 220.
    const Case cases[] = {
        {HitCode::TopLeft, -20, 0, 80, 90, 200, 150},       // bottom-right fixed
        {HitCode::TopRight, 20, 0, 100, 90, 220, 150},      // bottom-left fixed
        {HitCode::BottomLeft, -20, 0, 80, 100, 200, 160},   // top-right fixed
        {HitCode::BottomRight, 20, 0, 100, 100, 220, 160},  // top-left fixed
        {HitCode::Top, 0, -20, 80, 80, 220, 150},           // bottom fixed, centre x 150
        {HitCode::Bottom, 0, 20, 80, 100, 220, 170},        // top fixed
        {HitCode::Left, -20, 0, 80, 95, 200, 155},          // right fixed, centre y 125
        {HitCode::Right, 20, 0, 100, 95, 220, 155},         // left fixed
    };
    for (const Case& c : cases) {
        CropRect r = Rect(100, 100, 200, 150);
        ResizeFixed(r, c.hit, c.dx, c.dy, 400, 300, 2, 1);
        EXPECT_TRUE(Same(r, c.l, c.t, c.r, c.b)) << "hit " << int(c.hit);
    }
}

TEST(CropGeometry, FixedResizeIsHeldByThePictureEdges)
{
    // Growing the bottom-right corner past the picture's right edge: the width
    // is cut to W − Left and the height follows the ratio.
    CropRect r = Rect(300, 0, 355, 20);
    // The width would be 155, but only 400 - 300 = 100 columns are left, and 100 / 4 gives the
    // height 25.
    ResizeFixed(r, HitCode::BottomRight, 100, 0, 400, 300, 4, 1);
    EXPECT_TRUE(Same(r, 300, 0, 400, 25));
    // Shrinking below ten pixels on the driving side gives the minimum.
    r = Rect(0, 20, 80, 40);
    ResizeFixed(r, HitCode::Right, -100, 0, 400, 300, 4, 1);
    EXPECT_TRUE(Same(r, 0, 25, 40, 35));  // nh 10, nw 40, centred on y 30
}

TEST(CropGeometry, FixedResizeWithAZeroAspectSideChangesNothing)
{
    // Either side of the aspect may end up as a divisor, so a zero in one of them must leave the
    // rectangle alone.
    for (auto [aw, ah] : {std::pair{0, 63}, std::pair{255, 0}, std::pair{0, 0}}) {
        CropRect r = Rect(0, 0, 255, 63);
        ResizeFixed(r, HitCode::BottomRight, 40, 10, 640, 480, aw, ah);
        EXPECT_TRUE(Same(r, 0, 0, 255, 63));
    }
}

TEST(CropGeometry, AutoScrollShiftsOnlyWhenThePictureOverflowsTheViewingArea)
{
    ViewerGeometry g;
    g.ControlWidth = 400;
    g.ControlHeight = 300;
    g.SrcWidth = 800;   // wider than the control: 16-pixel margin
    g.SrcHeight = 200;  // lower: no margin
    g.DstWidth = 800;
    g.DstHeight = 200;
    g.PanelWidth = 400;
    g.PanelHeight = 300;
    // The right margin leaves 400 - 16 = 384 columns; the edge at 390 is 6 beyond them.
    EXPECT_EQ(AutoScrollShift(Rect(100, 10, 390, 60), g), QPoint(-6, 0));
    g.DstLeft = -50;
    // With the picture at -50 the left edge lies at 20 - 50 = -30, so it takes 30 to bring it back
    // to 0. The margin is not applied on this side.
    EXPECT_EQ(AutoScrollShift(Rect(20, 10, 200, 60), g), QPoint(30, 0));
    EXPECT_EQ(AutoScrollShift(Rect(100, 10, 200, 60), g), QPoint(0, 0));
    // Picture smaller than the viewing area: never scrolled.
    g.DstWidth = 300;
    // DstLeft is still -50, so the left edge is out of sight, yet the narrow picture stays where
    // it is.
    EXPECT_EQ(AutoScrollShift(Rect(20, 10, 200, 60), g), QPoint(0, 0));
}

TEST(CropGeometry, ClampAndCentre)
{
    CropRect r = Rect(500, 100, 755, 163);
    ClampToPicture(r, 640, 120);
    // Both sizes survive the clamp: 640 - 255 = 385 and 120 - 63 = 57.
    EXPECT_TRUE(Same(r, 385, 57, 640, 120));
    r = Rect(10, 10, 300, 100);
    ClampToPicture(r, 200, 50);
    EXPECT_TRUE(Same(r, 0, 0, 200, 50));  // larger than the picture: from 0

    ViewerGeometry g;
    g.ControlWidth = 400;
    g.ControlHeight = 300;
    EXPECT_EQ(CentreOffset(Rect(500, 400, 755, 463), g), QPoint(-429, -283));
    // Centring a rectangle this near the origin would need a positive offset; the result stops at
    // 0.
    EXPECT_EQ(CentreOffset(Rect(10, 10, 100, 50), g), QPoint(0, 0));
}

TEST(CropGeometry, FrameShapeAndHandles)
{
    ViewerGeometry g;
    g.DstLeft = 5.9;
    g.DstTop = -3;
    const CropFrameShape s = FrameShape(Rect(10, 20, 110, 60), g, kEndFrameColour);
    // The offset is cut towards zero, so 5.9 adds 5 and gives 15.
    EXPECT_EQ(s.L, 15);
    EXPECT_EQ(s.T, 17);
    EXPECT_EQ(s.R, 115);
    EXPECT_EQ(s.B, 57);
    // Handles are 5 x 5 squares centred on the corners: 15 - 2 = 13 and 17 - 2 = 15. Index 0 is
    // the top left corner and index 2 the bottom right.
    EXPECT_EQ(s.handles[0], QRect(13, 15, 5, 5));
    EXPECT_EQ(s.handles[2], QRect(113, 55, 5, 5));
    EXPECT_EQ(s.colour, qRgb(255, 0, 0));
}

TEST(CropGeometry, DefaultRectanglesFitNarrowAndLowPictures)
{
    struct Case {
        bool large;
        int bw, bh;
        int w, h;
    };
    // The large format keeps 4 : 1 and the small one is square, both shrunk by whichever side is
    // too short. A height of 40 gives 160 x 40; a width of 2 would give half a row, which is
    // raised to 1. A size of 0 x 0 leaves the full default.
    const Case cases[] = {
        {true, 0, 0, 256, 64}, {true, 640, 480, 256, 64}, {true, 200, 100, 200, 50}, {true, 300, 40, 160, 40},
        {true, 2, 100, 2, 1},  {false, 40, 30, 30, 30},   {false, 640, 480, 64, 64},
    };
    for (const Case& c : cases) {
        const CropRect r = DefaultCropRect(c.large, c.bw, c.bh);
        EXPECT_TRUE(Same(r, 0, 0, c.w - 1, c.h - 1)) << c.bw << "x" << c.bh;
        // ImageWidth and ImageHeight hold the rectangle's own size here, not the picture's: 640 x
        // 480 gives 256 and 64.
        EXPECT_EQ(r.ImageWidth, c.w);
        EXPECT_EQ(r.ImageHeight, c.h);
        EXPECT_EQ(r.Frame, 1);
        EXPECT_FALSE(r.Marked);
    }
}

TEST(CropGeometry, ResetFrameSizeFitsViewPictureAndZoom)
{
    FrameSizeInput in;
    in.viewWidth = 256;
    in.viewHeight = 64;
    in.viewer.DstWidth = 640;
    in.viewer.DstHeight = 480;
    EXPECT_EQ(ResetFrameSizeExtent(in), QPoint(256, 64));
    in.zoom = 50;
    EXPECT_EQ(ResetFrameSizeExtent(in), QPoint(128, 32));
    in.zoom = 100;
    in.viewer.DstWidth = 128;  // s = 0.5
    // The displayed width is half of 256, and the same factor is applied to the height, so the
    // shape is kept.
    EXPECT_EQ(ResetFrameSizeExtent(in), QPoint(128, 32));
    in.viewer.DstWidth = 640;
    in.hasPicture = true;
    in.viewer.BitmapWidth = 200;
    in.viewer.BitmapHeight = 100;
    EXPECT_EQ(ResetFrameSizeExtent(in), QPoint(200, 50));
    in.large = false;
    in.viewer.BitmapWidth = 40;
    // The small format is square, so the 40 columns also limit the height.
    EXPECT_EQ(ResetFrameSizeExtent(in), QPoint(40, 40));
}

TEST(CropGeometry, PositionLabels)
{
    const CropRect r;
    EXPECT_EQ(StartPosText(r), QStringLiteral("Start 1:(0,0)-(256,64)"));
    CropRect e = Rect(3, 4, 12, 24);
    e.Frame = 7;
    // Sizes count both edges: 12 - 3 + 1 = 10 and 24 - 4 + 1 = 21.
    EXPECT_EQ(EndPosText(e), QStringLiteral("End 7:(3,4)-(10,21)"));
}

}  // namespace
}  // namespace frameloom
