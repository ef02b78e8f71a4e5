#include "engine/palette_choice.h"

#include "engine/imaging_engine.h"
#include "engine/nearest_color.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace frameloom {

bool CollectExactColors(const QImage& picture, int limit, std::vector<QRgb>& colours, int channelBits)
{
    const ChannelSnap snap = ChannelSnapTable(channelBits);
    colours.clear();
    limit = std::clamp(limit, 0, 256);
    // Open addressing; 1024 hashSlots keep the table at most a quarter full.
    constexpr uint32_t kSlots = 1024;
    constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    std::array<uint32_t, kSlots> hashSlots;
    hashSlots.fill(kEmpty);
    uint32_t last = kEmpty;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* s = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x, s += 3) {
            const uint32_t c = (uint32_t(snap[s[0]]) << 16) | (uint32_t(snap[s[1]]) << 8) | snap[s[2]];
            if (c == last)
                continue;  // runs of one colour are common
            last = c;
            uint32_t h = (c * 2654435761u) >> 22;
            while (hashSlots[h] != kEmpty && hashSlots[h] != c)
                h = (h + 1) & (kSlots - 1);
            if (hashSlots[h] == c)
                continue;
            if (int(colours.size()) >= limit) {
                colours.clear();
                return false;
            }
            hashSlots[h] = c;
            colours.push_back(0xFF000000u | c);
        }
    }
    return true;
}

namespace {

struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// Colours are binned at 5 bits per channel (what the unit can show) and each
// bin enters libimagequant's histogram as the mean of its colours, weighted by
// its pixel count: the palette search then works on a few thousand entries
// instead of every pixel, and no precision is lost that the unit could show.
// The bins are laid on the palette's grid (see BinTable), so every pixel of a
// bin rounds to the same grid colour and the refinement, judging bins by
// their means, sees the error the remap will make.
constexpr int kBinBits = 5;
constexpr int kBinShift = 8 - kBinBits;
constexpr int kBins = 1 << (3 * kBinBits);
constexpr int kBinLevels = 1 << kBinBits;

// libimagequant speeds (1 best .. 10 fastest). One frame is reduced per
// preview tick; a whole sequence's strip once per apply, where palette quality
// pays off for every frame.
constexpr int kFrameSpeed = 7;
constexpr int kStripSpeed = 5;
constexpr qint64 kFramePixels = 256 * 256;

// Rounds of the grid refinement after libimagequant's choice. The first
// rounds gain most; a strip, reduced once for a whole sequence, gets more.
constexpr int kFrameRefineRounds = 3;
constexpr int kStripRefineRounds = 10;
// Entries a refinement round may move from where they serve least to the
// colours served worst.
constexpr int kSwapsPerRound = 16;

// Per channel value, its bin: bins are kBinLevels wide steps shifted by half a
// grid step, so that a bin never straddles the midpoint between two grid
// values (at 5 bits a bin is exactly the values that round to one grid
// value; on coarser grids a bin lies inside one grid cell, on finer ones it
// is a whole number of cells). The values the grid's top value takes in
// share its bin.
std::array<uint8_t, 256> BinTable(int channelBits)
{
    const int step = 1 << (8 - channelBits);
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(std::min(kBinLevels - 1, (v + step / 2) >> kBinShift));
    return table;
}

}  // namespace

namespace {

struct Histogram {
    std::vector<liq_histogram_entry> entries;   // bin means, weighted by pixel count
    std::vector<std::array<uint64_t, 3>> sums;  // per entry, its pixels' channel sums
    uint64_t sum[3] = {0, 0, 0};
    uint64_t pixels = 0;
};

// Bins every pixel; only the bins touched are read back and cleared, so a
// small frame does not pay for the whole table. The table is kept per thread.
Histogram BinColours(const QImage& picture, int channelBits)
{
    thread_local std::vector<uint32_t> count(kBins, 0);
    thread_local std::vector<uint32_t> sum(size_t(kBins) * 3, 0);
    thread_local std::vector<int> touched;
    touched.clear();
    const std::array<uint8_t, 256> binOf = BinTable(channelBits);
    // 32-bit sums hold 2^24 pixels of 255 per bin; larger pictures are
    // summed in slices.
    constexpr qint64 kSliceRows = (1 << 24) / kMaxPictureSide;
    Histogram h;
    std::vector<uint64_t> wide;  // bin sums of finished slices, only when needed
    const int w = picture.width();
    for (int y0 = 0; y0 < picture.height(); y0 += int(kSliceRows)) {
        const int y1 = int(std::min<qint64>(picture.height(), y0 + kSliceRows));
        for (int y = y0; y < y1; ++y) {
            const uchar* s = picture.constScanLine(y);
            for (int x = 0; x < w; ++x, s += 3) {
                const int bin = (binOf[s[0]] << (2 * kBinBits)) | (binOf[s[1]] << kBinBits) | binOf[s[2]];
                if (count[size_t(bin)]++ == 0)
                    touched.push_back(bin);
                uint32_t* t = &sum[size_t(bin) * 3];
                t[0] += s[0];
                t[1] += s[1];
                t[2] += s[2];
            }
        }
        if (y1 < picture.height()) {
            if (wide.empty())
                wide.assign(size_t(kBins) * 3, 0);
            for (int bin : touched)
                for (int c = 0; c < 3; ++c) {
                    wide[size_t(bin) * 3 + c] += sum[size_t(bin) * 3 + c];
                    sum[size_t(bin) * 3 + c] = 0;
                }
        }
    }
    std::sort(touched.begin(), touched.end());  // same order whatever the scan order
    for (int bin : touched) {
        const uint32_t n = count[size_t(bin)];
        std::array<uint64_t, 3> s3;
        for (int c = 0; c < 3; ++c) {
            s3[size_t(c)] = sum[size_t(bin) * 3 + c] + (wide.empty() ? 0 : wide[size_t(bin) * 3 + c]);
            sum[size_t(bin) * 3 + c] = 0;
            h.sum[c] += s3[size_t(c)];
        }
        count[size_t(bin)] = 0;
        h.entries.push_back(
            {liq_color{uchar((s3[0] + n / 2) / n), uchar((s3[1] + n / 2) / n), uchar((s3[2] + n / 2) / n), 255}, n});
        h.sums.push_back(s3);
        h.pixels += n;
    }
    return h;
}

// Keeps the first of equal colours, in order.
void RemoveDuplicates(std::vector<QRgb>& palette)
{
    std::vector<int> order(palette.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return palette[size_t(a)] != palette[size_t(b)] ? palette[size_t(a)] < palette[size_t(b)] : a < b;
    });
    std::vector<bool> repeated(palette.size(), false);
    for (size_t i = 1; i < order.size(); ++i)
        if (palette[size_t(order[i])] == palette[size_t(order[i - 1])])
            repeated[size_t(order[i])] = true;
    size_t kept = 0;
    for (size_t i = 0; i < palette.size(); ++i)
        if (!repeated[i])
            palette[kept++] = palette[i];
    palette.resize(kept);
}

// Where every histogram entry stands against a palette: its nearest entry,
// the distance to it and to the runner-up (about the error its pixels take on
// when the nearest entry goes; see NearestColor::FindPositionAndRunnerUp).
struct Assignment {
    std::vector<uint8_t> nearest;
    std::vector<int> distance;
    std::vector<int> second;
};

uint64_t Assign(const Histogram& h, const std::vector<QRgb>& palette, Assignment& a)
{
    const int n = int(h.entries.size());
    std::vector<PaletteEntry> entries;
    for (int j = 0; j < int(palette.size()); ++j)
        entries.push_back({j, palette[size_t(j)]});
    NearestColor search(std::move(entries));
    a.nearest.resize(size_t(n));
    a.distance.resize(size_t(n));
    a.second.resize(size_t(n));
    uint64_t error = 0;
    for (int i = 0; i < n; ++i) {
        const liq_color& c = h.entries[size_t(i)].color;
        a.nearest[size_t(i)] =
            uint8_t(search.FindPositionAndRunnerUp(c.r, c.g, c.b, a.distance[size_t(i)], a.second[size_t(i)]));
        error += uint64_t(a.distance[size_t(i)]) * h.entries[size_t(i)].count;
    }
    return error;
}

// The grid value nearest sum / count on a channel grid of the given step
// (the exact mean, not one rounded to a whole level first: that can cross a
// grid midpoint), at most top.
int SnapMean(uint64_t sum, uint64_t count, int step, int top)
{
    const uint64_t q = (2 * sum + uint64_t(step) * count) / (2 * uint64_t(step) * count);
    return int(std::min<uint64_t>(uint64_t(top), q * uint64_t(step)));
}

// Lloyd's k-means over the histogram on the channel grid: each entry moves to
// its cluster's best grid colour, which is per channel the grid value
// nearest the mean of the cluster's pixels. Lloyd's rounds only reach a local
// optimum, where some entries serve little (their pixels lie almost as near
// another entry) while some colours are served badly; each round therefore
// also moves up to kSwapsPerRound of the entries whose removal costs least to
// the grid colours of the histogram entries served worst, when the error
// that saves on those pixels alone is more than the removal costs. Entries
// that become equal are merged, and the places that frees (snapping merges
// many near the dark and light ends) also go to the colours served worst, so
// the palette keeps up to `colours` entries.
// One run of Refine: the palette, the histogram and the buffers its rounds
// reuse.
struct Refinement {
    const Histogram& h;
    std::vector<QRgb>& palette;
    int colours;
    int channelBits;
    int step;
    int top;
    Assignment a;
    std::vector<uint64_t> acc, weight, removalCost;
    std::vector<std::pair<uint64_t, int>> saving;    // error saved by an entry at a histogram colour
    std::vector<std::pair<uint64_t, int>> cheapest;  // removal cost, palette entry
    std::vector<bool> touched;

    static bool byMost(const std::pair<uint64_t, int>& x, const std::pair<uint64_t, int>& y)
    {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    }
    [[nodiscard]] QRgb gridColourOf(int i) const
    {
        const liq_color& c = h.entries[size_t(i)].color;
        return SnapToChannelBits(qRgb(c.r, c.g, c.b), channelBits);
    }

    // The clusters' sums, pixel counts and what removing each entry costs.
    void gather(int k)
    {
        const int n = int(h.entries.size());
        acc.assign(size_t(k) * 3, 0);
        weight.assign(size_t(k), 0);
        removalCost.assign(size_t(k), 0);
        for (int i = 0; i < n; ++i) {
            const size_t j = a.nearest[size_t(i)];
            const uint64_t count = h.entries[size_t(i)].count;
            for (int c = 0; c < 3; ++c)
                acc[j * 3 + size_t(c)] += h.sums[size_t(i)][size_t(c)];
            weight[j] += count;
            removalCost[j] += uint64_t(a.second[size_t(i)] - a.distance[size_t(i)]) * count;
        }
    }

    // Each entry to its cluster's grid mean; true when one moved.
    bool moveToMeans(int k)
    {
        bool moved = false;
        for (size_t j = 0; j < size_t(k); ++j) {
            const uint64_t count = weight[j];
            if (count == 0)
                continue;  // serves nothing: the first to be moved
            const QRgb mean = qRgb(SnapMean(acc[j * 3], count, step, top), SnapMean(acc[j * 3 + 1], count, step, top),
                                   SnapMean(acc[j * 3 + 2], count, step, top));
            moved = moved || mean != palette[j];
            palette[j] = mean;
        }
        return moved;
    }

    // What an entry at each histogram colour's grid colour would save on
    // that colour's own pixels.
    void measureSavings()
    {
        const int n = int(h.entries.size());
        saving.clear();
        for (int i = 0; i < n; ++i) {
            const liq_color& c = h.entries[size_t(i)].color;
            const QRgb at = gridColourOf(i);
            const int own = NearestColor::Distance(c.r - qRed(at), c.g - qGreen(at), c.b - qBlue(at));
            if (a.distance[size_t(i)] > own)
                saving.push_back({uint64_t(a.distance[size_t(i)] - own) * h.entries[size_t(i)].count, i});
        }
    }

    // Moves the entries cheapest to remove to the colours that save most;
    // true when one moved.
    bool swapEntries(int k)
    {
        const size_t candidates = std::min(saving.size(), size_t(4 * kSwapsPerRound));
        std::partial_sort(saving.begin(), saving.begin() + ptrdiff_t(candidates), saving.end(), byMost);
        cheapest.clear();
        for (int j = 0; j < k; ++j)
            cheapest.push_back({removalCost[size_t(j)], j});
        const size_t removable = std::min(cheapest.size(), size_t(2 * kSwapsPerRound));
        std::partial_sort(cheapest.begin(), cheapest.begin() + ptrdiff_t(removable), cheapest.end());
        // One move per cluster and per entry: moves judged on their own
        // would otherwise count the same saving twice.
        touched.assign(size_t(k), false);
        size_t next = 0;
        int swaps = 0;
        bool moved = false;
        for (size_t s = 0; s < candidates && swaps < kSwapsPerRound; ++s) {
            const auto [saved, i] = saving[s];
            if (touched[a.nearest[size_t(i)]])
                continue;
            while (next < removable && touched[size_t(cheapest[next].second)])
                ++next;
            if (next >= removable || cheapest[next].first >= saved)
                break;
            const QRgb at = gridColourOf(i);
            if (std::find(palette.begin(), palette.end(), at) != palette.end())
                continue;
            const int j = cheapest[next++].second;
            touched[size_t(j)] = true;
            touched[a.nearest[size_t(i)]] = true;
            palette[size_t(j)] = at;
            moved = true;
            ++swaps;
        }
        return moved;
    }

    // Fills up to `colours` with the grid colours of the colours served
    // worst; true when one was added.
    bool fillUp()
    {
        const int n = int(h.entries.size());
        saving.clear();
        for (int i = 0; i < n; ++i)
            if (a.distance[size_t(i)] > 0)
                saving.push_back({uint64_t(a.distance[size_t(i)]) * h.entries[size_t(i)].count, i});
        std::sort(saving.begin(), saving.end(), byMost);
        bool moved = false;
        for (const auto& [entryError, i] : saving) {
            if (int(palette.size()) >= colours)
                break;
            const QRgb add = gridColourOf(i);
            if (std::find(palette.begin(), palette.end(), add) == palette.end()) {
                palette.push_back(add);
                moved = true;
            }
        }
        return moved;
    }
};

std::vector<QRgb> Refine(const Histogram& h, std::vector<QRgb> palette, int colours, int channelBits, int rounds)
{
    const int step = 1 << (8 - channelBits);
    const int top = 256 - step;
    for (QRgb& c : palette)
        c = SnapToChannelBits(c, channelBits);
    RemoveDuplicates(palette);
    if (int(palette.size()) > colours)
        palette.resize(size_t(colours));
    Refinement r{h, palette, colours, channelBits, step, top, {}, {}, {}, {}, {}, {}, {}};
    // Snapping the means to the grid and the moves can make a round worse than
    // the one before it, so the palette returned is the best one met, never
    // worse than the grid rounding of the starting palette.
    std::vector<QRgb> best;
    uint64_t bestError = UINT64_MAX;
    for (int round = 0; round <= rounds; ++round) {
        const int k = int(palette.size());
        const uint64_t error = Assign(h, palette, r.a);
        if (error < bestError) {
            bestError = error;
            best = palette;
        }
        if (round >= rounds || error == 0)
            break;
        r.gather(k);
        bool moved = r.moveToMeans(k);
        r.measureSavings();
        if (k >= 2)
            moved = r.swapEntries(k) || moved;
        RemoveDuplicates(palette);
        if (int(palette.size()) < colours)
            moved = r.fillUp() || moved;
        if (!moved)
            break;
    }
    return best;
}

}  // namespace

std::vector<QRgb> RefineOnGrid(const std::vector<WeightedColour>& histogram, std::vector<QRgb> start, int colours,
                               int channelBits, int rounds)
{
    Histogram h;
    for (const WeightedColour& c : histogram)
        if (c.count > 0) {
            h.entries.push_back(
                {liq_color{uchar(qRed(c.colour)), uchar(qGreen(c.colour)), uchar(qBlue(c.colour)), 255}, c.count});
            h.sums.push_back({uint64_t(qRed(c.colour)) * c.count, uint64_t(qGreen(c.colour)) * c.count,
                              uint64_t(qBlue(c.colour)) * c.count});
        }
    if (h.entries.empty() || start.empty())
        return start;
    return Refine(h, std::move(start), std::clamp(colours, 1, 256), std::clamp(channelBits, 1, 8),
                  rounds < 0 ? kFrameRefineRounds : rounds);
}

std::vector<QRgb> ChooseOptimizedPalette(const QImage& picture, int colours, int channelBits)
{
    std::vector<QRgb> palette;
    colours = std::clamp(colours, 1, 256);
    if (picture.isNull() || picture.format() != QImage::Format_RGB888)
        return palette;

    channelBits = std::clamp(channelBits, 1, 8);
    const Histogram h = BinColours(picture, channelBits);
    if (h.entries.empty())
        return palette;
    if (colours == 1) {
        // libimagequant needs two; one colour is simply the mean.
        palette.push_back(SnapToChannelBits(
            qRgb(int(h.sum[0] / h.pixels), int(h.sum[1] / h.pixels), int(h.sum[2] / h.pixels)), channelBits));
        return palette;
    }

    // libimagequant parallelises with OpenMP. The program works on one
    // thread, and on a few thousand histogram entries the worker threads'
    // start-up and spin-waiting cost more than they save (many times more on
    // a busy machine), so its parallel regions run on the calling thread.
    omp_set_num_threads(1);
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), colours) != LIQ_OK)
        return palette;
    const qint64 area = qint64(picture.width()) * picture.height();
    liq_set_speed(attr.get(), area > kFramePixels ? kStripSpeed : kFrameSpeed);
    std::unique_ptr<liq_histogram, LiqDeleter> histogram(liq_histogram_create(attr.get()));
    if (!histogram
        || liq_histogram_add_colors(histogram.get(), attr.get(), h.entries.data(), int(h.entries.size()), 0) != LIQ_OK)
        return palette;
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || !raw)
        return palette;
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    const liq_palette* chosen = liq_get_palette(result.get());
    if (!chosen)
        return palette;
    for (unsigned i = 0; i < chosen->count && int(i) < colours; ++i)
        palette.push_back(qRgb(chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b));
    return Refine(h, std::move(palette), colours, channelBits,
                  area > kFramePixels ? kStripRefineRounds : kFrameRefineRounds);
}

}  // namespace frameloom
