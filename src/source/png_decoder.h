#pragma once

#include "source/decode_status.h"

#include <QImage>
#include <QString>

namespace frameloom {

// Decodes a PNG file with libpng into a 24-bit (RGB888) picture: palette and
// grey pictures are expanded, 16-bit channels reduced to 8, alpha dropped
// (the colour under it is kept). A file without the PNG signature gives
// NotThisFormat; reason (may be null) receives the words for a failure;
// *out is untouched on failure.
DecodeStatus DecodePng(const QString& fileName, QImage* out, QString* reason = nullptr);

}  // namespace frameloom
