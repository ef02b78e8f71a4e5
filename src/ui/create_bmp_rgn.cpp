#include "ui/create_bmp_rgn.h"

#include <algorithm>
#include <vector>

namespace frameloom {

QRgb KeyColorOf(const QImage& bitmap)
{
    if (bitmap.isNull())
        return qRgb(0, 0, 0);
    return bitmap.pixel(0, bitmap.height() - 1) & RGB_MASK;
}

QRegion CreateBmpRgn(const QImage& bitmap, int left, int top, int right, int bottom)
{
    if (bitmap.isNull())
        return {};
    // Compare exact 24-bit values: a 24-bit copy strips alpha and palettes.
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, rgb.width());
    bottom = std::min(bottom, rgb.height());
    const QRgb key = KeyColorOf(rgb);

    // Collecting the runs and uniting them once is far cheaper than one
    // QRegion union per run for an 800 × 622 wallpaper.
    std::vector<QRect> runs;
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = left;
        while (x < right) {
            if ((row[x] & RGB_MASK) == key) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < right && (row[x] & RGB_MASK) != key)
                ++x;
            runs.emplace_back(start - left, y - top, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

}  // namespace frameloom
