// The unit's drawing: each pixel in the colour the unit shows for its palette
// entry, 1:1, enlarged by whole pixels, or as dots with gaps of the gap colour.

#include "unitview/unit_drawing.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// A 3 x 2 frame on a palette whose entries carry low bits the unit drops.
// Entry 2 is left out of the pixels; entry 7 lies past the table's end.
QImage PaletteFrame()
{
    QImage frame(3, 2, QImage::Format_Indexed8);
    frame.setColorTable({qRgb(255, 7, 130), qRgb(8, 15, 16), qRgb(1, 2, 3), qRgb(248, 248, 248), qRgb(100, 200, 50)});
    const uchar rows[2][3] = {{0, 1, 3}, {4, 7, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            frame.scanLine(y)[x] = rows[y][x];
    return frame;
}

// What the unit shows for each pixel of PaletteFrame, worked out by hand from
// the device colour's five bits per channel (no bit replication).
const QRgb kShown[2][3] = {
    {qRgb(248, 0, 128), qRgb(8, 8, 16), qRgb(248, 248, 248)},
    {qRgb(96, 200, 48), qRgb(0, 0, 0), qRgb(248, 0, 128)},
};

TEST(UnitDrawing, EachPixelIsTheUnitColourOfItsPaletteEntry)
{
    const QImage drawn = DrawUnitFrame(PaletteFrame(), UnitDrawing{1, UnitLook::Plain});
    ASSERT_EQ(drawn.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(drawn.pixel(x, y), kShown[y][x]) << x << "," << y;
    EXPECT_TRUE(ShowsReducedColours(PaletteFrame()));
}

// Draws the expected picture of kShown at scale with dots of scale - gap.
QImage Expected(int scale, int gap, QRgb gapColour)
{
    QImage expected(3 * scale, 2 * scale, QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const bool inGap = x % scale >= scale - gap || y % scale >= scale - gap;
            expected.setPixel(x, y, inGap ? gapColour : kShown[y / scale][x / scale]);
        }
    return expected;
}

TEST(UnitDrawing, DotsAreExactlyTheirColourAndGapsTheGapColour)
{
    struct Case {
        int scale;
        UnitLook look;
        int gap;  // columns and rows of gap at the right and bottom of each dot
    };
    const Case cases[] = {
        {1, UnitLook::Dots, 0},  {2, UnitLook::Dots, 1},  {3, UnitLook::Dots, 1},
        {5, UnitLook::Dots, 1},  {6, UnitLook::Dots, 2},  {8, UnitLook::Dots, 2},
        {2, UnitLook::Plain, 0}, {3, UnitLook::Plain, 0}, {8, UnitLook::Plain, 0},
    };
    for (const Case& c : cases) {
        const QImage drawn = DrawUnitFrame(PaletteFrame(), UnitDrawing{c.scale, c.look});
        EXPECT_EQ(drawn, Expected(c.scale, c.gap, kUnitGapColour))
            << "scale " << c.scale << (c.look == UnitLook::Dots ? " dots" : " plain");
    }
    // Another gap colour is used as given.
    EXPECT_EQ(DrawUnitFrame(PaletteFrame(), UnitDrawing{3, UnitLook::Dots, qRgb(0, 0, 60)}),
              Expected(3, 1, qRgb(0, 0, 60)));
    // The gap colour is no colour the unit could show for a dot.
    EXPECT_NE(UnitColour(kUnitGapColour), kUnitGapColour);
}

TEST(UnitDrawing, ScalesOutsideOneToEightAreClamped)
{
    EXPECT_EQ(DrawUnitFrame(PaletteFrame(), UnitDrawing{0, UnitLook::Dots}), Expected(1, 0, kUnitGapColour));
    EXPECT_EQ(DrawUnitFrame(PaletteFrame(), UnitDrawing{20, UnitLook::Dots}), Expected(8, 2, kUnitGapColour));
    EXPECT_EQ(UnitPictureSize(QSize(256, 64), UnitDrawing{3}), QSize(768, 192));
}

TEST(UnitDrawing, AFrameNotReducedYetShowsEachPixelOnTheUnitsColourGrid)
{
    QImage frame(2, 1, QImage::Format_RGB888);
    frame.setPixel(0, 0, qRgb(255, 7, 130));
    frame.setPixel(1, 0, qRgb(15, 16, 247));
    EXPECT_FALSE(ShowsReducedColours(frame));
    const QImage drawn = DrawUnitFrame(frame, UnitDrawing{2, UnitLook::Dots});
    EXPECT_EQ(drawn.pixel(0, 0), qRgb(248, 0, 128));
    EXPECT_EQ(drawn.pixel(2, 0), qRgb(8, 16, 240));
    EXPECT_EQ(drawn.pixel(1, 0), kUnitGapColour);
    // Other formats are read as 24-bit pictures.
    EXPECT_EQ(DrawUnitFrame(frame.convertToFormat(QImage::Format_ARGB32), UnitDrawing{2, UnitLook::Dots}), drawn);
}

// A 24-bit picture of `colours` distinct colours on the unit's grid (each
// channel a multiple of 8), the first pixel changed to `first`.
QImage GridColours(int colours, QRgb first)
{
    QImage frame(256, 2, QImage::Format_RGB888);
    for (int i = 0; i < 512; ++i) {
        const int c = i % colours;
        frame.setPixel(i % 256, i / 256, qRgb((c % 32) * 8, (c / 32) * 8, 248));
    }
    frame.setPixel(0, 0, first);
    return frame;
}

TEST(UnitDrawing, A24BitFrameAllInTheUnitsColoursCountsAsReduced)
{
    struct Case {
        const char* what;
        QImage frame;
        bool reduced;
    };
    const Case cases[] = {
        {"235 unit colours (a panel file's frame as loaded)", GridColours(235, qRgb(0, 0, 248)), true},
        {"one unit colour", GridColours(1, qRgb(0, 0, 248)), true},
        {"as ARGB32", GridColours(10, qRgb(0, 0, 248)).convertToFormat(QImage::Format_ARGB32), true},
        {"one pixel off the grid", GridColours(235, qRgb(0, 0, 249)), false},
        {"the highest bit the unit drops, in green", GridColours(3, qRgb(0, 4, 248)), false},
        {"a fourth bit set is on the grid", GridColours(3, qRgb(16, 8, 248)), true},
        {"236 unit colours: more than a save keeps", GridColours(236, qRgb(0, 0, 248)), false},
        {"no picture", QImage(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowsReducedColours(c.frame), c.reduced) << c.what;
}

TEST(UnitDrawing, DrawingIntoTheSameTargetReusesItsBuffer)
{
    QImage target;
    DrawUnitFrame(PaletteFrame(), UnitDrawing{3}, target);
    const uchar* buffer = target.constBits();
    QImage other = PaletteFrame();
    other.scanLine(0)[0] = 1;
    DrawUnitFrame(other, UnitDrawing{3}, target);
    EXPECT_EQ(target.constBits(), buffer);
    EXPECT_EQ(target.pixel(0, 0), kShown[0][1]);
    DrawUnitFrame(QImage(), UnitDrawing{3}, target);
    EXPECT_TRUE(target.isNull());
}

TEST(UnitDrawing, IndicesKeepThePaletteAndPutTheGapOnItsOwnEntry)
{
    const QImage drawn = DrawUnitIndices(PaletteFrame(), UnitDrawing{3, UnitLook::Dots}, 2);
    ASSERT_EQ(drawn.format(), QImage::Format_Indexed8);
    ASSERT_EQ(drawn.size(), QSize(9, 6));
    const QImage colours = DrawUnitFrame(PaletteFrame(), UnitDrawing{3, UnitLook::Dots});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool inGap = x % 3 == 2 || y % 3 == 2;
            EXPECT_EQ(drawn.pixelIndex(x, y), inGap ? 2 : PaletteFrame().pixelIndex(x / 3, y / 3));
            EXPECT_EQ(drawn.pixel(x, y), colours.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_TRUE(DrawUnitIndices(QImage(2, 2, QImage::Format_RGB888), UnitDrawing{}, 0).isNull());
}

}  // namespace
}  // namespace frameloom
