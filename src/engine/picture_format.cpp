/*
 * Converts pictures between QImage formats, relying on Qt's implicit sharing so that a picture
 * already in the right form passes through without copying pixels. ToEngineFormat keeps indexed
 * pictures that have a colour table and hands the rest to To24Bits, which expands indexed ones
 * through the padded table and leaves the others to Qt. A null result from non-null input means an
 * image could not be allocated.
 */
#include "engine/picture_format.h"

#include <QPainter>

#include <algorithm>

namespace frameloom {

std::array<QRgb, 256> PaddedColorTable(const QImage& picture)
{
    std::array<QRgb, 256> table;
    table.fill(0xFF000000u);
    const QList<QRgb> colours = picture.colorTable();
    // The cap keeps a longer table from writing past the array; entries from n on stay black.
    const int n = std::min<int>(int(colours.size()), 256);
    for (int i = 0; i < n; ++i)
        table[size_t(i)] = OpaqueRgb(colours[i]);
    return table;
}

static QImage IndexedTo24(const QImage& picture)
{
    const std::array<QRgb, 256> table = PaddedColorTable(picture);
    QImage out(picture.size(), QImage::Format_RGB888);
    if (out.isNull())
        return out;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* src = picture.constScanLine(y);
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = table[src[x]];
            dst[3 * x] = uchar(qRed(c));
            dst[3 * x + 1] = uchar(qGreen(c));
            dst[3 * x + 2] = uchar(qBlue(c));
        }
    }
    return out;
}

QImage To24Bits(const QImage& picture)
{
    if (picture.isNull() || picture.format() == QImage::Format_RGB888)
        return picture;
    if (picture.format() == QImage::Format_Indexed8)
        return IndexedTo24(picture);
    if (picture.hasAlphaChannel()) {
        // Transparent parts show black, as on a panel with nothing behind.
        QImage over(picture.size(), QImage::Format_RGB32);
        if (over.isNull())
            return over;
        over.fill(Qt::black);
        {
            // The painter must be destroyed before over is converted, hence the inner scope.
            QPainter painter(&over);
            painter.drawImage(0, 0, picture);
        }
        return over.convertToFormat(QImage::Format_RGB888);
    }
    return picture.convertToFormat(QImage::Format_RGB888);
}

QImage ToEngineFormat(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    // With an empty colour table the picture goes on to To24Bits, where each index looks up black.
    if (picture.format() == QImage::Format_Indexed8 && picture.colorCount() <= 256 && picture.colorCount() > 0) {
        QImage copy = picture;
        return copy;
    }
    return To24Bits(picture);
}

}  // namespace frameloom
