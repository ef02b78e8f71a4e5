/*
 * Resizes pictures in two separable passes: AxisTaps works out which source pixels each output
 * column or row draws on and how strongly, the first pass mixes columns into an intermediate
 * buffer, and the second mixes that buffer's rows into the output. Shrinking averages areas and
 * enlarging interpolates, chosen per axis, so one call may do both. ImagingEngine::Size replaces
 * the current picture only once Resample has succeeded.
 */
#include "engine/resample.h"

#include "engine/imaging_engine.h"
#include "engine/picture_format.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace frameloom {

namespace {

// The source pixels one output pixel of an axis draws from, with weights in
// 1/kOne that sum to exactly kOne (so flat input stays exactly flat).
struct Taps {
    int first = 0;
    std::vector<int> weights;
};

constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

// Rounded weights can miss kOne in total, so the largest takes the difference, where it matters
// least. Three equal weights round to 5461 each, 16383 in all, and the first becomes 5462. The
// entries of w need a positive sum.
void Normalise(std::vector<double>& w, Taps& taps)
{
    double sum = 0;
    for (double v : w)
        sum += v;
    taps.weights.resize(w.size());
    int total = 0;
    size_t largest = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        taps.weights[i] = int(std::lround(w[i] / sum * kOne));
        total += taps.weights[i];
        if (taps.weights[i] > taps.weights[largest])
            largest = i;
    }
    taps.weights[largest] += kOne - total;
}

std::vector<Taps> AxisTaps(int srcSize, int dstSize)
{
    std::vector<Taps> all;
    all.resize(size_t(dstSize));
    const double scale = double(srcSize) / dstSize;
    std::vector<double> w;
    for (int i = 0; i < dstSize; ++i) {
        Taps& taps = all[size_t(i)];
        w.clear();
        if (dstSize <= srcSize) {
            // Area averaging: source pixel j covers [j, j+1); output covers [a, b).
            const double a = i * scale, b = (i + 1) * scale;
            // Shrinking 5 pixels to 2 gives scale 2.5: output 0 covers [0, 2.5) with weights 1, 1,
            // 0.5, and output 1 starts at pixel 2 with 0.5, 1, 1.
            const int j0 = int(std::floor(a));
            // Floating-point error in b could push ceil one past the end; min keeps the taps
            // inside the source.
            const int j1 = std::min(srcSize, int(std::ceil(b)));
            taps.first = j0;
            for (int j = j0; j < j1; ++j)
                w.push_back(std::min<double>(b, j + 1) - std::max<double>(a, j));
        } else {
            // Bilinear with pixel centres aligned, clamped at the edges.
            const double c = (i + 0.5) * scale - 0.5;
            // Enlarging 2 pixels to 4, output 1 has c = 0.25 and mixes pixels 0 and 1 as 0.75 and
            // 0.25; output 0 has c = -0.25 and takes pixel 0 alone.
            int j0 = int(std::floor(c));
            double f = c - j0;
            if (j0 < 0) {
                j0 = 0;
                f = 0;
            }
            // The last pixel has no next neighbour, so f = 0 drops the second tap, which would
            // read past the end.
            if (j0 >= srcSize - 1) {
                j0 = srcSize - 1;
                f = 0;
            }
            taps.first = j0;
            w.push_back(1 - f);
            if (f > 0)
                w.push_back(f);
        }
        Normalise(w, taps);
    }
    return all;
}

}  // namespace

static QImage ResampleUnguarded(const QImage& picture, int width, int height);

QImage Resample(const QImage& picture, int width, int height)
{
    // Enlarging to the largest accepted sizes needs big intermediate rows.
    try {
        return ResampleUnguarded(picture, width, height);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}

static QImage ResampleUnguarded(const QImage& picture, int width, int height)
{
    if (picture.isNull() || !IsAcceptablePictureSize(width, height))
        return QImage();
    const QImage src = To24Bits(picture);
    if (src.isNull())
        return QImage();
    if (src.width() == width && src.height() == height)
        return src;
    const int sw = src.width(), sh = src.height();
    const std::vector<Taps> xt = AxisTaps(sw, width);
    const std::vector<Taps> yt = AxisTaps(sh, height);

    // Horizontal pass into 16-bit fixed point rows (8 fractional bits kept).
    std::vector<uint16_t> mid(size_t(width) * 3 * sh);
    for (int y = 0; y < sh; ++y) {
        const uchar* s = src.constScanLine(y);
        uint16_t* m = mid.data() + size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            const Taps& t = xt[size_t(x)];
            int r = 0, g = 0, b = 0;
            const uchar* p = s + 3 * t.first;
            for (size_t k = 0; k < t.weights.size(); ++k, p += 3) {
                r += p[0] * t.weights[k];
                g += p[1] * t.weights[k];
                b += p[2] * t.weights[k];
            }
            // Dropping 6 of the 14 weight bits leaves values up to 255 * 256 = 65280, which fits
            // uint16_t.
            constexpr int kDrop = kShift - 8;
            m[3 * x] = uint16_t((r + (1 << (kDrop - 1))) >> kDrop);
            m[3 * x + 1] = uint16_t((g + (1 << (kDrop - 1))) >> kDrop);
            m[3 * x + 2] = uint16_t((b + (1 << (kDrop - 1))) >> kDrop);
        }
    }
    QImage out(width, height, QImage::Format_RGB888);
    if (out.isNull())
        return out;
    std::vector<qint64> acc(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        const Taps& t = yt[size_t(y)];
        std::fill(acc.begin(), acc.end(), 0);
        for (size_t k = 0; k < t.weights.size(); ++k) {
            const uint16_t* m = mid.data() + size_t(t.first + int(k)) * width * 3;
            const int wgt = t.weights[k];
            for (int i = 0; i < width * 3; ++i)
                acc[size_t(i)] += qint64(m[i]) * wgt;
        }
        uchar* d = out.scanLine(y);
        // The sums carry 14 weight bits plus the 8 fractional bits of mid, so 22 are shifted out;
        // adding half that unit first rounds to nearest.
        constexpr int kTotal = kShift + 8;
        for (int i = 0; i < width * 3; ++i)
            d[i] = uchar(Clamp255(int((acc[size_t(i)] + (qint64(1) << (kTotal - 1))) >> kTotal)));
    }
    return out;
}

int ImagingEngine::Size(int width, int height)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    if (width <= 0 || height <= 0)
        return kEngineBadArgument;
    if (!IsAcceptablePictureSize(width, height))
        return kEngineTooLarge;
    QImage resized = Resample(Bitmap(), width, height);
    // Resample also returns null for unacceptable sizes, but those were turned away above, so null
    // here means memory ran out.
    if (resized.isNull())
        return kEngineOutOfMemory;
    current() = resized;
    return kEngineOk;
}

}  // namespace frameloom
