#pragma once

// The shape of a picture whose key-coloured pixels are to be see-through:
// the rule shared by the shaped main window and the transparent picture
// buttons.

#include <QImage>
#include <QRegion>

namespace frameloom {

// The region of every pixel of bitmap inside [left, right) × [top, bottom)
// whose 24-bit colour differs from the key colour, expressed relative to
// (left, top). The key colour is the bitmap's bottom-left pixel (of the whole
// bitmap, not of the rectangle). The rectangle is clamped to the bitmap.
// The region is built from one-pixel-high rectangles, one per maximal
// horizontal run. A null or empty bitmap gives an empty region.
QRegion OpaqueRegion(const QImage& bitmap, int left, int top, int right, int bottom);

// The region of every pixel of picture whose alpha is at least threshold
// (1..255), in the picture's own pixels (a drawing for a larger screen scale
// gives its shape in device pixels). Built like OpaqueRegion.
QRegion AlphaRegion(const QImage& picture, int threshold);

// The key colour of a glyph or wallpaper: its bottom-left pixel as 24-bit RGB
// (alpha dropped). Black for a null image.
QRgb KeyColorOf(const QImage& bitmap);

}  // namespace frameloom
