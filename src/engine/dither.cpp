#include "engine/dither.h"

#include "engine/picture_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace frameloom {

namespace {

struct Tap {
    int dx;  // along the scan direction
    int dy;  // rows below
    int weight;
};

struct Kernel {
    std::vector<Tap> taps;
    int divisor;
    int rows;  // error rows kept, including the current one
};

const Kernel& KernelFor(DitherCode code)
{
    static const Kernel floyd{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16, 2};
    static const Kernel stucki{{{1, 0, 8}, {2, 0, 4},
                                {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                                {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}},
                               42, 3};
    static const Kernel burkes{{{1, 0, 8}, {2, 0, 4},
                                {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}},
                               32, 2};
    static const Kernel sierra{{{1, 0, 5}, {2, 0, 3},
                                {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                                {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}},
                               32, 3};
    static const Kernel jjn{{{1, 0, 7}, {2, 0, 5},
                             {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                             {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}},
                            48, 3};
    static const Kernel stevenson{{{2, 0, 32},
                                   {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
                                   {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
                                   {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}},
                                  200, 4};
    switch (code) {
    case DitherCode::Stucki: return stucki;
    case DitherCode::Burkes: return burkes;
    case DitherCode::Sierra: return sierra;
    case DitherCode::JarvisJudiceNinke: return jjn;
    case DitherCode::StevensonArce: return stevenson;
    default: return floyd;
    }
}

constexpr int kPad = 3;  // widest reach of any kernel

QImage Diffuse(const QImage& src, NearestColor& nearest, const QList<QRgb>& table, const Kernel& k)
{
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(table);
    const int stride = (w + 2 * kPad) * 3;
    // A ring of error rows; row (y + dy) % rows holds the error for row y + dy.
    std::vector<float> err(size_t(stride) * k.rows, 0.0f);
    std::vector<Tap> taps = k.taps;
    const float scale = 1.0f / float(k.divisor);
    std::array<int, 256> tr{}, tg{}, tb{};
    for (int i = 0; i < int(table.size()) && i < 256; ++i) {
        tr[size_t(i)] = qRed(table[i]);
        tg[size_t(i)] = qGreen(table[i]);
        tb[size_t(i)] = qBlue(table[i]);
    }
    for (int y = 0; y < h; ++y) {
        const bool forward = (y & 1) == 0;
        const uchar* s = src.constScanLine(y);
        uchar* d = out.scanLine(y);
        float* row0 = err.data() + size_t(y % k.rows) * stride;
        for (int i = 0; i < w; ++i) {
            const int x = forward ? i : w - 1 - i;
            const int dir = forward ? 1 : -1;
            float* e = row0 + (x + kPad) * 3;
            const int r = Clamp255(int(std::lround(s[3 * x] + e[0])));
            const int g = Clamp255(int(std::lround(s[3 * x + 1] + e[1])));
            const int b = Clamp255(int(std::lround(s[3 * x + 2] + e[2])));
            const int index = nearest.Find(r, g, b);
            d[x] = uchar(index);
            const float er = float(r - tr[size_t(index)]) * scale;
            const float eg = float(g - tg[size_t(index)]) * scale;
            const float eb = float(b - tb[size_t(index)]) * scale;
            for (const Tap& t : taps) {
                float* target = err.data() + size_t((y + t.dy) % k.rows) * stride
                    + (x + dir * t.dx + kPad) * 3;
                target[0] += er * float(t.weight);
                target[1] += eg * float(t.weight);
                target[2] += eb * float(t.weight);
            }
        }
        // This row's errors are spent: clear it for row y + rows.
        std::fill(row0, row0 + stride, 0.0f);
    }
    return out;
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
        struct Cell { double spot; int pos; };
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
            const int d = std::max({std::abs(nearest.Red(i) - nearest.Red(j)),
                                    std::abs(nearest.Green(i) - nearest.Green(j)),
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

QImage Ordered(const QImage& src, NearestColor& nearest, const QList<QRgb>& table,
               const std::array<int, 64>& matrix)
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
    for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = out.scanLine(y);
        const int* row = offset.data() + (y & 7) * 8;
        for (int x = 0; x < w; ++x) {
            const int o = row[x & 7];
            d[x] = uchar(nearest.Find(Clamp255(s[3 * x] + o), Clamp255(s[3 * x + 1] + o),
                                      Clamp255(s[3 * x + 2] + o)));
        }
    }
    return out;
}

QImage Plain(const QImage& src, NearestColor& nearest, const QList<QRgb>& table)
{
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(table);
    for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            d[x] = uchar(nearest.Find(s[3 * x], s[3 * x + 1], s[3 * x + 2]));
    }
    return out;
}

}  // namespace

QImage RemapToPalette(const QImage& picture, const std::vector<PaletteEntry>& entries,
                      const QList<QRgb>& table, DitherCode dither)
{
    if (picture.format() != QImage::Format_RGB888 || entries.empty())
        return QImage();
    NearestColor nearest(entries);
    switch (dither) {
    case DitherCode::None:
        return Plain(picture, nearest, table);
    case DitherCode::OrderedBayer:
        return Ordered(picture, nearest, table, BayerMatrix());
    case DitherCode::ClusteredDot:
        return Ordered(picture, nearest, table, ClusteredMatrix());
    default:
        return Diffuse(picture, nearest, table, KernelFor(dither));
    }
}

}  // namespace frameloom
