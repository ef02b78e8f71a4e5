#pragma once

// Small pictures the engine tests build for themselves.

#include "engine/imaging_engine.h"

#include <QImage>

#include <cmath>
#include <set>

namespace frameloom::testing {

// A 24-bit picture whose pixel (x, y) is f(x, y).
template <typename F> QImage MakePicture(int width, int height, F f)
{
    QImage p(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = f(x, y);
            uchar* px = p.scanLine(y) + 3 * x;
            px[0] = uchar(qRed(c));
            px[1] = uchar(qGreen(c));
            px[2] = uchar(qBlue(c));
        }
    return p;
}

// Smooth colour fields with a little grain, like a frame of a photo.
inline QImage PhotoLike(int width, int height)
{
    return MakePicture(width, height, [](int x, int y) {
        const double r = 128 + 100 * std::sin(x * 0.02) * std::cos(y * 0.05);
        const double g = 128 + 90 * std::sin((x + y) * 0.03);
        const double b = 128 + 80 * std::cos(x * 0.011 - y * 0.07);
        const int n = int((unsigned(x * 7919 + y * 104729) * 2654435761u) >> 29) - 4;
        auto c = [&](double v) { return std::clamp(int(v) + n, 0, 255); };
        return qRgb(c(r), c(g), c(b));
    });
}

inline QImage Flat(int width, int height, QRgb colour)
{
    return MakePicture(width, height, [=](int, int) { return colour; });
}

// The distinct colours of the engine's current picture.
inline std::set<QRgb> ColoursOf(const ImagingEngine& e)
{
    std::set<QRgb> colours;
    for (int y = 0; y < e.BitmapHeight(); ++y)
        for (int x = 0; x < e.BitmapWidth(); ++x)
            colours.insert(e.Pixel(x, y));
    return colours;
}

// Pixel (x, y) of a 24-bit picture as an opaque colour.
inline QRgb OpaqueRgbOf(const QImage& p, int x, int y)
{
    const uchar* px = p.constScanLine(y) + 3 * x;
    return qRgb(px[0], px[1], px[2]);
}

inline ImagingEngine EngineWith(const QImage& picture)
{
    ImagingEngine e;
    e.SetBitmap(picture);
    return e;
}

}  // namespace frameloom::testing
