/*
 * Turns a decoration number into the ordered list of glyph copies to paint, one list for the mask
 * and one for the image. For each decoration both lists hold the same offsets, so the mask
 * blackens exactly where the image paints; a change to one list needs the same change in the
 * other.
 */
#include "text/text_decoration.h"

namespace frameloom {

namespace {

// Raised and sunken share their mask: the light and dark edges around (1, 1).
const std::vector<GlyphStroke> kReliefMask = {
    {0, 0, StrokeInk::Black}, {0, 1, StrokeInk::Black}, {1, 0, StrokeInk::Black}, {1, 1, StrokeInk::Black},
    {1, 2, StrokeInk::Black}, {2, 1, StrokeInk::Black}, {2, 2, StrokeInk::Black},
};

// Uses the offsets of kReliefMask, with the coloured copy last so that it covers both edges where
// they overlap it.
std::vector<GlyphStroke> Relief(StrokeInk upperLeft, StrokeInk lowerRight)
{
    return {
        {0, 0, upperLeft},  {0, 1, upperLeft},  {1, 0, upperLeft},         {1, 2, lowerRight},
        {2, 1, lowerRight}, {2, 2, lowerRight}, {1, 1, StrokeInk::Colour},
    };
}

}  // namespace

std::vector<GlyphStroke> MaskStrokes(int decoration)
{
    // The enum's underlying type is int, so a number without an enumerator survives the cast and
    // reaches default.
    switch (TextDecoration(decoration)) {
    case TextDecoration::Outline: {
        std::vector<GlyphStroke> all;
        for (int dx = 0; dx < 3; ++dx)
            for (int dy = 0; dy < 3; ++dy)
                all.push_back({dx, dy, StrokeInk::Black});
        return all;
    }
    case TextDecoration::Shadow:
        return {{0, 0, StrokeInk::Black}, {1, 1, StrokeInk::Black}};
    case TextDecoration::Raised:
    case TextDecoration::Sunken:
        return kReliefMask;
    case TextDecoration::Plain:
    default:
        return {{0, 0, StrokeInk::Black}};
    }
}

std::vector<GlyphStroke> ImageStrokes(int decoration)
{
    switch (TextDecoration(decoration)) {
    case TextDecoration::Outline: {
        std::vector<GlyphStroke> strokes;
        for (int dx = 0; dx < 3; ++dx)
            for (int dy = 0; dy < 3; ++dy)
                if (dx != 1 || dy != 1)
                    strokes.push_back({dx, dy, StrokeInk::Default});
        // Kept out of the loop, where later copies such as (2, 0) would paint over it.
        strokes.push_back({1, 1, StrokeInk::Colour});
        return strokes;
    }
    case TextDecoration::Shadow:
        // The shadow goes first, under the coloured copy; in the mask both copies are black, so
        // their order there does not matter.
        return {{1, 1, StrokeInk::Default}, {0, 0, StrokeInk::Colour}};
    case TextDecoration::Raised:
        return Relief(StrokeInk::White, StrokeInk::Black);
    case TextDecoration::Sunken:
        return Relief(StrokeInk::Black, StrokeInk::White);
    case TextDecoration::Plain:
    default:
        return {{0, 0, StrokeInk::Colour}};
    }
}

}  // namespace frameloom
