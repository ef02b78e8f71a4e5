#pragma once

// Decorations of the text: where each copy of the glyphs goes and in which ink.

#include <vector>

namespace frameloom {

enum class TextDecoration : int {
    Plain = 0,
    Outline = 1,
    Shadow = 2,
    Raised = 3,
    Sunken = 4,
};
inline constexpr int kTextDecorationCount = 5;

enum class StrokeInk {
    Colour,   // the chosen text colour
    Default,  // the window-text colour of a new picture
    White,
    Black,
};

struct GlyphStroke {
    int dx = 0;
    int dy = 0;
    StrokeInk ink = StrokeInk::Colour;
};

// Offsets at which the mask receives black glyphs, in drawing order. Unknown
// decorations draw as plain.
std::vector<GlyphStroke> MaskStrokes(int decoration);

// Offsets and inks of the text image, in drawing order; the coloured copy
// always comes last so it lies on top.
std::vector<GlyphStroke> ImageStrokes(int decoration);

}  // namespace frameloom
