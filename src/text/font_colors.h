#pragma once

// The fourteen text colours of the colour list, item 0 black.

#include <QRgb>

namespace frameloom {

inline constexpr int kFontColorCount = 14;

// Colour of list item 0..13; other items give item 0's colour.
QRgb FontColor(int item);

}  // namespace frameloom
