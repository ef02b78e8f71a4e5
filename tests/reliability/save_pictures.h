#pragma once

// The pictures the save helpers write: 24-bit, a few exact colours, different
// for every seed.

#include "engine/imaging_engine.h"

#include <QImage>

namespace frameloom::reliability {

inline QImage SavePicture(int width, int height, int seed)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y, qRgb((x * 7 + seed * 50) & 0xF8, (y * 9 + seed * 30) & 0xF8, ((x ^ y) * 5 + seed * 70) & 0xF8));
    return picture;
}

// count pictures width × 64, seeds seed, seed + 1, ...
inline ImagingEngine SaveFrames(int count, int width, int seed)
{
    ImagingEngine list;
    for (int i = 0; i < count; ++i)
        list.InsertBitmapListItem(-1, SavePicture(width, 64, seed + i));
    return list;
}

}  // namespace frameloom::reliability
