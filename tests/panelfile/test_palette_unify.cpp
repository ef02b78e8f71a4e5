// The save's palette unification: one palette for all pictures, and a still
// scene that does not shimmer.

#include "engine/imaging_engine.h"
#include "panelfile/palette_unify.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace frameloom;

namespace {

// A 64 x 16 still: a field of far more than 235 showable colours, flat
// patches of (96, 96, 96) and (104, 96, 96), and a strip whose red is 100
// (halfway between the two, shown as 104) on even frames and 99 (nearer 96)
// on odd ones, as light noise moves it.
QImage NoisyStill(int frame)
{
    QImage p(64, 16, QImage::Format_RGB888);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            uchar* px = p.scanLine(y) + 3 * x;
            const bool patch = x >= 48;
            const int patchRed = x < 54 ? 96 : (x < 60 ? 104 : (frame % 2 ? 99 : 100));
            px[0] = uchar(patch ? patchRed : x * 5);
            px[1] = uchar(patch ? 96 : y * 16);
            px[2] = uchar(patch ? 96 : (x * y * 7) % 256);
        }
    return p;
}

ImagingEngine Unified(bool stable, QImage (*frame)(int))
{
    ImagingEngine list;
    for (int t = 0; t < 3; ++t)
        list.InsertBitmapListItem(-1, frame(t));
    EXPECT_TRUE(UnifyPalette(list, stable));
    return list;
}

int ChangedIndices(const ImagingEngine& list)
{
    int changed = 0;
    for (int t = 1; t < list.BitmapListCount(); ++t)
        for (int y = 0; y < list.BitmapListItem(t).height(); ++y)
            for (int x = 0; x < list.BitmapListItem(t).width(); ++x)
                changed += list.BitmapListItem(t).constScanLine(y)[x] != list.BitmapListItem(t - 1).constScanLine(y)[x];
    return changed;
}

}  // namespace

TEST(PaletteUnify, StillFramesKeepEveryPixelsIndexOnTheSharedPalette)
{
    const ImagingEngine stable = Unified(true, NoisyStill);
    for (int t = 0; t < 3; ++t) {
        ASSERT_EQ(stable.BitmapListItem(t).format(), QImage::Format_Indexed8);
        EXPECT_EQ(stable.BitmapListItem(t).colorTable(), stable.BitmapListItem(0).colorTable());
    }
    EXPECT_EQ(ChangedIndices(stable), 0);
    // Each frame on its own, the noise moves pixels across to other entries.
    EXPECT_GT(ChangedIndices(Unified(false, NoisyStill)), 0);
}

TEST(PaletteUnify, FramesThatFitStayExactlyTheirNearestShowableColours)
{
    // A few flat colours with noise of one level: rounded to the grid they
    // fit, so every pixel shows its own nearest showable colour, noise or not.
    auto fewColours = [](int frame) {
        QImage p(64, 16, QImage::Format_RGB888);
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                uchar* px = p.scanLine(y) + 3 * x;
                const int noise = (x + y + frame) % 2;
                px[0] = uchar(99 + (x / 16) * 8 + noise);  // 99 or 100: shown as 96 or 104, ...
                px[1] = uchar(36 + (y / 8) * 8);           // 36: a tie, rounds up to 40
                px[2] = 200;
            }
        return p;
    };
    const ImagingEngine list = Unified(true, fewColours);
    for (int t = 0; t < 3; ++t) {
        const QImage source = fewColours(t);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const uchar* s = source.constScanLine(y) + 3 * x;
                const QRgb shown = list.BitmapListItem(t).pixel(x, y);
                ASSERT_EQ(shown, qRgb((s[0] + 4) / 8 * 8, (s[1] + 4) / 8 * 8, (s[2] + 4) / 8 * 8)) << x << "," << y;
            }
    }
}
