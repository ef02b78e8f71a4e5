// Effects in place.

#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

using namespace frameloom;
using namespace frameloom::testing;

namespace {

// Every channel value 0..255 once: pixel x of a 256 × 1 picture is (x, x, x),
// except green, which runs the other way so channels are told apart.
QImage AllValues()
{
    return MakePicture(256, 1, [](int x, int) { return qRgb(x, 255 - x, x); });
}

template <typename F> void ExpectEveryValueMapsTo(ImagingEngine& e, F expected)
{
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(e.Pixel(x, 0), qRgb(expected(x), expected(255 - x), expected(x))) << "value " << x;
}

double MeanContrast(const ImagingEngine& e)
{
    // Sum of squared differences of horizontal neighbours' red: a blur spreads
    // each step over several smaller ones, which lowers it.
    double sum = 0;
    for (int y = 0; y < e.BitmapHeight(); ++y)
        for (int x = 1; x < e.BitmapWidth(); ++x) {
            const int d = qRed(e.Pixel(x, y)) - qRed(e.Pixel(x - 1, y));
            sum += d * d;
        }
    return sum;
}

}  // namespace

TEST(Effects, InvertIsExact)
{
    ImagingEngine e = EngineWith(AllValues());
    EXPECT_EQ(e.Invert(), kEngineOk);
    ExpectEveryValueMapsTo(e, [](int v) { return 255 - v; });
}

TEST(Effects, PosterizeIsExact)
{
    struct Case {
        int levels;
        int value;
        int result;
    };
    const Case cases[] = {
        {2, 0, 0},    {2, 127, 0},   {2, 128, 255}, {2, 255, 255},  {3, 85, 0},
        {3, 86, 128}, {3, 170, 128}, {3, 171, 255}, {62, 255, 255}, {62, 0, 0},
    };
    for (const Case& c : cases) {
        ImagingEngine e = EngineWith(Flat(1, 1, qRgb(c.value, c.value, c.value)));
        EXPECT_EQ(e.Posterize(c.levels), kEngineOk);
        EXPECT_EQ(e.Pixel(0, 0), qRgb(c.result, c.result, c.result)) << c.levels << " levels, " << c.value;
    }
    ImagingEngine e = EngineWith(AllValues());
    EXPECT_EQ(e.Posterize(32), kEngineOk);
    std::set<int> levels;
    for (int x = 0; x < 256; ++x)
        levels.insert(qRed(e.Pixel(x, 0)));
    EXPECT_EQ(levels.size(), 32u);
}

TEST(Effects, SolarizeInvertsAboveTheThreshold)
{
    for (int threshold : {0, 127, 255}) {
        ImagingEngine e = EngineWith(AllValues());
        EXPECT_EQ(e.Solarize(threshold), kEngineOk);
        ExpectEveryValueMapsTo(e, [&](int v) { return v > threshold ? 255 - v : v; });
    }
}

TEST(Effects, MosaicAveragesBlocks)
{
    // 3 × 2 picture, blocks of 2: block (0,0)-(1,1) and the cut block column 2.
    ImagingEngine e = EngineWith(MakePicture(3, 2, [](int x, int y) { return qRgb(x * 40 + y * 8, 0, 0); }));
    EXPECT_EQ(e.Mosaic(2), kEngineOk);
    EXPECT_EQ(e.Pixel(0, 0), qRgb(24, 0, 0));  // (0 + 40 + 8 + 48) / 4
    EXPECT_EQ(e.Pixel(1, 1), qRgb(24, 0, 0));
    EXPECT_EQ(e.Pixel(2, 0), qRgb(84, 0, 0));  // (80 + 88) / 2
    for (int size : {0, 1}) {
        ImagingEngine same = EngineWith(PhotoLike(16, 8));
        const QImage before = same.Bitmap();
        EXPECT_EQ(same.Mosaic(size), kEngineOk);
        EXPECT_EQ(same.Bitmap(), before);
    }
}

TEST(Effects, IntensityShiftsAndSaturates)
{
    ImagingEngine e = EngineWith(AllValues());
    EXPECT_EQ(e.Intensity(200), kEngineOk);  // +51
    ExpectEveryValueMapsTo(e, [](int v) { return std::min(255, v + 51); });
    ImagingEngine dark = EngineWith(PhotoLike(8, 8));
    EXPECT_EQ(dark.Intensity(-1000), kEngineOk);
    EXPECT_EQ(ColoursOf(dark), (std::set<QRgb>{qRgb(0, 0, 0)}));
}

TEST(Effects, ContrastSpreadsOrGathersAroundMidGrey)
{
    ImagingEngine flat = EngineWith(AllValues());
    EXPECT_EQ(flat.Contrast(-1000), kEngineOk);
    EXPECT_EQ(ColoursOf(flat).size(), 1u);
    ImagingEngine hard = EngineWith(AllValues());
    EXPECT_EQ(hard.Contrast(1000), kEngineOk);
    ExpectEveryValueMapsTo(hard, [](int v) { return v >= 128 ? 255 : 0; });
    ImagingEngine more = EngineWith(AllValues());
    EXPECT_EQ(more.Contrast(500), kEngineOk);  // doubles distances from mid-grey
    EXPECT_EQ(qRed(more.Pixel(100, 0)), 73);
    EXPECT_EQ(qRed(more.Pixel(160, 0)), 193);
    ImagingEngine same = EngineWith(AllValues());
    EXPECT_EQ(same.Contrast(0), kEngineOk);
    ExpectEveryValueMapsTo(same, [](int v) { return v; });
}

TEST(Effects, PointEffectsKeepEightBitPicturesEightBit)
{
    ImagingEngine e;
    EXPECT_EQ(e.CreateBitmap(4, 4, 8), kEngineOk);
    EXPECT_EQ(e.Fill(qRgb(10, 10, 10)), kEngineOk);
    EXPECT_EQ(e.Invert(), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 8);
    EXPECT_EQ(e.Pixel(0, 0), qRgb(245, 245, 245));
}

TEST(Effects, SharpenRaisesAndBlurLowersEdgeContrast)
{
    const QImage stripes =
        MakePicture(32, 8, [](int x, int) { return (x / 4) % 2 ? qRgb(180, 180, 180) : qRgb(70, 70, 70); });
    const double base = MeanContrast(EngineWith(stripes));
    ImagingEngine sharper = EngineWith(stripes);
    EXPECT_EQ(sharper.Sharpen(600), kEngineOk);
    ImagingEngine softer = EngineWith(stripes);
    EXPECT_EQ(softer.Sharpen(-600), kEngineOk);
    EXPECT_GT(MeanContrast(sharper), base * 1.2);
    EXPECT_LT(MeanContrast(softer), base * 0.9);
    ImagingEngine flat = EngineWith(Flat(8, 8, qRgb(90, 90, 90)));
    EXPECT_EQ(flat.Sharpen(1000), kEngineOk);
    EXPECT_EQ(ColoursOf(flat), (std::set<QRgb>{qRgb(90, 90, 90)}));
}

TEST(Effects, MedianRemovesIsolatedSpecks)
{
    QImage speckled = Flat(9, 9, qRgb(50, 60, 70));
    for (auto [x, y] : {std::pair{4, 4}, {0, 0}, {8, 3}})
        speckled.setPixel(x, y, qRgb(255, 255, 255));
    ImagingEngine e = EngineWith(speckled);
    EXPECT_EQ(e.Median(3), kEngineOk);
    EXPECT_EQ(ColoursOf(e), (std::set<QRgb>{qRgb(50, 60, 70)}));
}

TEST(Effects, EmbossShowsEdgesOnMidGrey)
{
    ImagingEngine flat = EngineWith(Flat(6, 6, qRgb(200, 30, 30)));
    EXPECT_EQ(flat.Emboss(7, 500), kEngineOk);
    EXPECT_EQ(ColoursOf(flat), (std::set<QRgb>{qRgb(128, 128, 128)}));
    // A bright square lit from the north-west: its top-left edge turns bright,
    // the dark side beyond its bottom-right edge dark.
    ImagingEngine e = EngineWith(MakePicture(10, 10, [](int x, int y) {
        return x >= 3 && x < 7 && y >= 3 && y < 7 ? qRgb(200, 200, 200) : qRgb(50, 50, 50);
    }));
    EXPECT_EQ(e.Emboss(7, 500), kEngineOk);
    EXPECT_GT(qRed(e.Pixel(3, 3)), 128);
    EXPECT_LT(qRed(e.Pixel(7, 7)), 128);
    EXPECT_EQ(e.Pixel(5, 5), qRgb(128, 128, 128));
}

TEST(Effects, AddNoiseChangesOnlyTheChosenChannel)
{
    const QImage grey = Flat(32, 32, qRgb(128, 128, 128));
    ImagingEngine all = EngineWith(grey);
    EXPECT_EQ(all.AddNoise(500, 0), kEngineOk);
    EXPECT_GT(ColoursOf(all).size(), 20u);
    for (const QRgb c : ColoursOf(all)) {
        EXPECT_EQ(qRed(c), qGreen(c));  // the same grain on every channel
        EXPECT_NEAR(qRed(c), 128, 64);
    }
    ImagingEngine green = EngineWith(grey);
    EXPECT_EQ(green.AddNoise(1000, 2), kEngineOk);
    for (const QRgb c : ColoursOf(green)) {
        EXPECT_EQ(qRed(c), 128);
        EXPECT_EQ(qBlue(c), 128);
    }
    ImagingEngine none = EngineWith(grey);
    EXPECT_EQ(none.AddNoise(0, 0), kEngineOk);
    EXPECT_EQ(ColoursOf(none).size(), 1u);
}

TEST(Effects, NothingToWorkOnFails)
{
    ImagingEngine e;
    EXPECT_EQ(e.Invert(), kEngineNoPicture);
    EXPECT_EQ(e.Median(3), kEngineNoPicture);
    EXPECT_EQ(e.Emboss(7, 100), kEngineNoPicture);
    EXPECT_EQ(e.Rotate(4500, 0), kEngineNoPicture);
}

TEST(Effects, EmbossLightsFromEachOfTheEightDirections)
{
    // One grey pixel of 100 (luma 100) at the centre of black: the centre is
    // mid-grey plus its step to the neighbour towards the light, the pixel on
    // the far side from the light (whose neighbour towards the light is the
    // centre) mid-grey minus it. At depth 250 the step counts once.
    struct Case {
        int direction;
        const char* light;
        int darkX, darkY;
    };
    const Case cases[] = {
        {0, "north", 2, 3}, {1, "north-east", 1, 3}, {2, "east", 1, 2}, {3, "south-east", 1, 1},
        {4, "south", 2, 1}, {5, "south-west", 3, 1}, {6, "west", 3, 2}, {7, "north-west", 3, 3},
    };
    const QImage dot =
        MakePicture(5, 5, [](int x, int y) { return x == 2 && y == 2 ? qRgb(100, 100, 100) : qRgb(0, 0, 0); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        ImagingEngine e = EngineWith(dot);
        ASSERT_EQ(e.Emboss(c.direction, 250), kEngineOk);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const int grey = x == 2 && y == 2 ? 228 : x == c.darkX && y == c.darkY ? 28 : 128;
                EXPECT_EQ(e.Pixel(x, y), qRgb(grey, grey, grey)) << x << "," << y;
            }
    }
    // Depth 1000 counts the step four times: 128 ± 4 · 25.
    ImagingEngine deep =
        EngineWith(MakePicture(5, 5, [](int x, int y) { return x == 2 && y == 2 ? qRgb(25, 25, 25) : qRgb(0, 0, 0); }));
    EXPECT_EQ(deep.Emboss(7, 1000), kEngineOk);
    EXPECT_EQ(deep.Pixel(2, 2), qRgb(228, 228, 228));
    EXPECT_EQ(deep.Pixel(3, 3), qRgb(28, 28, 28));
}

TEST(Effects, SharpenAddsThreeTimesTheDetailOfTheBinomialBlur)
{
    // A 116 dot on 100. The 3 × 3 binomial blur ([1 2 1] both ways, /16) is
    // 104 at the dot, 102 beside it, 101 at its corners; strength 1000 adds
    // 3 × (pixel - blur), 500 half that. Strength -1000 is the 5 × 5 binomial
    // blur ([1 4 6 4 1], /256): 100 + 16 · 36/256 = 102 at the dot.
    const QImage dot =
        MakePicture(5, 5, [](int x, int y) { return x == 2 && y == 2 ? qRgb(116, 116, 116) : qRgb(100, 100, 100); });
    struct Case {
        int strength;
        int centre, side, corner;
    };
    const Case cases[] = {
        {1000, 116 + 3 * 12, 100 - 3 * 2, 100 - 3 * 1},
        {500, 116 + 18, 100 - 3, 99 /* 98.5 rounded */},
        {-1000, 102, 102, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        ImagingEngine e = EngineWith(dot);
        ASSERT_EQ(e.Sharpen(c.strength), kEngineOk);
        EXPECT_EQ(e.Pixel(2, 2), qRgb(c.centre, c.centre, c.centre));
        EXPECT_EQ(e.Pixel(2, 1), qRgb(c.side, c.side, c.side));
        EXPECT_EQ(e.Pixel(1, 2), qRgb(c.side, c.side, c.side));
        EXPECT_EQ(e.Pixel(3, 3), qRgb(c.corner, c.corner, c.corner));
    }
    // Beyond the blur's reach the picture is untouched.
    ImagingEngine far = EngineWith(dot);
    EXPECT_EQ(far.Sharpen(1000), kEngineOk);
    EXPECT_EQ(far.Pixel(0, 0), qRgb(100, 100, 100));
}
