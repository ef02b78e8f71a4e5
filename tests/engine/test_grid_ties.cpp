// Colours halfway between two grid levels: the nearest-colour search breaks
// ties as SnapToChannelBits rounds, so greys stay grey.

#include "engine/imaging_engine.h"
#include "engine/nearest_color.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace frameloom;
using namespace frameloom::testing;

namespace {

const QRgb kWindowGrey = qRgb(0xEC, 0xEC, 0xEC);  // 236 = 8 · 29 + 4 in every channel
const QRgb kShownGrey = qRgb(240, 240, 240);

// The eight grid colours at one distance (48) from #ECECEC, the neutral one
// that rounding gives last, the bluish (232, 232, 240) first.
std::vector<QRgb> EquidistantFromWindowGrey()
{
    std::vector<QRgb> colours;
    for (int r : {232, 240})
        for (int g : {232, 240})
            for (int b : {240, 232})
                if (qRgb(r, g, b) != kShownGrey)
                    colours.push_back(qRgb(r, g, b));
    colours.push_back(kShownGrey);
    return colours;
}

}  // namespace

TEST(GridTies, AGreyHalfwayBetweenLevelsIsFoundAsTheGreyItRoundsTo)
{
    std::vector<PaletteEntry> entries;
    for (QRgb c : EquidistantFromWindowGrey())
        entries.push_back({int(entries.size()), c});
    NearestColor nearest(entries);
    EXPECT_EQ(entries[size_t(nearest.Find(236, 236, 236))].colour, kShownGrey);
    int found = 0, second = 0;
    EXPECT_EQ(entries[size_t(nearest.FindPositionAndRunnerUp(236, 236, 236, found, second))].colour, kShownGrey);
    EXPECT_EQ(found, 48);
    EXPECT_EQ(second, 48);
    // Without the rounded grey, a tie between the grey below and a tinted
    // one still goes the way rounding points: two channels up beat none.
    entries.pop_back();
    NearestColor withoutGrey(entries);
    const QRgb c = entries[size_t(withoutGrey.Find(236, 236, 236))].colour;
    EXPECT_EQ(qRed(c) + qGreen(c) + qBlue(c), 240 + 240 + 232);
}

TEST(GridTies, APixelWhoseSnappedColourIsAnEntryMapsToIt)
{
    // Random palettes of grid colours; pixels within rounding of an entry,
    // half of their channels at the tie (4 below, which rounds up to it).
    std::mt19937 random(28);
    for (int size : {8, 64, 235}) {
        std::vector<PaletteEntry> entries;
        for (int i = 0; i < size; ++i)
            entries.push_back(
                {i, SnapToChannelBits(qRgb(int(random() % 256), int(random() % 256), int(random() % 256)), 5)});
        NearestColor nearest(entries);
        int checked = 0;
        for (int k = 0; k < 4000; ++k) {
            const QRgb entry = entries[random() % entries.size()].colour;
            auto near = [&](int v) { return std::clamp(v + (random() % 2 ? -4 : int(random() % 8) - 4), 0, 255); };
            const int r = near(qRed(entry)), g = near(qGreen(entry)), b = near(qBlue(entry));
            const QRgb snapped = SnapToChannelBits(qRgb(r, g, b), 5);
            const bool inPalette =
                std::any_of(entries.begin(), entries.end(), [&](const PaletteEntry& e) { return e.colour == snapped; });
            if (!inPalette)
                continue;
            ++checked;
            ASSERT_EQ(entries[size_t(nearest.Find(r, g, b))].colour, snapped) << r << "," << g << "," << b;
        }
        EXPECT_GT(checked, 3000);
    }
}

TEST(GridTies, WindowGreyShowsAsTheNeutralGreyOnEveryRoad)
{
    const QImage picture = Flat(4, 1, kWindowGrey);
    // Onto a user palette of the eight equidistant colours.
    ImagingEngine onPalette = EngineWith(picture);
    onPalette.SetPaletteChannelBits(5);
    const std::vector<QRgb> colours = EquidistantFromWindowGrey();
    for (int i = 0; i < int(colours.size()); ++i)
        onPalette.SetUserPalette(i, colours[size_t(i)]);
    ASSERT_EQ(onPalette.ColorRes(8, kPaletteOptimized, DitherCode::None, 8), kEngineOk);
    EXPECT_EQ(ColoursOf(onPalette), std::set<QRgb>{kShownGrey});
    // The exact-colour road: a picture that holds the seven other colours
    // too, first, so each is in its exact palette before the neutral grey.
    std::vector<QRgb> pixels(colours.begin(), colours.end() - 1);
    pixels.insert(pixels.end(), 4, kWindowGrey);
    const QImage mixed = MakePicture(int(pixels.size()), 1, [&](int x, int) { return pixels[size_t(x)]; });
    for (int code = 0; code < kDitherCodeCount; ++code) {
        SCOPED_TRACE(code);
        ImagingEngine e = EngineWith(mixed);
        e.SetPaletteChannelBits(5);
        ASSERT_EQ(e.ColorRes(8, kPaletteOptimized, code, 235), kEngineOk);
        for (int x = int(pixels.size()) - 4; x < int(pixels.size()); ++x)
            EXPECT_EQ(e.Pixel(x, 0), kShownGrey) << x;
    }
}
