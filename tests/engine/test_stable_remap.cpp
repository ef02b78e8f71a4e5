// A stable remap keeps a pixel's entry through noise, but not once the entry
// has drifted too far above the one now nearest; the larger diffusion
// kernels lean to it within their margins.

#include "engine/dither.h"
#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace frameloom;
using namespace frameloom::testing;

TEST(StableRemap, NoisyFlatPatchKeepsItsEntryWhileItsErrorStaysWithinTheBound)
{
    // Two greys of the grid, 96 and 104; the patch is 100, halfway, so frame 0
    // shows 104 (ties round up). Squared errors against (104, 96), worked by
    // hand; undithered, a kept entry may be 16 above the nearest entry's.
    //   steady:  (99,100,100) 57 vs 41: kept; (100,100,101) 41 vs 57: nearest
    //   drifts:  (99,100,100) 57 vs 41: kept; (99,99,100) 66 vs 34: 32 above
    //            the nearest, remapped to 96
    struct Case {
        QRgb frames[3];
        int expected[3];
    };
    const Case cases[] = {
        {{qRgb(100, 100, 100), qRgb(99, 100, 100), qRgb(100, 100, 101)}, {1, 1, 1}},
        {{qRgb(100, 100, 100), qRgb(99, 100, 100), qRgb(99, 99, 100)}, {1, 1, 0}},
    };
    const int n = int(std::size(cases));
    QImage previousSource, previousReduced;
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        ImagingEngine e = EngineWith(MakePicture(n, 1, [&](int x, int) { return cases[x].frames[t]; }));
        e.SetPaletteChannelBits(5);
        e.SetUserPalette(0, qRgb(96, 96, 96));
        e.SetUserPalette(1, qRgb(104, 104, 104));
        if (t > 0)
            e.SetStableReference(previousSource, previousReduced);
        ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, DitherCode::None, 2), kEngineOk);
        for (int x = 0; x < n; ++x)
            EXPECT_EQ(e.Bitmap().constScanLine(0)[x], cases[x].expected[t]) << "case " << x;
        previousSource = e.LastReducedSource();
        previousReduced = e.Bitmap();
    }
}

TEST(StableRemap, TheLargerKernelsLeanToAStillPixelsPreviousEntry)
{
    // Greys 56 (index 0) and 80 (index 1), neither the grid rounding of the
    // pixel, so nothing is settled; one pixel, so no error reaches it. The
    // previous frame showed 56. Squared errors worked by hand:
    //   68 after 66: 56 is 432 (was 300: grown by more than the allowance,
    //      not kept); 80 is 432 too and nearest (ties go up): 56 is within
    //      the leaning margins of it, so the pixel stays 56;
    //   70 after 68: 56 is 588, 80 is 300: 288 farther, beyond the margins;
    //   (68,68,69) after (66,66,67): 56 is 457 (was 321), 80 is 409: 48
    //      farther, more than the margin to the pixel's own nearest entry.
    struct Case {
        QRgb before, now;
        int expected;
    };
    const Case cases[] = {{qRgb(66, 66, 66), qRgb(68, 68, 68), 0},
                          {qRgb(68, 68, 68), qRgb(70, 70, 70), 1},
                          {qRgb(66, 66, 67), qRgb(68, 68, 69), 1}};
    const std::vector<PaletteEntry> entries{{0, qRgb(56, 56, 56)}, {1, qRgb(80, 80, 80)}};
    const QList<QRgb> table{qRgb(56, 56, 56), qRgb(80, 80, 80)};
    for (const Case& c : cases) {
        const QImage before = Flat(1, 1, c.before);
        const QImage now = Flat(1, 1, c.now);
        QImage shown(1, 1, QImage::Format_Indexed8);
        shown.setColorTable(table);
        shown.setPixel(0, 0, 0);
        const StableReference reference{before, shown};
        for (int code = int(DitherCode::Stucki); code <= int(DitherCode::StevensonArce); ++code) {
            const QImage out = RemapToPalette(now, entries, table, DitherCode(code), 5, &reference);
            EXPECT_EQ(out.constScanLine(0)[0], c.expected)
                << qBlue(c.before) << " to " << qBlue(c.now) << ", code " << code;
        }
    }
}
