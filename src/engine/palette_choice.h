#pragma once

// Choosing the colours of an 8-bit reduction.

#include <QImage>
#include <QRgb>

#include <vector>

namespace frameloom {

// The distinct colours of a 24-bit picture, each rounded to the nearest
// colour with channelBits significant bits per channel (SnapToChannelBits; 8
// keeps them exact), in order of first appearance, when there are at most
// limit (<= 256) of them; false (and colours cleared) when there are more.
bool CollectExactColors(const QImage& picture, int limit, std::vector<QRgb>& colours, int channelBits = 8);

// An optimised palette of at most colours (1..256) entries for a 24-bit
// picture. libimagequant makes the first choice; rounds of k-means with
// moves of little-used entries then refine it on the picture's colours
// (RefineOnGrid; a large picture such as a sequence's strip gets more rounds
// than one frame). Every entry has the low 8 - channelBits bits of each
// channel zero (channelBits 1..8), and entries are distinct: below 8 bits the
// refinement itself works on that grid (the best grid colour for a cluster is
// its mean snapped per channel), so the palette is the best found among the
// colours such a display shows, not a 24-bit one rounded afterwards. The
// refinement returns the best palette it met, so its error on the picture's
// colours never exceeds that of libimagequant's choice rounded to the grid.
// Empty when the library fails.
std::vector<QRgb> ChooseOptimizedPalette(const QImage& picture, int colours, int channelBits = 8);

// A colour of a histogram with the number of pixels it stands for.
struct WeightedColour {
    QRgb colour;
    unsigned count;
};

// The grid refinement ChooseOptimizedPalette runs on libimagequant's choice:
// start snapped to the grid, then up to rounds (a negative count: as many as
// for one frame) of k-means over histogram on it, each round also moving
// entries whose removal costs least to the colours served worst (palettes of
// up to colours entries). Returns the palette of least error met, so never
// one worse than start snapped to the grid.
std::vector<QRgb> RefineOnGrid(const std::vector<WeightedColour>& histogram, std::vector<QRgb> start, int colours,
                               int channelBits, int rounds = -1);

}  // namespace frameloom
