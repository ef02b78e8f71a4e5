// ColorRes, user palettes, Grayscale and the nearest-colour search.

#include "engine/imaging_engine.h"
#include "engine/nearest_color.h"
#include "engine/palette_choice.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

using namespace frameloom;
using namespace frameloom::testing;

namespace {

QImage Gradient(int width, int height)
{
    return MakePicture(width, height, [=](int x, int y) {
        return qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 255 - x * 255 / (width - 1));
    });
}

double MeanRed(const ImagingEngine& e)
{
    double sum = 0;
    for (int y = 0; y < e.BitmapHeight(); ++y)
        for (int x = 0; x < e.BitmapWidth(); ++x)
            sum += qRed(e.Pixel(x, y));
    return sum / (e.BitmapWidth() * e.BitmapHeight());
}

// Largest index byte used by the 8-bit picture.
int LargestIndex(const ImagingEngine& e)
{
    int largest = 0;
    for (int y = 0; y < e.BitmapHeight(); ++y)
        for (int x = 0; x < e.BitmapWidth(); ++x)
            largest = std::max(largest, int(e.Bitmap().constScanLine(y)[x]));
    return largest;
}

}  // namespace

TEST(ColorRes, TwentyFourBitsIsAPlainConversion)
{
    ImagingEngine e;
    EXPECT_EQ(e.CreateBitmap(3, 3, 8), kEngineOk);
    EXPECT_EQ(e.Fill(qRgb(40, 40, 40)), kEngineOk);
    ASSERT_EQ(e.ColorRes(24, kPaletteOptimizedAlt, 0, 0), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 24);
    EXPECT_EQ(e.Pixel(2, 2), qRgb(40, 40, 40));
}

TEST(ColorRes, FewColoursAreKeptExactlyWhateverTheDither)
{
    // 16 colours in blocks: any dither must leave them as they are.
    const QImage source = MakePicture(64, 16, [](int x, int y) {
        const int k = (x / 16) + 4 * (y / 4);
        return qRgb(k * 16, 255 - k * 13, (k * 71) % 256);
    });
    for (int code = 0; code < kDitherCodeCount; ++code) {
        ImagingEngine e = EngineWith(source);
        ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, 235), kEngineOk);
        EXPECT_EQ(e.BitmapBits(), 8);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(e.Pixel(x, y), OpaqueRgbOf(source, x, y)) << "code " << code;
    }
}

TEST(ColorRes, NeverUsesMoreColoursThanAsked)
{
    const QImage photo = PhotoLike(256, 64);
    for (int colours : {1, 2, 16, 235, 256}) {
        for (int code = 0; code < kDitherCodeCount; ++code) {
            ImagingEngine e = EngineWith(photo);
            ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, colours), kEngineOk);
            ASSERT_EQ(e.BitmapBits(), 8);
            EXPECT_LE(e.Bitmap().colorCount(), colours);
            EXPECT_LE(int(ColoursOf(e).size()), colours) << colours << " colours, code " << code;
            EXPECT_LT(LargestIndex(e), colours);
        }
    }
}

TEST(ColorRes, ManyColoursAreReducedCloselyWithoutDither)
{
    ImagingEngine e = EngineWith(PhotoLike(256, 64));
    const QImage before = e.Bitmap();
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, DitherCode::None, 235), kEngineOk);
    double error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb a = e.Pixel(x, y);
            const uchar* b = before.constScanLine(y) + 3 * x;
            error += std::abs(qRed(a) - b[0]) + std::abs(qGreen(a) - b[1]) + std::abs(qBlue(a) - b[2]);
        }
    EXPECT_LT(error / (256 * 64 * 3), 6.0);  // mean channel error of a 235-colour palette
}

TEST(ColorRes, EachDitherDiffersOnAGradientAndKeepsItsMean)
{
    const QImage gradient = Gradient(128, 64);
    ImagingEngine original = EngineWith(gradient);
    const double mean = MeanRed(original);
    std::vector<QImage> results;
    for (int code = 0; code < kDitherCodeCount; ++code) {
        ImagingEngine e = EngineWith(gradient);
        ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, 8), kEngineOk);
        EXPECT_NEAR(MeanRed(e), mean, 6.0) << "code " << code;
        for (size_t other = 0; other < results.size(); ++other)
            EXPECT_NE(e.Bitmap(), results[other]) << "codes " << code << " and " << other;
        results.push_back(e.Bitmap());
    }
}

TEST(ColorRes, ErrorDiffusionKeepsTheMeanOfAFlatInBetweenColour)
{
    // Black and white only: mid-grey must come out about half white.
    for (int code = 1; code < kDitherCodeCount; ++code) {
        ImagingEngine e = EngineWith(Flat(64, 64, qRgb(128, 128, 128)));
        e.SetUserPalette(0, qRgb(0, 0, 0));
        e.SetUserPalette(1, qRgb(255, 255, 255));
        EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, code, 2), kEngineOk);
        EXPECT_NEAR(MeanRed(e), 128, 20) << "code " << code;
    }
}

TEST(ColorRes, UserPaletteIsHonouredEntryForEntry)
{
    std::mt19937 random(7);
    std::vector<QRgb> palette;
    for (int i = 0; i < 40; ++i)
        palette.push_back(qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    for (int code = 0; code < kDitherCodeCount; ++code) {
        ImagingEngine e = EngineWith(PhotoLike(128, 32));
        for (int i = 0; i < 40; ++i)
            e.SetUserPalette(i, palette[size_t(i)]);
        ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, 235), kEngineOk);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 128; ++x) {
                const int index = e.Bitmap().constScanLine(y)[x];
                ASSERT_LT(index, 40);
                ASSERT_EQ(e.Pixel(x, y), palette[size_t(index)]);
            }
        EXPECT_EQ(e.BitmapPalette(39), palette[39]);
    }
}

TEST(ColorRes, UserPaletteEntriesBeyondTheColourCountAreUnused)
{
    ImagingEngine e = EngineWith(Flat(8, 8, qRgb(250, 250, 250)));
    e.SetUserPalette(0, qRgb(0, 0, 0));
    e.SetUserPalette(1, qRgb(100, 100, 100));
    e.SetUserPalette(5, qRgb(250, 250, 250));  // exact, but past colours 2
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, DitherCode::None, 2), kEngineOk);
    EXPECT_EQ(ColoursOf(e), (std::set<QRgb>{qRgb(100, 100, 100)}));
    e.SetBitmap(Flat(8, 8, qRgb(250, 250, 250)));
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, DitherCode::None, 256), kEngineOk);
    EXPECT_EQ(ColoursOf(e), (std::set<QRgb>{qRgb(250, 250, 250)}));
    e.ClearUserPalette();
    EXPECT_FALSE(e.HasUserPalette());
}

TEST(ColorRes, PictureOfPaletteColoursIsNotDitheredAgain)
{
    ImagingEngine e = EngineWith(PhotoLike(64, 32));
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, DitherCode::FloydSteinberg, 235), kEngineOk);
    const QImage first = e.Bitmap();
    for (int i = 0; i < first.colorCount(); ++i)
        e.SetUserPalette(i, first.color(i));
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, DitherCode::OrderedBayer, 235), kEngineOk);
    EXPECT_EQ(e.Bitmap(), first);
}

TEST(ColorRes, BadArgumentsLeaveThePicture)
{
    ImagingEngine e = EngineWith(PhotoLike(16, 16));
    EXPECT_NE(e.ColorRes(8, kPaletteOptimized, 0, 0), kEngineOk);
    EXPECT_NE(e.ColorRes(8, kPaletteOptimized, 0, 257), kEngineOk);
    EXPECT_NE(e.ColorRes(4, kPaletteOptimized, 0, 16), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 24);
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, 99, 16), kEngineOk);  // unknown code: no dither
    ImagingEngine none;
    EXPECT_EQ(none.ColorRes(8, kPaletteOptimized, 0, 16), kEngineNoPicture);
}

TEST(ColorRes, BitmapPaletteReadsEntries)
{
    ImagingEngine e = EngineWith(MakePicture(2, 1, [](int x, int) { return x ? qRgb(9, 8, 7) : qRgb(1, 2, 3); }));
    EXPECT_EQ(e.BitmapPalette(0), 0u);  // 24 bits: no palette
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, 0, 235), kEngineOk);
    const std::set<QRgb> entries{e.BitmapPalette(0), e.BitmapPalette(1)};
    EXPECT_EQ(entries, (std::set<QRgb>{qRgb(9, 8, 7), qRgb(1, 2, 3)}));
    EXPECT_EQ(e.BitmapPalette(2), 0u);
    EXPECT_EQ(e.BitmapPalette(-1), 0u);
}

TEST(Grayscale, EightBitGreyRamp)
{
    ImagingEngine e = EngineWith(MakePicture(
        3, 1, [](int x, int) { return x == 0 ? qRgb(255, 0, 0) : (x == 1 ? qRgb(0, 255, 0) : qRgb(77, 77, 77)); }));
    ASSERT_EQ(e.Grayscale(8), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 8);
    EXPECT_EQ(e.Bitmap().colorCount(), 256);
    EXPECT_EQ(e.BitmapPalette(200), qRgb(200, 200, 200));
    EXPECT_EQ(e.Pixel(0, 0), qRgb(76, 76, 76));
    EXPECT_EQ(e.Pixel(1, 0), qRgb(150, 150, 150));
    EXPECT_EQ(e.Pixel(2, 0), qRgb(77, 77, 77));
}

TEST(NearestColor, AgreesWithAFullSearch)
{
    std::mt19937 random(11);
    for (int size : {1, 2, 17, 235, 256}) {
        std::vector<PaletteEntry> entries;
        for (int i = 0; i < size; ++i)
            entries.push_back({i, qRgb(int(random() % 256), int(random() % 256), int(random() % 256))});
        NearestColor nearest(entries);
        for (int k = 0; k < 20000; ++k) {
            const int r = int(random() % 256), g = int(random() % 256), b = int(random() % 256);
            int best = 1 << 30;
            for (const PaletteEntry& e : entries) {
                const int dr = r - qRed(e.colour), dg = g - qGreen(e.colour), db = b - qBlue(e.colour);
                best = std::min(best, NearestColor::Distance(dr, dg, db));
            }
            const QRgb found = entries[size_t(nearest.Find(r, g, b))].colour;
            const int dr = r - qRed(found), dg = g - qGreen(found), db = b - qBlue(found);
            ASSERT_EQ(NearestColor::Distance(dr, dg, db), best) << size << " entries";
        }
    }
}

TEST(NearestColor, RunnerUpIsNeverNearerThanTheTrueSecond)
{
    std::mt19937 random(12);
    for (int size : {1, 2, 17, 235}) {
        std::vector<PaletteEntry> entries;
        for (int i = 0; i < size; ++i)
            entries.push_back({i, qRgb(int(random() % 256), int(random() % 256), int(random() % 256))});
        NearestColor nearest(entries);
        int exact = 0;
        for (int k = 0; k < 5000; ++k) {
            const int r = int(random() % 256), g = int(random() % 256), b = int(random() % 256);
            std::vector<int> d;
            for (const PaletteEntry& e : entries)
                d.push_back(NearestColor::Distance(r - qRed(e.colour), g - qGreen(e.colour), b - qBlue(e.colour)));
            std::vector<int> sorted = d;
            std::sort(sorted.begin(), sorted.end());
            int first = -1, second = -1;
            const int at = nearest.FindPositionAndRunnerUp(r, g, b, first, second);
            ASSERT_EQ(at, nearest.FindPosition(r, g, b));
            ASSERT_EQ(first, sorted[0]);
            ASSERT_EQ(d[size_t(at)], sorted[0]);
            if (size == 1) {
                ASSERT_EQ(second, 1 << 30);
                continue;
            }
            ASSERT_GE(second, sorted[1]);
            exact += second == sorted[1] ? 1 : 0;
        }
        // With as many entries as a reduction has, a cube's list nearly
        // always holds the second nearest too.
        if (size == 235) {
            EXPECT_GT(exact, 5000 * 9 / 10);
        }
    }
}

TEST(ColorRes, FixedPaletteIsAnEvenColourCube)
{
    ImagingEngine e = EngineWith(PhotoLike(64, 32));
    ASSERT_EQ(e.ColorRes(8, kPaletteFixed, DitherCode::FloydSteinberg, 235), kEngineOk);
    EXPECT_EQ(e.Bitmap().colorCount(), 216);  // 6 levels per channel
    for (const QRgb c : ColoursOf(e))
        for (int v : {qRed(c), qGreen(c), qBlue(c)})
            EXPECT_EQ(v % 51, 0) << v;
}

TEST(ColorRes, RestrictedChannelBitsGiveOnlyShowableColours)
{
    EXPECT_EQ(SnapToChannelBits(qRgb(255, 3, 4), 5), qRgb(248, 0, 8));
    EXPECT_EQ(SnapToChannelBits(qRgb(251, 12, 19), 5), qRgb(248, 16, 16));
    for (int code : {0, 1, 7}) {
        ImagingEngine e = EngineWith(PhotoLike(128, 32));
        e.SetPaletteChannelBits(5);
        ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, 235), kEngineOk);
        for (const QRgb c : ColoursOf(e))
            for (int v : {qRed(c), qGreen(c), qBlue(c)})
                ASSERT_EQ(v % 8, 0) << "code " << code;
    }
    // Few colours that are already showable are kept; others are snapped.
    ImagingEngine kept = EngineWith(MakePicture(2, 1, [](int x, int) { return x ? qRgb(8, 16, 248) : qRgb(0, 0, 0); }));
    kept.SetPaletteChannelBits(5);
    EXPECT_EQ(kept.ColorRes(8, kPaletteOptimized, 0, 235), kEngineOk);
    EXPECT_EQ(kept.Pixel(1, 0), qRgb(8, 16, 248));
    ImagingEngine snapped = EngineWith(Flat(4, 4, qRgb(13, 13, 13)));
    snapped.SetPaletteChannelBits(5);
    EXPECT_EQ(snapped.ColorRes(8, kPaletteOptimized, 0, 235), kEngineOk);
    EXPECT_EQ(ColoursOf(snapped), (std::set<QRgb>{qRgb(16, 16, 16)}));
}

// Mean squared error per channel of what a 5-bit display shows (the low three
// bits of each channel dropped) against the source.
double ShownError(const QImage& source, const ImagingEngine& reduced)
{
    double sum = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb a = reduced.Pixel(x, y);
            const uchar* s = source.constScanLine(y) + 3 * x;
            for (const auto& [shown, want] : {std::pair{qRed(a), s[0]}, {qGreen(a), s[1]}, {qBlue(a), s[2]}}) {
                const int d = (shown & 0xF8) - int(want);
                sum += d * d;
            }
        }
    return sum / (double(source.width()) * source.height() * 3);
}

TEST(ColorRes, ChoosingAmongShowableColoursBeatsRoundingAfterwards)
{
    const QImage source = PhotoLike(256, 64);
    for (int code : {0, 1, 7}) {
        ImagingEngine screen = EngineWith(source);
        ASSERT_EQ(screen.ColorRes(8, kPaletteOptimized, code, 235), kEngineOk);
        ImagingEngine unit = EngineWith(source);
        unit.SetPaletteChannelBits(5);
        ASSERT_EQ(unit.ColorRes(8, kPaletteOptimized, code, 235), kEngineOk);
        // Places freed when snapping merges entries are given out again.
        EXPECT_EQ(ColoursOf(unit).size(), 235u) << "code " << code;
        EXPECT_LT(ShownError(source, unit), 0.8 * ShownError(source, screen)) << "code " << code;
    }
}

TEST(Grayscale, RestrictedChannelBitsGiveTheGreysTheDisplayShows)
{
    ImagingEngine e = EngineWith(MakePicture(256, 1, [](int x, int) { return qRgb(x, x, x); }));
    e.SetPaletteChannelBits(5);
    ASSERT_EQ(e.Grayscale(8), kEngineOk);
    for (const QRgb c : ColoursOf(e))
        ASSERT_EQ(qRed(c) % 8, 0);
    EXPECT_EQ(ColoursOf(e).size(), 32u);  // 0, 8, ..., 248
    EXPECT_EQ(e.Pixel(255, 0), qRgb(248, 248, 248));
}

TEST(ColorRes, FloydSteinbergSpreadsErrorWithItsOwnWeights)
{
    // Flat grey 100 onto black and white, worked by hand: no edges, so each
    // error travels on at 14/16, over 7, 3, 5, 1 sixteenths; row 0 runs left
    // to right, row 1 right to left. Sums are rounded once per pixel.
    //   (0,0) 100 -> black, error +100
    //   (1,0) 100 + 100·7·14/256 = 100 + 38 = 138 -> white, error -117
    //   (1,1) 100 + (100·1 - 117·5)·14/256 = 100 - 27 = 73 -> black, error +73
    //   (0,1) 100 + (100·5 - 117·3 + 73·7)·14/256 = 100 + 36 = 136 -> white
    // With a weight of 5 in place of 7, (1,0) gets 127 and turns black.
    ImagingEngine e = EngineWith(Flat(2, 2, qRgb(100, 100, 100)));
    e.SetUserPalette(0, qRgb(0, 0, 0));
    e.SetUserPalette(1, qRgb(255, 255, 255));
    ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, DitherCode::FloydSteinberg, 2), kEngineOk);
    const int expected[2][2] = {{0, 1}, {1, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(e.Bitmap().constScanLine(y)[x], expected[y][x]) << x << "," << y;
}

namespace {

// Squared error per channel of the engine's picture against a 24-bit source.
double Mse(const ImagingEngine& e, const QImage& source)
{
    double sum = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb a = e.Pixel(x, y), b = OpaqueRgbOf(source, x, y);
            sum += (qRed(a) - qRed(b)) * (qRed(a) - qRed(b)) + (qGreen(a) - qGreen(b)) * (qGreen(a) - qGreen(b))
                   + (qBlue(a) - qBlue(b)) * (qBlue(a) - qBlue(b));
        }
    return sum / (3.0 * source.width() * source.height());
}

// v rounded to the nearest of 0, 8, ..., 248: what a 5-bit display can show.
int NearestShowable(int v)
{
    return std::min(248, (v + 4) / 8 * 8);
}

}  // namespace

TEST(ColorRes, PicturesWhoseShowableColoursFitGetExactlyThoseWhateverTheDither)
{
    // A smooth grey ramp of 249 levels and a few-colour illustration whose
    // colours lie off the 5-bit grid: rounded to the grid they fit in 235
    // colours, so every pixel shows as its nearest showable colour, the
    // floor no palette on that grid can go below.
    const QImage ramp = MakePicture(249, 4, [](int x, int) { return qRgb(x, x, x); });
    const QImage illustration = MakePicture(60, 20, [](int x, int y) {
        const int band = (x / 6) * 3 + y / 7;  // 30 flat areas
        return qRgb(13 + band * 7, 250 - band * 5, (band * 37) % 251);
    });
    for (const QImage& picture : {ramp, illustration}) {
        double floor = 0;
        std::set<QRgb> showable;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb c = OpaqueRgbOf(picture, x, y);
                const QRgb n = qRgb(NearestShowable(qRed(c)), NearestShowable(qGreen(c)), NearestShowable(qBlue(c)));
                showable.insert(n);
                floor += (qRed(c) - qRed(n)) * (qRed(c) - qRed(n)) + (qGreen(c) - qGreen(n)) * (qGreen(c) - qGreen(n))
                         + (qBlue(c) - qBlue(n)) * (qBlue(c) - qBlue(n));
            }
        floor /= 3.0 * picture.width() * picture.height();
        for (int code = 0; code < kDitherCodeCount; ++code) {
            SCOPED_TRACE(code);
            ImagingEngine e = EngineWith(picture);
            e.SetPaletteChannelBits(5);
            ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, 235), kEngineOk);
            std::set<QRgb> palette;
            for (int i = 0; i < e.Bitmap().colorCount(); ++i)
                palette.insert(e.BitmapPalette(i));
            EXPECT_EQ(palette, showable);
            EXPECT_DOUBLE_EQ(Mse(e, picture), floor);
        }
    }
}

TEST(ColorRes, StableReferenceKeepsIndicesOfPixelsThatOnlyNoiseMoved)
{
    // Black and white; the reference showed grey 100 as white (error 155 a
    // channel), as an ordered dither may. A new source value keeps white
    // while it is within the noise levels of 100 and its squared error grew
    // by no more than the allowance (one level farther is 3 · (156² - 155²)
    // = 933 more); otherwise it is remapped as it would be without a
    // reference. (Undithered, white would be far above the nearest entry's
    // error and not kept at all: StableRemap's tests.)
    struct Case {
        int value;
        bool kept;
    };
    const Case cases[] = {
        {100, true},
        {101, true},
        {100 + kStableNoiseLevels, true},  // as near or nearer
        {99, false},
        {100 - kStableNoiseLevels, false},  // farther from white
        {100 + kStableNoiseLevels + 1, false},
        {120, false},  // moved beyond noise
    };
    const int n = int(std::size(cases));
    const QImage before = Flat(n, 1, qRgb(100, 100, 100));
    QImage shown(n, 1, QImage::Format_Indexed8);
    shown.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    shown.fill(1);
    const QImage after = MakePicture(n, 1, [&](int x, int) {
        const int v = cases[x].value;
        return qRgb(v, v, v);
    });
    for (DitherCode code : {DitherCode::OrderedBayer, DitherCode::ClusteredDot}) {
        SCOPED_TRACE(int(code));
        ImagingEngine e = EngineWith(after);
        e.SetUserPalette(0, qRgb(0, 0, 0));
        e.SetUserPalette(1, qRgb(255, 255, 255));
        ImagingEngine fresh = e;
        e.SetStableReference(before, shown);
        ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, 2), kEngineOk);
        ASSERT_EQ(fresh.ColorRes(8, kPaletteOptimized, code, 2), kEngineOk);
        for (int x = 0; x < n; ++x) {
            const int expected = cases[x].kept ? 1 : fresh.Bitmap().constScanLine(0)[x];
            EXPECT_EQ(e.Bitmap().constScanLine(0)[x], expected) << "value " << cases[x].value;
        }
        EXPECT_EQ(e.LastReducedSource(), after);
    }
    // A reference of another size, or an index outside the palette, keeps nothing.
    ImagingEngine other = EngineWith(after);
    other.SetUserPalette(0, qRgb(0, 0, 0));
    other.SetUserPalette(1, qRgb(255, 255, 255));
    other.SetStableReference(Flat(n + 1, 1, qRgb(100, 100, 100)), shown.copy(0, 0, n + 1, 1));
    EXPECT_EQ(other.ColorRes(8, kPaletteOptimized, DitherCode::None, 2), kEngineOk);
    shown.fill(7);
    ImagingEngine foreign = EngineWith(after);
    foreign.SetUserPalette(0, qRgb(0, 0, 0));
    foreign.SetUserPalette(1, qRgb(255, 255, 255));
    foreign.SetStableReference(before, shown);
    EXPECT_EQ(foreign.ColorRes(8, kPaletteOptimized, DitherCode::None, 2), kEngineOk);
    for (int x = 0; x < n; ++x) {
        EXPECT_EQ(other.Bitmap().constScanLine(0)[x], 0) << x;
        EXPECT_EQ(foreign.Bitmap().constScanLine(0)[x], 0) << x;
    }
}

TEST(PaletteChoice, GridRefinementNeverEndsWorseThanItsStartRounded)
{
    // Snapping k-means means to a coarse grid can make a round worse than the
    // one before; whatever happens, the palette returned serves the
    // histogram no worse than the starting palette rounded to the grid.
    std::mt19937 random(7);
    auto error = [](const std::vector<WeightedColour>& histogram, const std::vector<QRgb>& palette) {
        unsigned long long sum = 0;
        for (const WeightedColour& c : histogram) {
            int best = 1 << 30;
            for (QRgb p : palette)
                best = std::min(best, NearestColor::Distance(qRed(c.colour) - qRed(p), qGreen(c.colour) - qGreen(p),
                                                             qBlue(c.colour) - qBlue(p)));
            sum += (unsigned long long)best * c.count;
        }
        return sum;
    };
    for (int trial = 0; trial < 300; ++trial) {
        const int bits = 2 + trial % 4;  // coarse grids snap hardest
        std::vector<WeightedColour> histogram;
        const int n = 5 + int(random() % 60);
        for (int i = 0; i < n; ++i)
            histogram.push_back(
                {qRgb(int(random() % 256), int(random() % 256), int(random() % 256)), 1 + unsigned(random() % 50)});
        std::vector<QRgb> start;
        const int size = 2 + int(random() % 8);
        for (int i = 0; i < size; ++i)
            start.push_back(qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
        std::vector<QRgb> rounded;
        for (QRgb c : start)
            rounded.push_back(SnapToChannelBits(c, bits));
        const std::vector<QRgb> refined = RefineOnGrid(histogram, start, size, bits);
        ASSERT_FALSE(refined.empty());
        ASSERT_LE(int(refined.size()), size);
        for (QRgb c : refined)
            ASSERT_EQ(SnapToChannelBits(c, bits), c) << "on the grid";
        ASSERT_LE(error(histogram, refined), error(histogram, rounded)) << "trial " << trial;
    }
}

TEST(PaletteChoice, GridRefinementKeepsTheBetterPaletteWhenAMeanRoundsAcrossAGridMidpoint)
{
    // Greys 3 (two pixels) and 4 (three) around one entry at 0: their mean,
    // 3.6, is nearer 0 than 8 on the 5-bit grid, but rounded to a whole
    // level first it is 4, which snaps up to 8. Per channel the error at 0 is
    // 2·9 + 3·16 = 66, at 8 it would be 2·25 + 3·16 = 98.
    const std::vector<WeightedColour> histogram = {{qRgb(3, 3, 3), 2}, {qRgb(4, 4, 4), 3}};
    EXPECT_EQ(RefineOnGrid(histogram, {qRgb(0, 0, 0)}, 1, 5), std::vector<QRgb>{qRgb(0, 0, 0)});
}

TEST(PaletteChoice, AClustersEntryIsTheGridColourNearestItsExactMean)
{
    // One entry, started far away: after a round it stands per channel on the
    // grid value nearest the mean of the cluster's pixels.
    struct Case {
        std::vector<WeightedColour> histogram;
        int bits;
        QRgb expected;
    };
    const std::vector<Case> cases = {
        // Mean 3.6: nearer 0 than 8, though 4 (the mean rounded) snaps to 8.
        {{{qRgb(3, 3, 3), 2}, {qRgb(4, 4, 4), 3}}, 5, qRgb(0, 0, 0)},
        // Mean 13/3 = 4.33: over the midpoint, to 8.
        {{{qRgb(4, 4, 4), 2}, {qRgb(5, 5, 5), 1}}, 5, qRgb(8, 8, 8)},
        // Channels apart: red 3.6, green 12.4 (to 16, being over 12), blue 250.6 (at most 248).
        {{{qRgb(3, 10, 250), 2}, {qRgb(4, 14, 251), 3}}, 5, qRgb(0, 16, 248)},
        // A 2-bit grid (steps of 64): 95 is below the midpoint 96, 97 above.
        {{{qRgb(90, 100, 97), 1}, {qRgb(100, 90, 97), 1}}, 2, qRgb(64, 64, 128)},
        // Pixel counts weigh: 200 pixels at 20 and one at 200 give 20.9, to 24.
        {{{qRgb(20, 20, 20), 200}, {qRgb(200, 200, 200), 1}}, 5, qRgb(24, 24, 24)},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(RefineOnGrid(cases[i].histogram, {qRgb(128, 128, 128)}, 1, cases[i].bits),
                  std::vector<QRgb>{cases[i].expected})
            << "case " << i;
}

TEST(PaletteChoice, ARoundMovesTheEntryThatServesLeastToTheColourServedWorst)
{
    // Greys on the 5-bit grid: 0 (10 pixels) and 8 (9) have an entry each,
    // while one entry at 200 serves 160 and 240 (10 each). Lloyd's rounds
    // alone stay there (200 is the mean of its cluster). Removing the entry
    // at 8 costs 9 pixels × 3 channels × 64 = 1728, less than the 10 × 3 ×
    // 1600 = 48000 an entry at 160 saves, and less than removing the one at 0
    // (1920): so the entry at 8 moves to 160 in the first round, and the
    // entry at 200 follows its cluster to 240 in the next.
    auto grey = [](int v) { return qRgb(v, v, v); };
    const std::vector<WeightedColour> histogram = {{grey(0), 10}, {grey(8), 9}, {grey(160), 10}, {grey(240), 10}};
    const std::vector<QRgb> start = {grey(0), grey(8), grey(200)};
    EXPECT_EQ(RefineOnGrid(histogram, start, 3, 5, 1), (std::vector<QRgb>{grey(0), grey(160), grey(200)}));
    EXPECT_EQ(RefineOnGrid(histogram, start, 3, 5), (std::vector<QRgb>{grey(0), grey(160), grey(240)}));
}

TEST(PaletteChoice, PixelsEitherSideOfAGridMidpointGetTheirOwnEntries)
{
    // Greys 3 and 5 round to 0 and 8 on the 5-bit grid. Counted together
    // (one bin from 0 to 7), they would share one entry.
    QImage picture(30, 1, QImage::Format_RGB888);
    for (int x = 0; x < 30; ++x) {
        const int v = x < 10 ? 3 : x < 20 ? 5 : 200;
        picture.setPixel(x, 0, qRgb(v, v, v));
    }
    std::vector<QRgb> palette = ChooseOptimizedPalette(picture, 3, 5);
    std::sort(palette.begin(), palette.end());
    EXPECT_EQ(palette, (std::vector<QRgb>{qRgb(0, 0, 0), qRgb(8, 8, 8), qRgb(200, 200, 200)}));
}
