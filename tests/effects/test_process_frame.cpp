/*
 * Sends generated pictures through ProcessFrame and the shared palette builders, and judges the
 * results by format, colour count, mean brightness and difference from a plain reduction instead
 * of stored pictures. Processed is the common path: picture in, one choice applied, reduced
 * picture out.
 */
#include "effects/effect_table.h"
#include "effects/frames.h"
#include "effects/process_frame.h"
#include "effects/reduction_table.h"
#include "effects/shared_palette.h"
#include "panelfile/device_color.h"

#include <gtest/gtest.h>

#include <QSet>

namespace frameloom {
namespace {

// A gradient with a speckle of fine detail, so neighbourhood effects (median,
// sharpen, emboss) have something to work on.
QImage DetailedFrame()
{
    // The white dots start one column further right every third row (0, 1, 2 and so on, modulo 5),
    // so they form no vertical lines.
    QImage frame = test::GradientFrame(256, 64, 1);
    for (int y = 0; y < frame.height(); y += 3)
        for (int x = (y * 7) % 5; x < frame.width(); x += 5)
            frame.setPixel(x, y, qRgb(255, 255, 255));
    return frame;
}

// Uses a new engine each time, so no result depends on an earlier call. A failed expectation is
// reported but the picture is still returned.
QImage Processed(const QImage& source, const EffectChoice& choice)
{
    ImagingEngine picture;
    picture.SetBitmap(source);
    EXPECT_EQ(ProcessFrame(picture, choice), kEngineOk);
    return picture.Bitmap();
}

// Counts colours that pixels really use; unused colour table entries do not count.
int ColourCount(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

// Averages the weighted grey of the pixels. The picture must not be empty, because the sum is
// divided by its area.
double MeanLevel(const QImage& picture)
{
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            sum += qGray(picture.pixel(x, y));
    return sum / (picture.width() * picture.height());
}

TEST(ProcessFrame, EveryEffectChangesThePictureAndEndsReduced)
{
    const QImage source = DetailedFrame();
    const QImage plain = Processed(source, {});
    EXPECT_EQ(plain.format(), QImage::Format_Indexed8);
    EXPECT_LE(ColourCount(plain), kReducedColours);
    for (int item = 1; item < kEffectItemCount; ++item) {
        SCOPED_TRACE(item);
        // The dither and reduction items are both the first ones, so a difference from the plain
        // picture comes from the effect.
        const QImage result = Processed(source, {item, 600, 0, 0});
        EXPECT_EQ(result.format(), QImage::Format_Indexed8);
        EXPECT_LE(ColourCount(result), kReducedColours);
        EXPECT_NE(result, plain);
    }
}

TEST(ProcessFrame, EffectsGoTheWayTheirNamesSay)
{
    const QImage source = DetailedFrame();
    const double plain = MeanLevel(Processed(source, {}));
    EXPECT_GT(MeanLevel(Processed(source, {int(EffectItem::Intensity), 500, 0, 0})), plain + 20);
    EXPECT_LT(MeanLevel(Processed(source, {int(EffectItem::Intensity), -500, 0, 0})), plain - 20);
    // Inverting turns level v into 255 - v, so the mean m becomes 255 - m. The margin of 8 absorbs
    // the rounding to palette colours.
    EXPECT_NEAR(MeanLevel(Processed(source, {int(EffectItem::Invert), 0, 2, 0})), 255 - plain, 8);
    // Posterize at the lowest strength leaves two levels per channel.
    EXPECT_LE(ColourCount(Processed(source, {int(EffectItem::Posterize), -1000, 2, 0})), 8);
}

TEST(ProcessFrame, EveryDitherDiffersFromNoDithering)
{
    const QImage source = test::GradientFrame(256, 64, 2);
    const QImage undithered = Processed(source, {0, 0, 2, 0});  // item 2: code 0, none
    for (int item = 0; item < kDitherItemCount; ++item) {
        if (item == 2)
            continue;
        SCOPED_TRACE(item);
        EXPECT_NE(Processed(source, {0, 0, item, 0}), undithered);
    }
}

TEST(ProcessFrame, GreyIgnoresDithering)
{
    const QImage source = test::GradientFrame(256, 64, 3);
    const QImage grey = Processed(source, {0, 0, 0, int(ReductionItem::Grey)});
    ASSERT_EQ(grey.format(), QImage::Format_Indexed8);
    for (QRgb entry : grey.colorTable())
        EXPECT_TRUE(qRed(entry) == qGreen(entry) && qGreen(entry) == qBlue(entry));
    // Item 0 made the reference picture, so the comparison starts at 1.
    for (int item = 1; item < kDitherItemCount; ++item)
        EXPECT_EQ(Processed(source, {0, 0, item, int(ReductionItem::Grey)}), grey) << item;
}

TEST(ProcessFrame, EmptyPictureStaysEmpty)
{
    ImagingEngine empty;
    // Only failure is required, not a particular error code.
    EXPECT_NE(ProcessFrame(empty, {int(EffectItem::Mosaic), 0, 0, 0}), kEngineOk);
    EXPECT_FALSE(empty.HasBitmap());
}

TEST(SharedPalette, StripStacksFramesInBandsOf64)
{
    ImagingEngine list;
    for (int i = 0; i < 3; ++i)
        list.InsertBitmapListItem(-1, test::GradientFrame(64, 64, i));
    const ImagingEngine strip = BuildPaletteStrip(list, 3);
    ASSERT_TRUE(strip.HasBitmap());
    EXPECT_EQ(strip.BitmapWidth(), 256);
    EXPECT_EQ(strip.BitmapHeight(), 192);
    for (int i = 0; i < 3; ++i) {
        // Frame i starts at row 64 · i: pixel (10, 5) of frame 2 lies at (10, 133). The frames are
        // 64 wide in a strip of 256, so column 200 is past their edge and stays black.
        EXPECT_EQ(strip.Pixel(10, 64 * i + 5), list.BitmapListItem(i).pixel(10, 5)) << i;
        EXPECT_EQ(strip.Pixel(200, 64 * i + 5) & 0xffffff, 0u) << "right of a small frame";
    }
    // Asking for three frames of an empty list gives no strip, not a black one.
    EXPECT_FALSE(BuildPaletteStrip(ImagingEngine(), 3).HasBitmap());
}

TEST(SharedPalette, FixedEntriesCloseThePalette)
{
    ImagingEngine list;
    list.InsertBitmapListItem(-1, test::GradientFrame(256, 64, 0));
    SharedPalette palette;
    ASSERT_EQ(BuildSharedPalette(list, 1, {}, palette), kEngineOk);
    for (int i = kReducedColours; i < kSharedPaletteSize; ++i)
        EXPECT_EQ(palette[std::size_t(i)], FixedEntryColour(i)) << i;
    // The loop compares the palette with FixedEntryColour, which could be wrong on both sides;
    // these two literal colours pin the values themselves.
    EXPECT_EQ(palette[235], qRgb(208, 176, 248));
    EXPECT_EQ(palette[253], qRgb(0, 0, 0));
}

}  // namespace
}  // namespace frameloom
