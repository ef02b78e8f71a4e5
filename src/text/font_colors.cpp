/*
 * Maps a list index to an opaque colour through a compile-time table.
 */
#include "text/font_colors.h"

#include <array>

namespace frameloom {

QRgb FontColor(int item)
{
    static constexpr std::array<QRgb, kFontColorCount> kColors = {
        qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(143, 144, 175), qRgb(128, 64, 0),  qRgb(255, 128, 0),
        qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(128, 0, 128),   qRgb(0, 0, 255),   qRgb(86, 172, 251),
        qRgb(108, 243, 255), qRgb(21, 119, 24),   qRgb(128, 255, 0),   qRgb(255, 255, 0),
    };
    // Tested while item is still signed: cast to std::size_t first, -1 would become a huge index
    // past the table.
    if (item < 0 || item >= kFontColorCount)
        return kColors[0];
    return kColors[std::size_t(item)];
}

}  // namespace frameloom
