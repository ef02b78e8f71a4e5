#pragma once

// The rendered text ready to lay over frames (its picture and its mask), and
// the mask-and-image compositing into a frame.

#include "engine/imaging_engine.h"
#include "text/text_style.h"

#include <QRect>
#include <QStringList>

namespace frameloom {

struct TextLayer {
    ImagingEngine image;  // TextImage, rotated, 24 bits; uncovered corners black
    ImagingEngine mask;   // TextMask, rotated, 24 bits; uncovered corners white
    [[nodiscard]] int Width() const { return image.BitmapWidth(); }
    [[nodiscard]] int Height() const { return image.BitmapHeight(); }
};

// Renders lines in style and rotates both pictures by style.angle degrees
// (clockwise, the picture grows to hold the turned text). With grey, both
// are made grey first (the sequence was last applied in grey).
TextLayer PrepareTextLayer(const QStringList& lines, const TextStyle& style, bool grey);

// The part of the layer its glyphs (with their decoration) cover: the
// bounding box of the mask's pixels that are not white, in the layer's own
// coordinates. Empty when the text covers nothing.
QRect TextInk(const TextLayer& layer);

// Brings frame's current picture to 24 bits, as compositing needs.
int PrepareFrameForText(ImagingEngine& frame);

// Lays layer into frame at (x, y): AND with the mask blackens the glyph area,
// OR with the image then colours it. Parts beyond the frame are cut off.
void CompositeText(ImagingEngine& frame, const TextLayer& layer, int x, int y);

}  // namespace frameloom
