#include "ui/picture_button.h"
#include "ui/scaled_picture.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

const QRgb kKey = qRgb(0, 255, 0);

QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 4 × 2 picture at 1× (grey, keyed bottom-left), with drawings at 1.5×
// (6 × 3, blue) and 2× (8 × 4, red), so that every answer shows which set it
// came from.
ScaledPicture ThreeSets(bool keyed)
{
    QImage base = Filled(4, 2, qRgb(100, 100, 100));
    base.setPixel(0, 1, kKey);
    ScaledPicture picture(base, keyed);
    picture.AddScale(2.0, Filled(8, 4, qRgb(200, 0, 0)));
    picture.AddScale(1.5, Filled(6, 3, qRgb(0, 0, 200)));
    return picture;
}

TEST(ScaledPicture, RatiosTakeTheNextSetAtOrAboveThem)
{
    struct Case {
        double ratio;
        double scale;
    };
    const Case cases[] = {{0.5, 1.0}, {1.0, 1.0},  {1.1, 1.5}, {1.25, 1.5},
                          {1.5, 1.5}, {1.75, 2.0}, {2.0, 2.0}, {3.0, 2.0}};
    for (const Case& c : cases)
        EXPECT_EQ(ArtworkScaleFor(c.ratio), c.scale) << c.ratio;
}

TEST(ScaledPicture, ExactScalesDrawTheirOwnSetAtItsPixelRatio)
{
    const ScaledPicture picture = ThreeSets(false);
    EXPECT_EQ(picture.Scales(), (std::vector<double>{1.0, 1.5, 2.0}));
    struct Case {
        double ratio;
        QSize size;
        QRgb colour;
    };
    const Case cases[] = {
        {1.0, {4, 2}, qRgb(100, 100, 100)}, {1.5, {6, 3}, qRgb(0, 0, 200)}, {2.0, {8, 4}, qRgb(200, 0, 0)}};
    for (const Case& c : cases) {
        const QImage drawn = picture.ForRatio(c.ratio);
        EXPECT_EQ(drawn.size(), c.size) << c.ratio;
        EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), c.ratio);
        EXPECT_EQ(drawn.pixel(1, 0), c.colour | 0xff000000u) << c.ratio;
    }
}

TEST(ScaledPicture, DrawingAgainAtAnExactScaleSharesThePixels)
{
    // Every paint asks again: the set must not be copied each time.
    const ScaledPicture picture = ThreeSets(false);
    for (const double ratio : {1.0, 1.5, 2.0})
        EXPECT_EQ(picture.ForRatio(ratio).constBits(), picture.ForRatio(ratio).constBits()) << ratio;
}

TEST(ScaledPicture, RatiosBetweenSetsReduceTheNextLargerSet)
{
    const ScaledPicture picture = ThreeSets(false);
    // 1.25: the 1.5× set reduced to 5 × 2.5 → 5 × 3 pixels; 1.75: the 2×
    // set to 7 × 3.5 → 7 × 4; beyond 2× the largest set is enlarged.
    struct Case {
        double ratio;
        QSize size;
        QRgb colour;
    };
    const Case cases[] = {
        {1.25, {5, 3}, qRgb(0, 0, 200)}, {1.75, {7, 4}, qRgb(200, 0, 0)}, {3.0, {12, 6}, qRgb(200, 0, 0)}};
    for (const Case& c : cases) {
        const QImage drawn = picture.ForRatio(c.ratio);
        EXPECT_EQ(drawn.size(), c.size) << c.ratio;
        EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), c.ratio);
        EXPECT_EQ(drawn.pixel(2, 1), c.colour | 0xff000000u) << c.ratio;
        // Drawn at its ratio it covers the 1× picture's logical size.
        EXPECT_NEAR(drawn.width() / c.ratio, 4.0, 1.0 / c.ratio);
    }
    // A picture without larger sets is enlarged from its base.
    const ScaledPicture plain(Filled(4, 2, qRgb(9, 9, 9)), false);
    EXPECT_EQ(plain.ForRatio(2.0).size(), QSize(8, 4));
}

TEST(ScaledPicture, KeyedBaseDrawsItsKeyAsTransparentPixels)
{
    const QImage keyed = ThreeSets(true).ForRatio(1.0);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 1)), 0);
    EXPECT_EQ(keyed.pixel(1, 1), qRgb(100, 100, 100));
    EXPECT_EQ(qAlpha(ThreeSets(false).ForRatio(1.0).pixel(0, 1)), 255);
    // The base itself keeps the key for the shape rules.
    EXPECT_EQ(ThreeSets(true).Base().pixel(0, 1), kKey);
    EXPECT_EQ(qAlpha(ThreeSets(false).WithKey(true).ForRatio(1.0).pixel(0, 1)), 0);
}

TEST(ScaledPicture, ColumnsCutEverySetAtItsOwnWidth)
{
    // 1×: two columns of 3; 2×: two of 6, the second one green.
    QImage base = Filled(6, 2, qRgb(10, 10, 10));
    QImage twice = Filled(12, 4, qRgb(20, 20, 20));
    for (int y = 0; y < 4; ++y)
        for (int x = 6; x < 12; ++x)
            twice.setPixel(x, y, qRgb(0, 90, 0));
    ScaledPicture strip(base, false);
    strip.AddScale(2.0, twice);
    const ScaledPicture second = strip.Column(1, 2);
    EXPECT_EQ(second.Base().size(), QSize(3, 2));
    EXPECT_EQ(second.ForRatio(2.0).size(), QSize(6, 4));
    EXPECT_EQ(second.ForRatio(2.0).pixel(0, 0), qRgb(0, 90, 0));
    EXPECT_TRUE(strip.Column(2, 2).IsNull());
}

// Only the set a screen draws from is loaded, and the columns of a strip
// share one load of it.
TEST(ScaledPicture, SetsAreLoadedWhenFirstDrawnAndOnce)
{
    int loads15 = 0;
    int loads2 = 0;
    ScaledPicture strip(Filled(8, 2, qRgb(1, 1, 1)), false);
    strip.AddScale(1.5, [&] {
        ++loads15;
        return Filled(12, 3, qRgb(2, 2, 2));
    });
    strip.AddScale(2.0, [&] {
        ++loads2;
        return Filled(16, 4, qRgb(3, 3, 3));
    });
    const ScaledPicture left = strip.Column(0, 2);
    const ScaledPicture right = strip.Column(1, 2);
    EXPECT_EQ(left.ForRatio(1.0).size(), QSize(4, 2));
    EXPECT_EQ(loads15 + loads2, 0);
    EXPECT_EQ(left.ForRatio(2.0).size(), QSize(8, 4));
    EXPECT_EQ(right.ForRatio(2.0).pixel(0, 0), qRgb(3, 3, 3));
    EXPECT_EQ(strip.ForRatio(2.0).size(), QSize(16, 4));
    EXPECT_EQ(loads2, 1);
    EXPECT_EQ(loads15, 0);
    // A set whose load fails is passed over for the next one below it.
    ScaledPicture missing(Filled(4, 2, qRgb(9, 9, 9)), false);
    missing.AddScale(2.0, [] { return QImage(); });
    EXPECT_EQ(missing.ForRatio(2.0).size(), QSize(8, 4));
    EXPECT_EQ(missing.ForRatio(2.0).pixel(0, 0), qRgb(9, 9, 9));
}

// A painter that scales by 2 (as a 200 % screen's does) makes a button draw
// its 2× cell, each 2× pixel on its own device pixel; at 1× it draws the 1×
// cell. The picture of the down cell differs at the two scales.
TEST(ScaledPicture, ButtonsDrawTheCellOfThePaintersScale)
{
    QImage base = Filled(4 * 3, 3, qRgb(50, 50, 50));
    QImage twice(4 * 6, 6, QImage::Format_ARGB32_Premultiplied);
    twice.fill(qRgb(70, 70, 70));
    // A 2× cell 0 with a one-device-pixel dark dot at (1, 1), finer than any 1× pixel.
    twice.setPixel(1, 1, qRgb(0, 0, 0));
    ScaledPicture strip(base, false);
    strip.AddScale(2.0, twice);
    PictureButton button;
    button.resize(3, 3);
    button.SetGlyph(strip);
    button.setChecked(false);

    auto render = [&](double scale) {
        QImage target(int(3 * scale), int(3 * scale), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.scale(scale, scale);
        button.render(&painter);
        painter.end();
        return target;
    };
    const QImage once = render(1.0);
    EXPECT_EQ(once.pixel(1, 1), qRgb(50, 50, 50));
    const QImage doubled = render(2.0);
    EXPECT_EQ(doubled.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(doubled.pixel(0, 1), qRgb(70, 70, 70));
    EXPECT_EQ(doubled.pixel(2, 1), qRgb(70, 70, 70));
}

}  // namespace
}  // namespace frameloom
