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

QImage load(const QString& name)
{
#ifdef FRAMELOOM_HAS_ARTWORK
    static const bool initialised = [] {
        initArtworkResources();
        return true;
    }();
    (void)initialised;
#endif
    const QString path = QStringLiteral(":/artwork/%1.png").arg(name);
    if (!QFile::exists(path))
        return {};
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage WallpaperImage()
{
    QImage image = load(QStringLiteral("wallpaper"));
    if (image.size() == QSize(kWallpaperWidth, kWallpaperHeight))
        return image;
    // Without artwork the window is a plain slate rectangle: nothing keyed.
    QImage plain(kWallpaperWidth, kWallpaperHeight, QImage::Format_RGB32);
    plain.fill(QColor(58, 66, 76));
    return plain;
}

QImage GlyphStrip(const QString& buttonName)
{
    return load(QStringLiteral("btn_") + buttonName);
}

QImage LampImage()
{
    QImage image = load(QStringLiteral("lamp"));
    if (!image.isNull())
        return image;
    QImage plain(55, 11, QImage::Format_RGB32);
    plain.fill(QColor(255, 190, 60));
    return plain;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // Icons keep their alpha channel, unlike the keyed pictures.
        load(QStringLiteral("lamp"));   // makes sure the resources are registered
        const QImage image(QStringLiteral(":/artwork/icon_%1.png").arg(size));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace frameloom
