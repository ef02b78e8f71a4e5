#pragma once

#include <QImage>

namespace frameloom {

// picture (any engine format) resampled to exactly width × height at 24 bits.
// Per axis: area averaging where the axis shrinks (each output pixel is the
// mean of the source area it covers), bilinear where it grows, so a flat
// picture stays flat. Null on bad sizes or when memory runs out.
QImage Resample(const QImage& picture, int width, int height);

}  // namespace frameloom
