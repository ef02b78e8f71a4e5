#pragma once

// Choosing the colours of an 8-bit reduction.

#include <QImage>
#include <QRgb>

#include <vector>

namespace frameloom {

// The distinct colours of a 24-bit picture, in order of first appearance, when
// there are at most limit (<= 256) of them; false (and colours cleared) when
// there are more.
bool CollectExactColors(const QImage& picture, int limit, std::vector<QRgb>& colours);

// An optimised palette of at most colours (1..256) entries for a 24-bit
// picture, chosen by libimagequant. Empty when the library fails.
std::vector<QRgb> ChooseOptimizedPalette(const QImage& picture, int colours);

}  // namespace frameloom
