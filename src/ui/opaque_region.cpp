#include "ui/opaque_region.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace frameloom {

QRgb KeyColorOf(const QImage& bitmap)
{
    if (bitmap.isNull())
        return qRgb(0, 0, 0);
    return bitmap.pixel(0, bitmap.height() - 1) & RGB_MASK;
}

namespace {

// The region of the pixels of rgb (32 bits a pixel) inside [left, right) ×
// [top, bottom) for which inside(pixel) holds, relative to (left, top).
// It is assembled in the banded form QRegion itself keeps (rows with the same
// runs merged into one band), which is exact and far cheaper than one union
// per run for an 800 x 622 wallpaper.
template <typename Inside> QRegion runRegion(const QImage& rgb, int left, int top, int right, int bottom, Inside inside)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, rgb.width());
    bottom = std::min(bottom, rgb.height());
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> band;  // runs [start, end) of the current band
    std::vector<std::pair<int, int>> row;
    int bandTop = top;
    auto flush = [&](int bandBottom) {
        for (const auto& [start, end] : band)
            rects.emplace_back(start - left, bandTop - top, end - start, bandBottom - bandTop);
    };
    for (int y = top; y < bottom; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        row.clear();
        int x = left;
        while (x < right) {
            if (!inside(pixels[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < right && inside(pixels[x]))
                ++x;
            row.emplace_back(start, x);
        }
        if (row != band || y == top) {
            flush(y);
            band.swap(row);
            bandTop = y;
        }
    }
    flush(std::max(bottom, top));
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

}  // namespace

QRegion OpaqueRegion(const QImage& bitmap, int left, int top, int right, int bottom)
{
    if (bitmap.isNull())
        return {};
    // Compare exact 24-bit values: a 24-bit copy strips alpha and palettes.
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb key = KeyColorOf(rgb);
    return runRegion(rgb, left, top, right, bottom, [key](QRgb pixel) { return (pixel & RGB_MASK) != key; });
}

QRegion AlphaRegion(const QImage& picture, int threshold)
{
    if (picture.isNull())
        return {};
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return runRegion(argb, 0, 0, argb.width(), argb.height(),
                     [threshold](QRgb pixel) { return qAlpha(pixel) >= threshold; });
}

}  // namespace frameloom
