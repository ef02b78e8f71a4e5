#pragma once

// Small helpers shared by the panel-file tests: pictures with known colours,
// engine lists, and file bytes.

#include "engine/imaging_engine.h"
#include "support/files.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <random>
#include <vector>

namespace frameloom::test {

// The shared file helpers (support/files.h), by the names these tests use.
using frameloom::ReadBytes;
using frameloom::WriteBytes;

// A colour the unit shows exactly (channels multiples of 8).
inline QRgb DeviceExact(int r, int g, int b)
{
    return qRgb((r & 31) << 3, (g & 31) << 3, (b & 31) << 3);
}

// A 24-bit picture whose pixel (x, y) comes from colourAt.
template <typename F> QImage MakePicture(int width, int height, F colourAt)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, colourAt(x, y));
    return picture;
}

// A picture of few exact colours that differs with seed.
inline QImage StripedPicture(int width, int height, int seed)
{
    return MakePicture(width, height, [seed](int x, int y) {
        return DeviceExact(x / 8 + seed, y / 4 + 2 * seed, (x + y) / 16 + 3 * seed);
    });
}

// A photo-like picture: smooth gradients plus noise, hundreds of colours.
inline QImage PhotoLikePicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    return MakePicture(width, height, [&](int x, int y) {
        const int r = std::clamp(40 + x * 200 / width + noise(random), 0, 255);
        const int g = std::clamp(30 + y * 180 / height + int(seed % 50) + noise(random), 0, 255);
        const int b = std::clamp(220 - (x + y) * 150 / (width + height) + noise(random), 0, 255);
        return qRgb(r, g, b);
    });
}

inline ImagingEngine ListOf(const std::vector<QImage>& pictures)
{
    ImagingEngine list;
    for (const QImage& picture : pictures)
        list.InsertBitmapListItem(-1, picture);
    return list;
}

inline std::uint32_t U32At(const QByteArray& bytes, qsizetype at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16)
           | (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

}  // namespace frameloom::test
