// The shipped artwork at every scale: each picture drawn for 1.5× and 2×
// screens, at the size the 1× one covers there, with finer pixels than the
// 1× one doubled, and never showing the key colour once drawn.

#include "ui/artwork.h"
#include "ui/opaque_region.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace frameloom {
namespace {

// The 1× pictures that have drawings for other scales (all but the icons).
QStringList ScaledNames()
{
    (void)WallpaperImage();  // registers the resources
    QStringList names;
    for (const QString& file : QDir(QStringLiteral(":/artwork")).entryList({QStringLiteral("*.png")}))
        if (!file.contains(QLatin1Char('@')) && !file.startsWith(QLatin1String("icon_")))
            names << file.chopped(4);
    return names;
}

QImage Load(const QString& name, const char* suffix)
{
    return QImage(QStringLiteral(":/artwork/%1%2.png").arg(name, QLatin1String(suffix)))
        .convertToFormat(QImage::Format_ARGB32);
}

int Up(double v)
{
    return int(std::ceil(v - 1e-9));
}

TEST(Artwork, EveryPictureIsDrawnForEveryScaleAtTheSizeItCovers)
{
    const QStringList names = ScaledNames();
    ASSERT_TRUE(names.contains(QStringLiteral("wallpaper")));
    ASSERT_TRUE(names.contains(QStringLiteral("lamp")));
    ASSERT_GT(names.size(), 30);
    for (const QString& name : names) {
        const QImage base = Load(name, "");
        // A strip's cells are each rounded up alike.
        const int columns = name.startsWith(QLatin1String("btn_")) ? 4 : 1;
        for (const auto& [scale, suffix] : {std::pair{1.5, "@1.5x"}, std::pair{2.0, "@2x"}}) {
            const QImage drawn = Load(name, suffix);
            ASSERT_FALSE(drawn.isNull()) << name.toStdString() << suffix;
            EXPECT_EQ(drawn.size(), QSize(columns * Up(base.width() / columns * scale), Up(base.height() * scale)))
                << name.toStdString() << suffix;
        }
    }
}

// The 2× pictures are drawings of their own, not the 1× pixels doubled: in
// every picture fewer than half of the opaque 2× pixels equal the 1× pixel
// they lie on.
TEST(Artwork, TwiceAsLargeDrawingsAreNotTheSmallOnesDoubled)
{
    for (const QString& name : ScaledNames()) {
        const QImage once = Load(name, "");
        const QImage twice = Load(name, "@2x");
        const int columns = name.startsWith(QLatin1String("btn_")) ? 4 : 1;
        const int cellOnce = once.width() / columns;
        const int cellTwice = twice.width() / columns;
        qint64 opaque = 0;
        qint64 doubled = 0;
        for (int y = 0; y < twice.height(); ++y)
            for (int x = 0; x < twice.width(); ++x) {
                const QRgb pixel = twice.pixel(x, y);
                const int cell = x / cellTwice;
                const int ox = cell * cellOnce + (x % cellTwice) / 2;
                if (qAlpha(pixel) != 255 || ox >= (cell + 1) * cellOnce || y / 2 >= once.height())
                    continue;
                ++opaque;
                doubled += pixel == once.pixel(ox, y / 2);
            }
        ASSERT_GT(opaque, 0) << name.toStdString();
        EXPECT_LT(double(doubled) / double(opaque), 0.5) << name.toStdString() << ": " << doubled << " of " << opaque;
    }
}

TEST(Artwork, DrawnKeyedPicturesNeverShowTheKeyColour)
{
    std::vector<std::pair<QString, ScaledPicture>> keyed{{QStringLiteral("wallpaper"), WallpaperPicture()}};
    for (const QString& name : ScaledNames()) {
        const ScaledPicture strip = GlyphStripPicture(name.mid(4));
        if (name.startsWith(QLatin1String("btn_")) && KeyColorOf(strip.Base()) == (qRgb(0, 255, 0) & RGB_MASK))
            keyed.emplace_back(name, strip.WithKey(true));
    }
    ASSERT_GT(keyed.size(), 10u);
    for (const auto& [name, picture] : keyed)
        for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
            const QImage drawn = picture.ForRatio(ratio).convertToFormat(QImage::Format_ARGB32);
            qint64 keyPixels = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb p = drawn.pixel(x, y);
                    keyPixels += qAlpha(p) > 0 && qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
                }
            EXPECT_EQ(keyPixels, 0) << name.toStdString() << " at " << ratio;
        }
    // The wallpaper's corners are see-through at every scale, its middle not.
    for (const double ratio : {1.0, 1.5, 2.0}) {
        const QImage drawn = WallpaperPicture().ForRatio(ratio);
        EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0) << ratio;
        EXPECT_EQ(qAlpha(drawn.pixel(drawn.width() - 1, drawn.height() - 1)), 0) << ratio;
        EXPECT_EQ(qAlpha(drawn.pixel(drawn.width() / 2, drawn.height() / 2)), 255) << ratio;
    }
}

}  // namespace
}  // namespace frameloom
