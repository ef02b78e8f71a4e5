#pragma once

#include "source/decode_status.h"

#include <QImage>
#include <QString>

namespace frameloom {

// A progressive JPEG has about ten scans; a file with more than this many is
// refused as damaged: each scan is a pass over every block of the picture, so
// thousands of them would hang the import.
inline constexpr int kMaxJpegScans = 100;

// Decodes a JPEG file with libjpeg into a 24-bit (RGB888) picture.
// Greyscale and CMYK/YCCK files are converted to RGB. A truncated file
// (libjpeg's premature end warning), more than kMaxJpegScans scans, or a
// corrupt stream fails as Damaged; a header beyond the engine's size limits,
// or a multi-scan file whose coefficients and picture together exceed the
// still decode budget, as TooLarge, before anything is allocated. reason (may
// be null) receives the words for a failure. *out is untouched on failure.
DecodeStatus DecodeJpeg(const QString& fileName, QImage* out, QString* reason = nullptr);

}  // namespace frameloom
