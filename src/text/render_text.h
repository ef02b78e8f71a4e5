#pragma once

// Turns lines of text into the TextImage (coloured glyphs on black) and the
// TextMask (black glyph area on white) that are laid over frames.

#include "text/text_style.h"

#include <QFont>
#include <QImage>
#include <QStringList>

namespace frameloom {

struct TextPictures {
    QImage image;  // TextImage, Format_RGB888
    QImage mask;   // TextMask, Format_RGB888, same size as image
};

// The font of style: face, size (pixels, or points at 96 dots per inch),
// bold, italic, underline, strike-out, and no antialiasing, so mask and image
// cover exactly the same hard pixels. Faces missing a glyph (Japanese in a Latin face) fall
// back to a face that has it.
QFont TextFont(const TextStyle& style);

// Draws lines (at most kRenderLineLimit are used) in style:
//   every line is as high as the tallest, H; W = widest line plus half the
//   width of its last character, plus 4, plus half a character height when
//   italic; the pictures are W × (H · lines + 2); line i has its top at
//   i · H; every decoration copy is drawn with a transparent background.
// No lines give a 4 × 2 black image and white mask. Not rotated.
// A dot font (DotFontPixels) at k times its own pixel size is drawn at its
// own size and every pixel of both pictures made k × k: glyph dots,
// decorations, padding and all.
TextPictures RenderText(const QStringList& lines, const TextStyle& style);

}  // namespace frameloom
