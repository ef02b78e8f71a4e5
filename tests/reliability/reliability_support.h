#pragma once

// Helpers of the reliability tests: bytes in and out of files, and valid
// files of every kind the program reads, made by the program's own writers.

#include "engine/imaging_engine.h"
#include "support/files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace frameloom::reliability {

// The shared file helpers (support/files.h), by the names these tests use.
using frameloom::ReadBytes;
using frameloom::WriteBytes;

// A scratch folder in memory when the system has one: the sweeps write
// thousands of small files.
inline std::unique_ptr<QTemporaryDir> ScratchDir()
{
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        return std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/frameloom-test-XXXXXX"));
    return std::make_unique<QTemporaryDir>();
}

// A 24-bit picture of few colours that differs with seed.
inline QImage Pattern(int width, int height, int seed)
{
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgb(((x / 8 + seed) * 40) & 0xF8, ((y / 4 + 2 * seed) * 24) & 0xF8,
                                  (((x + y) / 16 + 3 * seed) * 56) & 0xF8));
    return picture;
}

inline ImagingEngine ListOf(std::initializer_list<QImage> pictures)
{
    ImagingEngine list;
    for (const QImage& picture : pictures)
        list.InsertBitmapListItem(-1, picture);
    return list;
}

}  // namespace frameloom::reliability
