#pragma once

#include "source/decode_status.h"

#include <QImage>
#include <QString>

namespace frameloom {

// Decodes a BMP file with Qt's BMP reader into a 24-bit (RGB888) picture.
// The header size is checked before any pixels are allocated.
DecodeStatus DecodeBmp(const QString& fileName, QImage* out);

}  // namespace frameloom
