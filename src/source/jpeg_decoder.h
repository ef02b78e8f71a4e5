#pragma once

#include "source/decode_status.h"

#include <QImage>
#include <QString>

namespace frameloom {

// Decodes a JPEG file with libjpeg into a 24-bit (RGB888) picture.
// Greyscale and CMYK/YCCK files are converted to RGB. A truncated file or a
// header beyond the engine's size limits fails; *out is untouched on failure.
DecodeStatus DecodeJpeg(const QString& fileName, QImage* out);

}  // namespace frameloom
