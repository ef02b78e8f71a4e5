#pragma once

// Dot fonts: faces drawn for dot displays, whose glyphs are exact bitmaps at
// one pixel size (8 rows for the Misaki faces, 16 for Unifont). At that size,
// or a whole multiple of it, every dot of a glyph lands on whole frame
// pixels; at any other size they come out as ragged as an outline face.

#include "text/text_style.h"

#include <QString>

#include <span>
#include <vector>

namespace frameloom {

struct DotFont {
    const char* family;  // as the font database names it
    int pixels;          // the size its bitmaps are drawn for
};

// The dot fonts the program knows (fonts-misaki, fonts-unifont), whether or
// not they are installed.
std::span<const DotFont> KnownDotFonts();

// The native pixel size of family (compared without case) when it is a
// known dot font, else 0.
int DotFontPixels(const QString& family);

// The sizes a dot font of native pixels is offered at: native, 2 · native,
// ... up to kPixelSizeMax (at least native itself).
std::vector<int> DotFontSizes(int native);

// The whole multiple of native that pixelSize is, or 0 when it is none (or
// either is not positive).
int DotMultiple(int pixelSize, int native);

// What the text tab's size field takes for a face: points kFontSizeMin..
// kFontSizeMax, or, for a dot font, pixels: its own size and the whole
// multiples of it up to kPixelSizeMax, the arrows stepping by its size.
struct FontSizeRule {
    bool pixels = false;
    int minimum = kFontSizeMin;
    int maximum = kFontSizeMax;
    int step = 1;

    [[nodiscard]] bool Accepts(int size) const
    {
        return size >= minimum && size <= maximum && (size - minimum) % step == 0;
    }
    friend bool operator==(const FontSizeRule&, const FontSizeRule&) = default;
};
FontSizeRule SizeRuleOf(const QString& face);

}  // namespace frameloom
