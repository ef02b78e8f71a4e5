/*
 * Translates a dithering list position into the engine's dither code by table lookup.
 */
#include "effects/reduction_table.h"

#include <array>

namespace frameloom {

DitherCode DitherCodeForItem(int ditherItem)
{
    // Indexed by list position, so row order matters; BuildSharedPalette searches these rows for
    // None and finds it at item 2.
    static constexpr std::array<DitherCode, kDitherItemCount> kCodes = {
        DitherCode::Burkes,             // 3
        DitherCode::StevensonArce,      // 6
        DitherCode::None,               // 0
        DitherCode::OrderedBayer,       // 7
        DitherCode::FloydSteinberg,     // 1
        DitherCode::Stucki,             // 2
        DitherCode::Sierra,             // 4
        DitherCode::JarvisJudiceNinke,  // 5
        DitherCode::ClusteredDot,       // 8
    };
    // Keeps -1 or 9 from indexing past the array.
    if (ditherItem < 0 || ditherItem >= kDitherItemCount)
        return kCodes[0];
    return kCodes[std::size_t(ditherItem)];
}

}  // namespace frameloom
