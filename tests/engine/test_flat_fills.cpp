// Dithering leaves fills alone where the palette already shows them as well
// as the grid can, stops error from their edges there, and keeps hiding the
// grid's bands in gradients.

#include "engine/dither.h"
#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace frameloom;
using namespace frameloom::testing;

namespace {

struct Palette {
    std::vector<PaletteEntry> entries;
    QList<QRgb> table;
    void Add(QRgb c)
    {
        entries.push_back({int(table.size()), c});
        table.push_back(c);
    }
};

// Every grid colour within one step of c's grid rounding, the rounding itself last.
Palette AroundRounding(QRgb c)
{
    const QRgb rounded = SnapToChannelBits(c, 5);
    Palette p;
    for (int dr = -8; dr <= 8; dr += 8)
        for (int dg = -8; dg <= 8; dg += 8)
            for (int db = -8; db <= 8; db += 8)
                if (dr || dg || db)
                    p.Add(qRgb(qRed(rounded) + dr, qGreen(rounded) + dg, qBlue(rounded) + db));
    p.Add(rounded);
    return p;
}

}  // namespace

TEST(FlatFills, AFlatFillStaysItsRoundedEntryWithEveryDither)
{
    // Two fills side by side, each a few levels off the grid (and #ECECEC,
    // halfway between two levels in every channel): the rounding residual is
    // what error diffusion spread into a pattern.
    struct Case {
        QRgb colour;
        int width, height;
    };
    const Case cases[] = {{qRgb(100, 150, 37), 24, 6}, {qRgb(0xEC, 0xEC, 0xEC), 4, 1}};
    for (const Case& c : cases) {
        const Palette palette = AroundRounding(c.colour);
        const QImage picture = Flat(c.width, c.height, c.colour);
        for (int code = 0; code < kDitherCodeCount; ++code) {
            SCOPED_TRACE(code);
            const QImage out = RemapToPalette(picture, palette.entries, palette.table, DitherCode(code), 5);
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    ASSERT_EQ(out.pixel(x, y), SnapToChannelBits(c.colour, 5)) << x << "," << y;
        }
    }
    // Beside a fill of another colour across a sharp edge, both stay flat
    // under error diffusion (an ordered dither still offsets the edge's own
    // pixels, which are not flat).
    const Palette both = [] {
        Palette p = AroundRounding(qRgb(100, 150, 37));
        for (const PaletteEntry& e : AroundRounding(qRgb(203, 60, 90)).entries)
            p.Add(e.colour);
        return p;
    }();
    const QImage pair = MakePicture(32, 8, [](int x, int) { return x < 16 ? qRgb(100, 150, 37) : qRgb(203, 60, 90); });
    for (int code = 1; code <= int(DitherCode::StevensonArce); ++code) {
        SCOPED_TRACE(code);
        const QImage out = RemapToPalette(pair, both.entries, both.table, DitherCode(code), 5);
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(out.pixel(x, 4), SnapToChannelBits(x < 16 ? qRgb(100, 150, 37) : qRgb(203, 60, 90), 5)) << x;
    }
}

TEST(FlatFills, ASlowGradientKeepsItsDithering)
{
    // Grey rising one level every 8 pixels over the 32 grid greys: each
    // level is a run of 8 equal pixels, and the grid's step is 8 levels. The
    // diffused result keeps the mean of every 32-pixel stretch within a level
    // of the source's, where rounding alone leaves bands up to 4 levels off.
    const QImage ramp = MakePicture(256, 8, [](int x, int) { return qRgb(64 + x / 8, 64 + x / 8, 64 + x / 8); });
    Palette greys;
    for (int v = 0; v < 256; v += 8)
        greys.Add(qRgb(v, v, v));
    for (int code = 1; code <= int(DitherCode::StevensonArce); ++code) {
        SCOPED_TRACE(code);
        const QImage out = RemapToPalette(ramp, greys.entries, greys.table, DitherCode(code), 5);
        for (int x0 = 32; x0 + 32 <= 224; x0 += 32) {
            double shown = 0, source = 0;
            for (int y = 2; y < 6; ++y)
                for (int x = x0; x < x0 + 32; ++x) {
                    shown += qRed(out.pixel(x, y));
                    source += 64 + x / 8;
                }
            EXPECT_NEAR(shown / 128, source / 128, 1.0) << "stretch at " << x0;
        }
    }
}

TEST(FlatFills, ErrorFromASoftEdgeStopsWhereThePaletteAlreadyShowsTheFill)
{
    // Two fills 40 levels apart joined by a two-pixel blend (steps of 13, so
    // the blend's error is diffused) that the palette lacks, with a faint end
    // 3 levels off fill a (a gentle step that is no gradient): the palette
    // has every grid colour around each fill. Fill a's red is 8k + 4, halfway
    // between two levels, and only the lower one is an entry: its nearest
    // entry is as near as its grid rounding, so it shows as it all the same.
    const QRgb a = qRgb(68, 96, 160), b = qRgb(104, 136, 120);
    const QRgb shownA = qRgb(64, 96, 160), shownB = SnapToChannelBits(b, 5);
    Palette palette = AroundRounding(b);
    for (int dr = -8; dr <= 0; dr += 8)
        for (int dg = -8; dg <= 8; dg += 8)
            for (int db = -8; db <= 8; db += 8)
                palette.Add(qRgb(64 + dr, 96 + dg, 160 + db));
    const auto blend = [](QRgb from, QRgb to, int thirds) {
        return qRgb((qRed(from) * (3 - thirds) + qRed(to) * thirds) / 3,
                    (qGreen(from) * (3 - thirds) + qGreen(to) * thirds) / 3,
                    (qBlue(from) * (3 - thirds) + qBlue(to) * thirds) / 3);
    };
    const QImage picture = MakePicture(40, 8, [&](int x, int) {
        if (x == 18)
            return qRgb(qRed(a) + 3, qGreen(a) + 3, qBlue(a) - 3);
        return x < 18 ? a : x == 19 ? blend(a, b, 1) : x == 20 ? blend(a, b, 2) : b;
    });
    for (int code = 1; code < kDitherCodeCount; ++code) {
        SCOPED_TRACE(code);
        const QImage out = RemapToPalette(picture, palette.entries, palette.table, DitherCode(code), 5);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                if (x >= 18 && x <= 20)
                    continue;
                ASSERT_EQ(out.pixel(x, y), x < 18 ? shownA : shownB) << x << "," << y;
            }
    }
}
