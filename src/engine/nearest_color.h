#pragma once

// Exact nearest-palette-entry search, fast enough for a reduction per
// playback tick.
//
// Colour space is cut into cubes; the first time a colour falls into a cube,
// the cube gets the short list of entries that can be nearest to any colour
// inside it (every entry whose smallest distance to the cube does not exceed
// the smallest largest distance of any entry). A search then compares only
// that list. Cubes are filled from the list of the coarse cube that holds
// them (a superset), so touching many cubes stays cheap. Distances are plain
// squared differences per channel: what the unit shows is judged channel by
// channel, and the palette is chosen by the same measure.
//
// Of entries at the same distance the one with the larger channel sum wins
// (then the first in the list). A channel halfway between two grid levels is
// as far from both, so a grey at 8k + 4 has eight grid colours at one
// distance; SnapToChannelBits rounds such a channel up, and so does this
// rule: on a palette of grid colours a pixel whose snapped colour is an
// entry maps to exactly that entry, and a neutral grey stays neutral.

#include <QRgb>

#include <cstdint>
#include <vector>

namespace frameloom {

struct PaletteEntry {
    int index;  // index in the picture's colour table (0..255)
    QRgb colour;
};

class NearestColor {
public:
    // entries: the colours a search may answer with (1..256 of them).
    explicit NearestColor(std::vector<PaletteEntry> entries);

    // The distance every search minimises.
    static int Distance(int dr, int dg, int db) { return dr * dr + dg * dg + db * db; }

    // Colour table index of the entry nearest (r, g, b), each 0..255.
    int Find(int r, int g, int b) { return Index(FindPosition(r, g, b)); }

    // Position in the entry list of the entry nearest (r, g, b).
    int FindPosition(int r, int g, int b)
    {
        uint16_t count = 0;
        const Candidate* c = candidatesNear(r, g, b, count);
        int best = 0;
        int bestRank = kNoRank;
        for (uint16_t k = 0; k < count; ++k) {
            const int rank = Rank(Distance(r - c[k].r, g - c[k].g, b - c[k].b), c[k]);
            if (rank < bestRank) {
                bestRank = rank;
                best = c[k].position;
            }
        }
        return best;
    }

    // Position of the entry nearest (r, g, b) as FindPosition finds it, with
    // its distance in nearest, and in second the distance to the next nearest
    // of the entries that can be nearest somewhere in (r, g, b)'s cube: never
    // below the true second-nearest distance, and equal to it unless the
    // nearest entry alone bounds the cube (1 << 30 when it is the only one).
    int FindPositionAndRunnerUp(int r, int g, int b, int& nearest, int& second)
    {
        uint16_t count = 0;
        const Candidate* c = candidatesNear(r, g, b, count);
        int best = 0;
        int bestRank = kNoRank;
        int bestDistance = 1 << 30;
        int nextDistance = 1 << 30;
        for (uint16_t k = 0; k < count; ++k) {
            const int d = Distance(r - c[k].r, g - c[k].g, b - c[k].b);
            const int rank = Rank(d, c[k]);
            if (rank < bestRank) {
                nextDistance = bestDistance;
                bestDistance = d;
                bestRank = rank;
                best = c[k].position;
            } else if (d < nextDistance) {
                nextDistance = d;
            }
        }
        nearest = bestDistance;
        second = nextDistance;
        return best;
    }

    [[nodiscard]] int EntryCount() const { return int(index_.size()); }
    // The entries' colours as channels, by position in the entry list.
    [[nodiscard]] int Red(int position) const { return r_[size_t(position)]; }
    [[nodiscard]] int Green(int position) const { return g_[size_t(position)]; }
    [[nodiscard]] int Blue(int position) const { return b_[size_t(position)]; }
    // The colour table index of the entry at position.
    [[nodiscard]] int Index(int position) const { return index_[size_t(position)]; }

private:
    static constexpr int kBits = 4;  // 16 cubes per channel
    static constexpr int kShift = 8 - kBits;
    static constexpr int kCoarseBits = 3;  // 8 coarse cubes per channel
    static constexpr int kCoarseShift = 8 - kCoarseBits;
    static constexpr uint16_t kUnfilled = 0xFFFF;

    // An entry as the lists hold it: its colour inline, so a search reads
    // one contiguous list.
    struct Candidate {
        uint8_t r, g, b;
        uint8_t position;  // in the entry list
    };

    // Orders candidates by distance, then by larger channel sum (at most
    // 765, below 1 << 10; distances stay below 1 << 18, so no overflow).
    static int Rank(int distance, const Candidate& c) { return (distance << 10) - (c.r + c.g + c.b); }
    static constexpr int kNoRank = 1 << 30;

    void fillCell(int cell);
    // The entries that can be nearest somewhere in (r, g, b)'s cube, filled
    // on first use; count of them in count.
    const Candidate* candidatesNear(int r, int g, int b, uint16_t& count)
    {
        const int cell = ((r >> kShift) << (2 * kBits)) | ((g >> kShift) << kBits) | (b >> kShift);
        if (cellCount_[size_t(cell)] == kUnfilled)
            fillCell(cell);
        count = cellCount_[size_t(cell)];
        return candidates_.data() + cellStart_[size_t(cell)];
    }
    // Fills one cube of side 1 << shift at (r0, g0, b0) from the entries
    // listed in from[0..count); appends to candidates_ and returns the count.
    uint16_t collect(int r0, int g0, int b0, int shift, const Candidate* from, int count);

    std::vector<int> r_, g_, b_, index_;
    std::vector<Candidate> candidates_;
    std::vector<uint32_t> cellStart_;
    std::vector<uint16_t> cellCount_;
    std::vector<uint32_t> coarseStart_;
    std::vector<uint16_t> coarseCount_;
    std::vector<Candidate> all_;  // every entry
};

}  // namespace frameloom
