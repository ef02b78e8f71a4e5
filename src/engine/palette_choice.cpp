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
    channelBits = std::clamp(channelBits, 1, 8);
    // Per channel value, the grid value it rounds to (itself at 8 bits).
    std::array<uchar, 256> snap;
    for (int v = 0; v < 256; ++v)
        snap[size_t(v)] = uchar(qRed(SnapToChannelBits(qRgb(v, 0, 0), channelBits)));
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
constexpr int kBinBits = 5;
constexpr int kBinShift = 8 - kBinBits;
constexpr int kBins = 1 << (3 * kBinBits);

// libimagequant speeds (1 best .. 10 fastest). One frame is reduced per
// preview tick; a whole sequence's strip once per apply, where palette quality
// pays off for every frame.
constexpr int kFrameSpeed = 7;
constexpr int kStripSpeed = 5;
constexpr qint64 kFramePixels = 256 * 256;

}  // namespace

namespace {

struct Histogram {
    std::vector<liq_histogram_entry> entries;  // bin means, weighted by pixel count
    uint64_t sum[3] = {0, 0, 0};
    uint64_t pixels = 0;
};

// Bins every pixel; only the bins touched are read back and cleared, so a
// small frame does not pay for the whole table. The table is kept per thread.
Histogram BinColours(const QImage& picture)
{
    thread_local std::vector<uint32_t> count(kBins, 0);
    thread_local std::vector<uint32_t> sum(size_t(kBins) * 3, 0);
    thread_local std::vector<int> touched;
    touched.clear();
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
                const int bin = ((s[0] >> kBinShift) << (2 * kBinBits))
                    | ((s[1] >> kBinShift) << kBinBits) | (s[2] >> kBinShift);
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
        uint64_t s3[3];
        for (int c = 0; c < 3; ++c) {
            s3[c] = sum[size_t(bin) * 3 + c] + (wide.empty() ? 0 : wide[size_t(bin) * 3 + c]);
            sum[size_t(bin) * 3 + c] = 0;
            h.sum[c] += s3[c];
        }
        count[size_t(bin)] = 0;
        h.entries.push_back({liq_color{uchar((s3[0] + n / 2) / n), uchar((s3[1] + n / 2) / n),
                                       uchar((s3[2] + n / 2) / n), 255},
                             n});
        h.pixels += n;
    }
    return h;
}

// Rounds of k-means after libimagequant's choice; the first rounds gain most.
constexpr int kRefineRounds = 2;

// Lloyd's k-means over the histogram, each mean snapped to the channel grid.
// Entries that become equal are merged, and the places that frees (snapping
// merges many near the dark and light ends) go to the histogram colours the
// palette serves worst, so the palette keeps up to `colours` entries.
std::vector<QRgb> Refine(const Histogram& h, std::vector<QRgb> palette, int colours, int channelBits)
{
    for (QRgb& c : palette)
        c = SnapToChannelBits(c, channelBits);
    std::vector<uint64_t> acc;
    std::vector<uint64_t> weight;
    std::vector<std::pair<uint64_t, int>> worst;  // weighted error, histogram entry
    // Snapping the means to the grid can make a round worse than the one
    // before it, so the palette returned is the best one met, never worse
    // than the grid rounding of libimagequant's own choice.
    std::vector<QRgb> best;
    uint64_t bestError = UINT64_MAX;
    for (int round = 0; round <= kRefineRounds; ++round) {
        // Distinct entries only: a search needs no duplicates.
        std::vector<QRgb> unique;
        for (QRgb c : palette)
            if (std::find(unique.begin(), unique.end(), c) == unique.end())
                unique.push_back(c);
        palette = std::move(unique);
        std::vector<PaletteEntry> entries;
        for (int i = 0; i < int(palette.size()); ++i)
            entries.push_back({i, palette[size_t(i)]});
        NearestColor nearest(entries);
        acc.assign(palette.size() * 3, 0);
        weight.assign(palette.size(), 0);
        worst.clear();
        const bool refill = int(palette.size()) < colours;
        uint64_t error = 0;
        for (int i = 0; i < int(h.entries.size()); ++i) {
            const liq_histogram_entry& e = h.entries[size_t(i)];
            const int k = nearest.FindPosition(e.color.r, e.color.g, e.color.b);
            acc[size_t(k) * 3] += uint64_t(e.color.r) * e.count;
            acc[size_t(k) * 3 + 1] += uint64_t(e.color.g) * e.count;
            acc[size_t(k) * 3 + 2] += uint64_t(e.color.b) * e.count;
            weight[size_t(k)] += e.count;
            const QRgb p = palette[size_t(k)];
            const int d = NearestColor::Distance(e.color.r - qRed(p), e.color.g - qGreen(p), e.color.b - qBlue(p));
            error += uint64_t(d) * e.count;
            if (refill && d > 0)
                worst.push_back({uint64_t(d) * e.count, i});
        }
        if (error < bestError) {
            bestError = error;
            best = palette;
        }
        if (round >= kRefineRounds)
            break;
        bool moved = false;
        for (size_t k = 0; k < palette.size(); ++k) {
            const uint64_t n = weight[k];
            if (n == 0)
                continue;
            const QRgb mean = qRgb(int((acc[k * 3] + n / 2) / n), int((acc[k * 3 + 1] + n / 2) / n),
                                   int((acc[k * 3 + 2] + n / 2) / n));
            const QRgb snapped = SnapToChannelBits(mean, channelBits);
            moved = moved || snapped != palette[k];
            palette[k] = snapped;
        }
        if (refill) {
            std::sort(worst.begin(), worst.end(), std::greater<>());
            for (const auto& [entryError, i] : worst) {
                if (int(palette.size()) >= colours)
                    break;
                const liq_color& c = h.entries[size_t(i)].color;
                const QRgb add = SnapToChannelBits(qRgb(c.r, c.g, c.b), channelBits);
                if (std::find(palette.begin(), palette.end(), add) == palette.end()) {
                    palette.push_back(add);
                    moved = true;
                }
            }
        }
        if (!moved)
            break;
    }
    return best;
}

}  // namespace

std::vector<QRgb> RefineOnGrid(const std::vector<WeightedColour>& histogram, std::vector<QRgb> start, int colours,
                               int channelBits)
{
    Histogram h;
    for (const WeightedColour& c : histogram)
        if (c.count > 0)
            h.entries.push_back({liq_color{uchar(qRed(c.colour)), uchar(qGreen(c.colour)), uchar(qBlue(c.colour)), 255},
                                 c.count});
    if (h.entries.empty() || start.empty())
        return start;
    return Refine(h, std::move(start), std::clamp(colours, 1, 256), std::clamp(channelBits, 1, 8));
}

std::vector<QRgb> ChooseOptimizedPalette(const QImage& picture, int colours, int channelBits)
{
    std::vector<QRgb> palette;
    colours = std::clamp(colours, 1, 256);
    if (picture.isNull() || picture.format() != QImage::Format_RGB888)
        return palette;

    const Histogram h = BinColours(picture);
    if (h.entries.empty())
        return palette;
    if (colours == 1) {
        // libimagequant needs two; one colour is simply the mean.
        palette.push_back(SnapToChannelBits(
            qRgb(int(h.sum[0] / h.pixels), int(h.sum[1] / h.pixels), int(h.sum[2] / h.pixels)),
            channelBits));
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
        || liq_histogram_add_colors(histogram.get(), attr.get(), h.entries.data(),
                                    int(h.entries.size()), 0)
            != LIQ_OK)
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
    return Refine(h, std::move(palette), colours, channelBits);
}

}  // namespace frameloom
