#include "engine/dither.h"

#include "engine/picture_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace frameloom {

namespace {

struct Tap {
    int dx;  // along the scan direction
    int dy;  // rows below
    int weight;
};

// The kernels, as types so that each diffusion loop is compiled for its own
// taps and divisor (unrolled taps, division by a constant).
struct FloydKernel {
    static constexpr std::array<Tap, 4> kTaps{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
    static constexpr int kDivisor = 16;
    static constexpr int kRows = 2;
};
struct StuckiKernel {
    static constexpr std::array<Tap, 12> kTaps{{{1, 0, 8},
                                                {2, 0, 4},
                                                {-2, 1, 2},
                                                {-1, 1, 4},
                                                {0, 1, 8},
                                                {1, 1, 4},
                                                {2, 1, 2},
                                                {-2, 2, 1},
                                                {-1, 2, 2},
                                                {0, 2, 4},
                                                {1, 2, 2},
                                                {2, 2, 1}}};
    static constexpr int kDivisor = 42;
    static constexpr int kRows = 3;
};
struct BurkesKernel {
    static constexpr std::array<Tap, 7> kTaps{
        {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}};
    static constexpr int kDivisor = 32;
    static constexpr int kRows = 2;
};
struct SierraKernel {
    static constexpr std::array<Tap, 10> kTaps{{{1, 0, 5},
                                                {2, 0, 3},
                                                {-2, 1, 2},
                                                {-1, 1, 4},
                                                {0, 1, 5},
                                                {1, 1, 4},
                                                {2, 1, 2},
                                                {-1, 2, 2},
                                                {0, 2, 3},
                                                {1, 2, 2}}};
    static constexpr int kDivisor = 32;
    static constexpr int kRows = 3;
};
struct JarvisKernel {
    static constexpr std::array<Tap, 12> kTaps{{{1, 0, 7},
                                                {2, 0, 5},
                                                {-2, 1, 3},
                                                {-1, 1, 5},
                                                {0, 1, 7},
                                                {1, 1, 5},
                                                {2, 1, 3},
                                                {-2, 2, 1},
                                                {-1, 2, 3},
                                                {0, 2, 5},
                                                {1, 2, 3},
                                                {2, 2, 1}}};
    static constexpr int kDivisor = 48;
    static constexpr int kRows = 3;
};
struct StevensonKernel {
    static constexpr std::array<Tap, 12> kTaps{{{2, 0, 32},
                                                {-3, 1, 12},
                                                {-1, 1, 26},
                                                {1, 1, 30},
                                                {3, 1, 16},
                                                {-2, 2, 12},
                                                {0, 2, 26},
                                                {2, 2, 12},
                                                {-3, 3, 5},
                                                {-1, 3, 12},
                                                {1, 3, 12},
                                                {3, 3, 5}}};
    static constexpr int kDivisor = 200;
    static constexpr int kRows = 4;
};

constexpr int kPad = 3;  // widest reach of any kernel

// How far a kept entry's squared error may grow, for each dither. Two bounds
// (a pixel must meet both):
//  - growth: against the entry's own error on the frame before, at most
//    kStableErrorAllowance more;
//  - nearest: at most this much more than the entry now nearest.
// The growth bound alone lets a pixel stay on the entry one noisy frame once
// chose while another is nearer: on still clips with light noise that cost
// 8-12 % more error than reducing each frame alone. The nearest bound stops
// that drift; on grid palettes the difference comes in steps of 16, so 16
// and 32 are the choices. Measured on still scenes with noise (ffmpeg
// noise=alls=2 and 3) and on pans with and without it, against each frame
// alone and ffmpeg's diff_mode=rectangle:
//  - undithered: nearest 16 without the growth bound keeps the error within
//    4 % and flicker at 0.3 × ffmpeg's; the growth bound only adds flicker;
//  - Floyd-Steinberg: nearest 32 without the growth bound, the same;
//  - the larger kernels keep pixels off the nearest entry more, and their
//    error passes 5 % with 32 alone: they need the growth bound too;
//  - ordered: the thresholds add more error than keeping does (kept frames
//    come out below each frame alone), so only the growth bound applies.
// The larger kernels also lean to a still pixel's previous entry where it
// keeps nothing: it shows that entry when it is within toDithered of the
// entry nearest to its colour with the error carried in, and within toSource
// of the entry nearest to its own colour. Their error spreads over more
// neighbours, so one pixel's noise changed more pixels than Floyd-Steinberg's:
// on still scenes with noise (alls=2, 3) and a noisy pan their flicker was
// 0.28-0.36 × ffmpeg's least flickering diffusing dither, Floyd-Steinberg's
// 0.19-0.26 ×; leaning brings them to 0.22-0.30 × at 1.03-1.05 × the error of
// each frame alone. Burkes keeps fewer pixels at less error and leans
// further; Stevenson-Arce, the nearest to the error bound, less. Measured on
// bench/compare's flicker clips (three photographs).
struct Leaning {
    int toDithered = 0;  // 0: no leaning
    int toSource = 0;
};

struct StableBounds {
    int growth;
    int nearest;
    Leaning leaning{};
};

constexpr int kUnbounded = 1 << 30;

StableBounds StableBoundsFor(DitherCode dither)
{
    switch (dither) {
    case DitherCode::None:
        return {kUnbounded, 16};
    case DitherCode::FloydSteinberg:
        return {kUnbounded, 32};
    case DitherCode::OrderedBayer:
    case DitherCode::ClusteredDot:
        return {kStableErrorAllowance, kUnbounded};
    case DitherCode::Burkes:
        return {kStableErrorAllowance, 32, {48, 32}};
    case DitherCode::StevensonArce:
        return {kStableErrorAllowance, 32, {32, 16}};
    default:
        return {kStableErrorAllowance, 32, {48, 16}};
    }
}

// Row by row, the pixels of a stable remap that keep the reference's index.
class StableRows {
public:
    StableRows(const StableReference& reference, const std::vector<PaletteEntry>& entries, NearestColor& nearest,
               StableBounds bounds, int width)
        : reference_(reference), nearest_(nearest), bounds_(bounds), kept_(size_t(width)), still_(size_t(width))
    {
        allowed_.fill(false);
        for (const PaletteEntry& e : entries) {
            const size_t i = size_t(e.index) & 0xFF;
            allowed_[i] = true;
            r_[i] = qRed(e.colour);
            g_[i] = qGreen(e.colour);
            b_[i] = qBlue(e.colour);
        }
    }

    // For row y of the source s: per pixel the index it keeps, or -1.
    const int16_t* Row(int y, const uchar* s)
    {
        const uchar* old = reference_.source.constScanLine(y);
        const uchar* index = reference_.reduced.constScanLine(y);
        for (size_t x = 0; x < kept_.size(); ++x, s += 3, old += 3) {
            const size_t k = index[x];
            const int dr = s[0] - old[0], dg = s[1] - old[1], db = s[2] - old[2];
            const bool still = std::max({std::abs(dr), std::abs(dg), std::abs(db)}) <= kStableNoiseLevels;
            bool keep = false;
            if (still && allowed_[k]) {
                const int error = NearestColor::Distance(s[0] - r_[k], s[1] - g_[k], s[2] - b_[k]);
                keep = (bounds_.growth == kUnbounded
                        || error <= NearestColor::Distance(old[0] - r_[k], old[1] - g_[k], old[2] - b_[k])
                                        + bounds_.growth)
                       && (bounds_.nearest == kUnbounded || error <= NearestError(s) + bounds_.nearest);
            }
            kept_[x] = keep ? int16_t(k) : int16_t(-1);
            still_[x] = still && allowed_[k] ? int16_t(k) : int16_t(-1);
        }
        return kept_.data();
    }
    // After Row(y, ...): per pixel the reference's index where the source
    // stood still, or -1.
    [[nodiscard]] const int16_t* StillRow() const { return still_.data(); }
    [[nodiscard]] const StableBounds& Bounds() const { return bounds_; }
    // Whether index is within margin of nearestIndex for the colour (r, g, b).
    [[nodiscard]] bool CloseEnough(int index, int nearestIndex, int r, int g, int b, int margin) const
    {
        const size_t k = size_t(index), n = size_t(nearestIndex);
        return NearestColor::Distance(r - r_[k], g - g_[k], b - b_[k])
               <= NearestColor::Distance(r - r_[n], g - g_[n], b - b_[n]) + margin;
    }

private:
    int NearestError(const uchar* s)
    {
        const int p = nearest_.FindPosition(s[0], s[1], s[2]);
        return NearestColor::Distance(s[0] - nearest_.Red(p), s[1] - nearest_.Green(p), s[2] - nearest_.Blue(p));
    }

    const StableReference& reference_;
    NearestColor& nearest_;
    const StableBounds bounds_;
    std::vector<int16_t> kept_;
    std::vector<int16_t> still_;
    std::array<bool, 256> allowed_{};
    std::array<int, 256> r_{}, g_{}, b_{};
};

// How much of each pixel's error travels on. Two limits keep diffusion from
// costing more than it gives:
//  - kDiffusedSixteenths: 14/16 of the error is passed on, which keeps the
//    mean tone of smooth areas within a fraction of a level and stops runs of
//    pixels far from every entry from piling up error that overshoots at the
//    next edge;
//  - kEdgeContrast: where the source itself changes by this much or more to a
//    neighbour (edges, texture) the error is not passed on at all, and
//    linearly less towards it: there the picture's own detail hides the steps
//    between entries, and grain would only add error. Smooth areas, where
//    banding shows, get full diffusion.
// Measured on real photographs reduced to 235 colours at 5 bits a channel,
// this halves the grain's share of the error of Floyd–Steinberg while the
// gradients stay free of bands.
constexpr int kDiffusedSixteenths = 14;
constexpr int kEdgeContrast = 32;

// Largest channel difference of each pixel of a row to its four neighbours,
// into contrast[0..w). Plain loops over the row, so the compiler vectorises
// them.
void LocalContrast(const uchar* row, const uchar* up, const uchar* down, int w, uint8_t* contrast)
{
    const int n = 3 * w;
    thread_local std::vector<uint8_t> channel;
    channel.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const int v = row[i];
        const int l = i >= 3 ? row[i - 3] : v;
        const int r = i + 3 < n ? row[i + 3] : v;
        channel[size_t(i)] =
            uint8_t(std::max({std::abs(v - l), std::abs(v - r), std::abs(v - up[i]), std::abs(v - down[i])}));
    }
    for (int x = 0; x < w; ++x)
        contrast[x] = std::max({channel[size_t(3 * x)], channel[size_t(3 * x + 1)], channel[size_t(3 * x + 2)]});
}

// Settled pixels: where a pixel's nearest entry is as near as its grid
// rounding (its undithered error is the least the grid allows) and no gentle
// step of a gradient lies within kGentleReach pixels, the pixel shows as that
// entry, nothing is diffused from it, and error diffused towards it stops
// there: diffusion would only trade its error for grain. On drawn pictures
// (flat fills with anti-aliased edges) the grain in fills was error carried
// in from the edges' blended colours, which the palette often lacks; those
// blends keep their dithering among themselves. Gradients keep theirs too:
// an 8-bit gradient rises by a level or two every few pixels (a gentle step,
// 1..kGentleStep levels, with no sharper step within kEdgeReach: the faint
// ends of an anti-aliased edge are not a gradient), and there the residual's
// dithering hides the grid's bands. Measured on drawn pictures and 8-bit
// gradients: a reach of 8 finds the steps of every gradient slower than one
// level in 16 pixels; steps of more than 4 levels are edges.
constexpr int kGentleStep = 4;
constexpr int kGentleReach = 8;
constexpr int kEdgeReach = 2;

// The index of pixel s's nearest entry when it is as near as s's grid
// rounding, else -1.
int SettledIndex(const uchar* s, const ChannelSnap& grid, NearestColor& nearest)
{
    const int p = nearest.FindPosition(s[0], s[1], s[2]);
    const int toEntry = NearestColor::Distance(s[0] - nearest.Red(p), s[1] - nearest.Green(p), s[2] - nearest.Blue(p));
    const int toGrid = NearestColor::Distance(s[0] - grid[s[0]], s[1] - grid[s[1]], s[2] - grid[s[2]]);
    return toEntry <= toGrid ? nearest.Index(p) : -1;
}

// Counts of the marked pixels of a w × h mask in boxes, through a
// summed-area table.
class BoxCounts {
public:
    BoxCounts(int w, int h, const std::vector<uint8_t>& marked) : w_(w), h_(h), sum_(size_t(w + 1) * (h + 1), 0)
    {
        for (int y = 0; y < h; ++y) {
            int row = 0;
            for (int x = 0; x < w; ++x) {
                row += marked[size_t(y) * w + x];
                sum_[size_t(y + 1) * (w + 1) + x + 1] = sum_[size_t(y) * (w + 1) + x + 1] + row;
            }
        }
    }
    // Counted pixels within reach of (x, y) on each axis.
    [[nodiscard]] int Around(int x, int y, int reach) const
    {
        const int x0 = std::max(0, x - reach), x1 = std::min(w_, x + reach + 1);
        const int y0 = std::max(0, y - reach), y1 = std::min(h_, y + reach + 1);
        const int sw = w_ + 1;
        return sum_[size_t(y1) * sw + x1] - sum_[size_t(y0) * sw + x1] - sum_[size_t(y1) * sw + x0]
               + sum_[size_t(y0) * sw + x0];
    }

private:
    int w_, h_;
    std::vector<int> sum_;
};

class SettledPixels {
public:
    // contrast: LocalContrast of every row of src, w × h.
    SettledPixels(const QImage& src, const std::vector<uint8_t>& contrast, const ChannelSnap& grid,
                  NearestColor& nearest)
        : w_(src.width()), settled_(contrast.size(), -1)
    {
        const int w = w_, h = src.height();
        std::vector<uint8_t> marked(contrast.size());
        for (size_t i = 0; i < contrast.size(); ++i)
            marked[i] = contrast[i] > kGentleStep;
        const BoxCounts edges(w, h, marked);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int c = contrast[size_t(y) * w + x];
                marked[size_t(y) * w + x] = c >= 1 && c <= kGentleStep && edges.Around(x, y, kEdgeReach) == 0;
            }
        const BoxCounts gentle(w, h, marked);
        for (int y = 0; y < h; ++y) {
            const uchar* s = src.constScanLine(y);
            for (int x = 0; x < w; ++x)
                if (gentle.Around(x, y, kGentleReach) == 0)
                    settled_[size_t(y) * w + x] = int16_t(SettledIndex(s + 3 * x, grid, nearest));
        }
    }
    // Per pixel of row y, the entry it shows as, or -1 where it is dithered.
    [[nodiscard]] const int16_t* Row(int y) const { return settled_.data() + size_t(y) * w_; }

private:
    int w_;
    std::vector<int16_t> settled_;
};

// The contrast of every pixel of src (LocalContrast row by row), w × h.
std::vector<uint8_t> ContrastMap(const QImage& src)
{
    const int w = src.width(), h = src.height();
    std::vector<uint8_t> contrast(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        LocalContrast(src.constScanLine(y), src.constScanLine(std::max(0, y - 1)),
                      src.constScanLine(std::min(h - 1, y + 1)), w, contrast.data() + size_t(y) * w);
    return contrast;
}

template <typename K>
QImage Diffuse(const QImage& src, NearestColor& nearest, const QList<QRgb>& table, const ChannelSnap& grid,
               StableRows* stable)
{
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(table);
    const int stride = (w + 2 * kPad) * 3;
    // A ring of error rows; row (y + dy) % rows holds, per channel, the sum
    // of weight × share × error sent to each pixel of row y + dy: exact
    // integers, divided once when the pixel reads them.
    std::vector<int> err(size_t(stride) * K::kRows, 0);
    constexpr int kScale = K::kDivisor * 16 * kEdgeContrast;
    auto spent = [](int acc) { return acc >= 0 ? (acc + kScale / 2) / kScale : -((kScale / 2 - acc) / kScale); };
    std::array<int, 256> tr{}, tg{}, tb{};
    for (int i = 0; i < int(table.size()) && i < 256; ++i) {
        tr[size_t(i)] = qRed(table[i]);
        tg[size_t(i)] = qGreen(table[i]);
        tb[size_t(i)] = qBlue(table[i]);
    }
    const std::vector<uint8_t> contrastMap = ContrastMap(src);
    const SettledPixels settledPixels(src, contrastMap, grid, nearest);
    const Leaning leaning = stable ? stable->Bounds().leaning : Leaning{};
    for (int y = 0; y < h; ++y) {
        const bool forward = (y & 1) == 0;
        const int dir = forward ? 1 : -1;
        const uchar* s = src.constScanLine(y);
        const uint8_t* contrast = contrastMap.data() + size_t(y) * w;
        const int16_t* settled = settledPixels.Row(y);
        uchar* d = out.scanLine(y);
        const int16_t* kept = stable ? stable->Row(y, s) : nullptr;
        int* rows[K::kRows];
        for (int r = 0; r < K::kRows; ++r)
            rows[r] = err.data() + size_t((y + r) % K::kRows) * stride;
        for (int i = 0; i < w; ++i) {
            const int x = forward ? i : w - 1 - i;
            const int* e = rows[0] + (x + kPad) * 3;
            // Error that reaches a settled pixel ends there.
            if (settled[x] >= 0) {
                d[x] = uchar(kept && kept[x] >= 0 ? kept[x] : settled[x]);
                continue;
            }
            const uchar* own = s + 3 * x;
            const int r = Clamp255(own[0] + spent(e[0]));
            const int g = Clamp255(own[1] + spent(e[1]));
            const int b = Clamp255(own[2] + spent(e[2]));
            // A kept pixel's error travels on like any other, so the
            // pixels dithered anew around it make up for it.
            int index = kept && kept[x] >= 0 ? kept[x] : nearest.Find(r, g, b);
            if (kept && kept[x] < 0 && leaning.toDithered > 0) {
                const int previous = stable->StillRow()[x];
                if (previous >= 0 && previous != index
                    && stable->CloseEnough(previous, index, r, g, b, leaning.toDithered)
                    && stable->CloseEnough(previous, nearest.Find(own[0], own[1], own[2]), own[0], own[1], own[2],
                                           leaning.toSource))
                    index = previous;
            }
            d[x] = uchar(index);
            const int share = kDiffusedSixteenths * std::max(0, kEdgeContrast - int(contrast[x]));
            if (share == 0)
                continue;
            const int er = (r - tr[size_t(index)]) * share;
            const int eg = (g - tg[size_t(index)]) * share;
            const int eb = (b - tb[size_t(index)]) * share;
            for (const Tap& t : K::kTaps) {
                int* target = rows[t.dy] + (x + dir * t.dx + kPad) * 3;
                target[0] += er * t.weight;
                target[1] += eg * t.weight;
                target[2] += eb * t.weight;
            }
        }
        // This row's errors are spent: clear it for row y + rows.
        std::fill(rows[0], rows[0] + stride, 0);
    }
    return out;
}

QImage DiffuseWith(DitherCode code, const QImage& src, NearestColor& nearest, const QList<QRgb>& table,
                   const ChannelSnap& grid, StableRows* stable)
{
    switch (code) {
    case DitherCode::Stucki:
        return Diffuse<StuckiKernel>(src, nearest, table, grid, stable);
    case DitherCode::Burkes:
        return Diffuse<BurkesKernel>(src, nearest, table, grid, stable);
    case DitherCode::Sierra:
        return Diffuse<SierraKernel>(src, nearest, table, grid, stable);
    case DitherCode::JarvisJudiceNinke:
        return Diffuse<JarvisKernel>(src, nearest, table, grid, stable);
    case DitherCode::StevensonArce:
        return Diffuse<StevensonKernel>(src, nearest, table, grid, stable);
    default:
        return Diffuse<FloydKernel>(src, nearest, table, grid, stable);
    }
}

// 8 × 8 threshold ranks 0..63.
const std::array<int, 64>& BayerMatrix()
{
    static const std::array<int, 64> m = [] {
        std::array<int, 64> a{};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Interleaving the bits of x ^ y and y, lowest coordinate bit
                // first, gives the recursive Bayer order.
                int v = 0;
                const int xy = x ^ y;
                for (int bit = 0; bit < 3; ++bit) {
                    v = (v << 1) | ((xy >> bit) & 1);
                    v = (v << 1) | ((y >> bit) & 1);
                }
                a[size_t(y * 8 + x)] = v;
            }
        return a;
    }();
    return m;
}

const std::array<int, 64>& ClusteredMatrix()
{
    static const std::array<int, 64> m = [] {
        // Two round dots per tile on a 45° grid: rank cells by a spot
        // function that peaks at the tile centre and corners, so thresholds
        // grow outwards from each dot centre.
        struct Cell {
            double spot;
            int pos;
        };
        std::vector<Cell> cells;
        const double pi = 3.14159265358979323846;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const double spot = std::cos(2 * pi * (x + 0.5) / 8) * std::cos(2 * pi * (y + 0.5) / 8);
                cells.push_back({-spot + 1e-6 * (y * 8 + x), y * 8 + x});
            }
        std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.spot < b.spot; });
        std::array<int, 64> a{};
        for (int rank = 0; rank < 64; ++rank)
            a[size_t(cells[size_t(rank)].pos)] = rank;
        return a;
    }();
    return m;
}

// Typical step between neighbouring palette colours, per channel: the mean,
// over entries, of the largest channel difference to the entry's nearest
// neighbour by that same measure. Ordered dithering offsets every channel of
// a pixel by up to about this much, so that neighbouring entries mix in the
// proportion of the thresholds (for a grey ramp: exactly the ramp's step).
double PaletteSpacing(const NearestColor& nearest)
{
    const int n = nearest.EntryCount();
    if (n < 2)
        return 0;
    double sum = 0;
    int counted = 0;
    for (int i = 0; i < n; ++i) {
        int best = 1 << 30;
        for (int j = 0; j < n; ++j) {
            const int d =
                std::max({std::abs(nearest.Red(i) - nearest.Red(j)), std::abs(nearest.Green(i) - nearest.Green(j)),
                          std::abs(nearest.Blue(i) - nearest.Blue(j))});
            if (d > 0)
                best = std::min(best, d);
        }
        if (best < (1 << 30)) {
            sum += best;
            ++counted;
        }
    }
    return counted == 0 ? 0 : std::clamp(sum / counted, 4.0, 96.0);
}

QImage Ordered(const QImage& src, NearestColor& nearest, const QList<QRgb>& table, const std::array<int, 64>& matrix,
               const ChannelSnap& grid, StableRows* stable)
{
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(table);
    const double spread = PaletteSpacing(nearest);
    std::array<int, 64> offset{};
    for (int i = 0; i < 64; ++i)
        offset[size_t(i)] = int(std::lround(((matrix[size_t(i)] + 0.5) / 64.0 - 0.5) * spread));
    const SettledPixels settledPixels(src, ContrastMap(src), grid, nearest);
    for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = out.scanLine(y);
        const int* row = offset.data() + (y & 7) * 8;
        const int16_t* kept = stable ? stable->Row(y, s) : nullptr;
        const int16_t* settled = settledPixels.Row(y);
        for (int x = 0; x < w; ++x) {
            if (kept && kept[x] >= 0) {
                d[x] = uchar(kept[x]);
                continue;
            }
            // A settled pixel shows as its grid rounding, as with error
            // diffusion.
            if (settled[x] >= 0) {
                d[x] = uchar(settled[x]);
                continue;
            }
            const int o = row[x & 7];
            d[x] = uchar(nearest.Find(Clamp255(s[3 * x] + o), Clamp255(s[3 * x + 1] + o), Clamp255(s[3 * x + 2] + o)));
        }
    }
    return out;
}

QImage Plain(const QImage& src, NearestColor& nearest, const QList<QRgb>& table, StableRows* stable)
{
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = out.scanLine(y);
        const int16_t* kept = stable ? stable->Row(y, s) : nullptr;
        for (int x = 0; x < w; ++x)
            d[x] = kept && kept[x] >= 0 ? uchar(kept[x]) : uchar(nearest.Find(s[3 * x], s[3 * x + 1], s[3 * x + 2]));
    }
    return out;
}

}  // namespace

QImage RemapToPalette(const QImage& picture, const std::vector<PaletteEntry>& entries, const QList<QRgb>& table,
                      DitherCode dither, int channelBits, const StableReference* reference)
{
    if (picture.format() != QImage::Format_RGB888 || entries.empty())
        return QImage();
    NearestColor nearest(entries);
    const bool usable = reference && reference->source.format() == QImage::Format_RGB888
                        && reference->reduced.format() == QImage::Format_Indexed8
                        && reference->source.size() == picture.size() && reference->reduced.size() == picture.size();
    std::optional<StableRows> rows;
    if (usable)
        rows.emplace(*reference, entries, nearest, StableBoundsFor(dither), picture.width());
    StableRows* stable = rows ? &*rows : nullptr;
    const ChannelSnap grid = ChannelSnapTable(channelBits);
    switch (dither) {
    case DitherCode::None:
        return Plain(picture, nearest, table, stable);
    case DitherCode::OrderedBayer:
        return Ordered(picture, nearest, table, BayerMatrix(), grid, stable);
    case DitherCode::ClusteredDot:
        return Ordered(picture, nearest, table, ClusteredMatrix(), grid, stable);
    default:
        return DiffuseWith(dither, picture, nearest, table, grid, stable);
    }
}

}  // namespace frameloom
