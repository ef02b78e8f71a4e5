/*
 * Builds, on demand, the short candidate lists that colour searches scan. The constructor stores
 * the palette and marks every cube unfilled; the first search in a cube calls fillCell, which
 * narrows the whole palette to a coarse list, then that to the cube's own. Both kinds share one
 * growing vector and are found by offset, so a search can modify the object and reallocate the
 * lists.
 */
#include "engine/nearest_color.h"

#include <algorithm>

namespace frameloom {

NearestColor::NearestColor(std::vector<PaletteEntry> entries)
{
    // Positions are stored in a uint8_t and the work buffers hold 256 items, so later entries are
    // dropped.
    if (entries.size() > 256)
        entries.resize(256);
    if (entries.empty())
        entries.push_back({0, qRgb(0, 0, 0)});
    for (const PaletteEntry& e : entries) {
        r_.push_back(qRed(e.colour));
        g_.push_back(qGreen(e.colour));
        b_.push_back(qBlue(e.colour));
        index_.push_back(e.index);
    }
    const size_t cells = size_t(1) << (3 * kBits);
    cellStart_.assign(cells, 0);
    cellCount_.assign(cells, kUnfilled);
    coarseStart_.assign(size_t(1) << (3 * kCoarseBits), 0);
    coarseCount_.assign(size_t(1) << (3 * kCoarseBits), kUnfilled);
    for (size_t e = 0; e < index_.size(); ++e)
        all_.push_back({uint8_t(r_[e]), uint8_t(g_[e]), uint8_t(b_[e]), uint8_t(e)});
    candidates_.reserve(8192);
}

uint16_t NearestColor::collect(int r0, int g0, int b0, int shift, const Candidate* from, int count)
{
    const int span = (1 << shift) - 1;
    // Branch-free loop, so the compiler can vectorise it.
    int near[256];
    int bound = 1 << 30;
    // For a cube spanning 16..31, red 10 is at most 21 away (from 31) and at least 6 (from 16).
    for (int k = 0; k < count; ++k) {
        const int r = from[k].r, g = from[k].g, b = from[k].b;
        const int fr = std::max(r - r0, r0 + span - r);
        const int fg = std::max(g - g0, g0 + span - g);
        const int fb = std::max(b - b0, b0 + span - b);
        bound = std::min(bound, Distance(fr, fg, fb));
        const int nr = std::max({r0 - r, 0, r - r0 - span});
        const int ng = std::max({g0 - g, 0, g - g0 - span});
        const int nb = std::max({b0 - b, 0, b - b0 - span});
        near[k] = Distance(nr, ng, nb);
    }
    const size_t start = candidates_.size();
    // Keeping equality preserves ties for Rank to settle, and the entry that set bound always
    // passes, so no list is empty.
    for (int k = 0; k < count; ++k)
        if (near[k] <= bound)
            candidates_.push_back(from[k]);
    return uint16_t(candidates_.size() - start);
}

void NearestColor::fillCell(int cell)
{
    constexpr int mask = (1 << kBits) - 1;
    const int r0 = ((cell >> (2 * kBits)) & mask) << kShift;
    const int g0 = ((cell >> kBits) & mask) << kShift;
    const int b0 = (cell & mask) << kShift;
    // Cell 0x2A7 starts at (32, 160, 112), giving coarse index 1, 5, 3, or 107.
    const int coarse =
        ((r0 >> kCoarseShift) << (2 * kCoarseBits)) | ((g0 >> kCoarseShift) << kCoarseBits) | (b0 >> kCoarseShift);
    if (coarseCount_[size_t(coarse)] == kUnfilled) {
        constexpr int coarseMask = ~((1 << kCoarseShift) - 1);
        coarseStart_[size_t(coarse)] = uint32_t(candidates_.size());
        coarseCount_[size_t(coarse)] =
            collect(r0 & coarseMask, g0 & coarseMask, b0 & coarseMask, kCoarseShift, all_.data(), int(all_.size()));
    }
    // Copy the coarse list out: collect() appends to the same vector.
    Candidate from[256];
    const int count = coarseCount_[size_t(coarse)];
    std::copy_n(candidates_.begin() + coarseStart_[size_t(coarse)], count, from);
    cellStart_[size_t(cell)] = uint32_t(candidates_.size());
    cellCount_[size_t(cell)] = collect(r0, g0, b0, kShift, from, count);
}

}  // namespace frameloom
