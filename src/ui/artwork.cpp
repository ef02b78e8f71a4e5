#include "ui/artwork.h"

#include <QFile>
#include <QPainter>

#ifdef FRAMELOOM_HAS_ARTWORK
// The resources live in this static library; referencing their initialiser
// keeps the linker from dropping them.
static void initArtworkResources()
{
    Q_INIT_RESOURCE(artwork);
}
#endif

namespace frameloom {

namespace {

QString resourcePath(const QString& name, double scale)
{
    if (scale <= 1.0)
        return QStringLiteral(":/artwork/%1.png").arg(name);
    return QStringLiteral(":/artwork/%1@%2x.png").arg(name, QString::number(scale));
}

QImage load(const QString& name, double scale = 1.0)
{
#ifdef FRAMELOOM_HAS_ARTWORK
    static const bool initialised = [] {
        initArtworkResources();
        return true;
    }();
    (void)initialised;
#endif
    const QString path = resourcePath(name, scale);
    if (!QFile::exists(path))
        return {};
    QImage image(path);
    // The 1× pictures are compared as exact 24-bit colours; the others keep
    // their alpha.
    if (image.isNull())
        return image;
    return image.convertToFormat(scale <= 1.0 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

// The wallpaper of the artwork when it has the window's size, else the plain
// slate rectangle the window is without artwork (nothing keyed).
QImage wallpaperOr(const QImage& artwork)
{
    if (artwork.size() == QSize(kWallpaperWidth, kWallpaperHeight))
        return artwork;
    QImage plain(kWallpaperWidth, kWallpaperHeight, QImage::Format_RGB32);
    plain.fill(QColor(58, 66, 76));
    return plain;
}

// The lamp of the artwork, or a plain amber bar without it.
QImage lampOr(const QImage& artwork)
{
    if (!artwork.isNull())
        return artwork;
    QImage plain(55, 11, QImage::Format_RGB32);
    plain.fill(QColor(255, 190, 60));
    return plain;
}

// base with the drawings of the same picture at the higher scales.
ScaledPicture withScales(const QImage& base, const QString& name, bool keyed)
{
    ScaledPicture picture(base, keyed);
    for (const double scale : kArtworkScales)
        if (scale > 1.0)
            picture.AddScale(scale, [name, scale] { return load(name, scale); });
    return picture;
}

}  // namespace

QImage WallpaperImage()
{
    return wallpaperOr(load(QStringLiteral("wallpaper")));
}

QImage GlyphStrip(const QString& buttonName)
{
    return load(QStringLiteral("btn_") + buttonName);
}

QImage LampImage()
{
    return lampOr(load(QStringLiteral("lamp")));
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // Icons keep their alpha channel, unlike the keyed pictures.
        load(QStringLiteral("lamp"));  // makes sure the resources are registered
        const QImage image(QStringLiteral(":/artwork/icon_%1.png").arg(size));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

ScaledPicture WallpaperPicture()
{
    const QImage artwork = load(QStringLiteral("wallpaper"));
    // The plain slate stand-in has no other scales (and no key).
    if (artwork.isNull())
        return ScaledPicture(wallpaperOr(artwork), false);
    return withScales(wallpaperOr(artwork), QStringLiteral("wallpaper"), true);
}

ScaledPicture GlyphStripPicture(const QString& buttonName)
{
    const QString name = QStringLiteral("btn_") + buttonName;
    return withScales(load(name), name, false);
}

ScaledPicture LampPicture()
{
    const QImage artwork = load(QStringLiteral("lamp"));
    if (artwork.isNull())
        return ScaledPicture(lampOr(artwork), false);
    return withScales(artwork, QStringLiteral("lamp"), false);
}

}  // namespace frameloom
