// A stable remap keeps a pixel's entry through noise, but not once the entry
// has drifted too far above the one now nearest.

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
