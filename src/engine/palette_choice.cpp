#include "engine/palette_choice.h"

#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <memory>

namespace frameloom {

bool CollectExactColors(const QImage& picture, int limit, std::vector<QRgb>& colours)
{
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
            const uint32_t c = (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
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

std::vector<QRgb> ChooseOptimizedPalette(const QImage& picture, int colours)
{
    std::vector<QRgb> palette;
    colours = std::clamp(colours, 1, 256);
    if (picture.isNull() || picture.format() != QImage::Format_RGB888)
        return palette;

    std::vector<uint32_t> count(kBins, 0);
    std::vector<uint64_t> sum(size_t(kBins) * 3, 0);
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* s = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x, s += 3) {
            const int bin = ((s[0] >> kBinShift) << (2 * kBinBits)) | ((s[1] >> kBinShift) << kBinBits)
                | (s[2] >> kBinShift);
            ++count[size_t(bin)];
            sum[size_t(bin) * 3] += s[0];
            sum[size_t(bin) * 3 + 1] += s[1];
            sum[size_t(bin) * 3 + 2] += s[2];
        }
    }
    std::vector<liq_histogram_entry> entries;
    uint64_t all[3] = {0, 0, 0};
    uint64_t pixels = 0;
    for (int bin = 0; bin < kBins; ++bin) {
        const uint32_t n = count[size_t(bin)];
        if (n == 0)
            continue;
        const uint64_t* s = &sum[size_t(bin) * 3];
        entries.push_back({liq_color{uchar((s[0] + n / 2) / n), uchar((s[1] + n / 2) / n),
                                     uchar((s[2] + n / 2) / n), 255},
                           n});
        for (int c = 0; c < 3; ++c)
            all[c] += s[c];
        pixels += n;
    }
    if (entries.empty())
        return palette;
    if (colours == 1) {
        // libimagequant needs two; one colour is simply the mean.
        palette.push_back(qRgb(int(all[0] / pixels), int(all[1] / pixels), int(all[2] / pixels)));
        return palette;
    }

    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), colours) != LIQ_OK)
        return palette;
    const qint64 area = qint64(picture.width()) * picture.height();
    liq_set_speed(attr.get(), area > kFramePixels ? kStripSpeed : kFrameSpeed);
    std::unique_ptr<liq_histogram, LiqDeleter> histogram(liq_histogram_create(attr.get()));
    if (!histogram
        || liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(), int(entries.size()), 0)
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
    return palette;
}

}  // namespace frameloom
