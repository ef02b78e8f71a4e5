#pragma once

#include "source/decode_status.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace frameloom {

// A progressive JPEG has about ten scans; a file with more than this many is
// refused as damaged: each scan is a pass over every block of the picture, so
// thousands of them would hang the import.
inline constexpr int kMaxJpegScans = 100;

// A picture that is only resampled down to a size is decoded at least this
// many times that size on each side: each output pixel then averages two or
// more decoded pixels per axis, and the result stays within a few levels of
// the full picture's (mean 0.2, at most 6 on photographs) where one decoded
// pixel per output pixel differs by up to 19 at sharp edges.
inline constexpr int kResampleDecodeMargin = 2;

// The scale, in eighths of the picture's own size (1..8), at which libjpeg's
// DCT-domain scaling decodes a picture of picture's size to at least
// kResampleDecodeMargin × resampledTo in both axes: the smallest such, as
// every scale reads all the coefficients but smaller ones skip most of the
// inverse transform and the colour conversion. 8 (full size) when
// resampledTo is empty or no smaller scale is large enough. A scaled side is
// the side times the scale, rounded up.
int JpegScaleEighths(QSize picture, QSize resampledTo);

// Decodes a JPEG file with libjpeg into a 24-bit (RGB888) picture, at full
// size, or at JpegScaleEighths(its size, resampledTo) when resampledTo is
// not empty (for a picture that is only resampled down to resampledTo or to
// less, or only checked).
// Greyscale and CMYK/YCCK files are converted to RGB. A truncated file
// (libjpeg's premature end warning), more than kMaxJpegScans scans, or a
// corrupt stream fails as Damaged; a header beyond the engine's size limits,
// or a multi-scan file whose coefficients and picture together exceed the
// still decode budget, as TooLarge, before anything is allocated. reason (may
// be null) receives the words for a failure. *out is untouched on failure.
// The size limits and the decode budget are those of the full-size picture
// whatever the scale, so a file is refused or taken alike on every road.
DecodeStatus DecodeJpeg(const QString& fileName, QImage* out, QString* reason = nullptr, QSize resampledTo = QSize());

}  // namespace frameloom
