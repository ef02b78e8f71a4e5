#pragma once

#include "source/decode_status.h"

#include <QImage>
#include <QString>

namespace frameloom {

// Decodes a BMP file with Qt's BMP reader into a 24-bit (RGB888) picture.
// The header is checked before any pixels are allocated: a size beyond the
// engine's limits, or one whose decode (Qt's picture of up to 8 bits a pixel
// beside its 24-bit copy, or its 32-bit picture converted in place) needs
// more than the still decode budget, is TooLarge; uncompressed pixel rows
// missing at the end are Damaged. reason (may be null) receives the words for
// a failure; *out is untouched on failure.
DecodeStatus DecodeBmp(const QString& fileName, QImage* out, QString* reason = nullptr);

}  // namespace frameloom
