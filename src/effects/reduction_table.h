#pragma once

// The dithering and colour-reduction lists of the effect tab and what each
// item passes to the engine's ColorRes.

#include "engine/imaging_engine.h"

namespace frameloom {

inline constexpr int kDitherItemCount = 9;

// Dither code of dithering list item 0..8. The list order is not the code
// order (item 0 is Burkes, item 2 no dithering); items outside the list give
// item 0's code.
DitherCode DitherCodeForItem(int ditherItem);

enum class ReductionItem : int {
    Colour = 0,
    Grey = 1,
};
inline constexpr int kReductionItemCount = 2;

// Colours the reduction of a frame may use: palette entries 0..234; entries
// 235..255 are the panel's fixed entries.
inline constexpr int kReducedColours = 235;
inline constexpr int kSharedPaletteSize = 256;

// Palette flags ColorRes gets for the colour item.
inline constexpr int kColourReductionFlags = kPaletteOptimized;

}  // namespace frameloom
