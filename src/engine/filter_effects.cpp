// Effects that look at neighbouring pixels: Sharpen, Median, Emboss, Mosaic,
// AddNoise. They work at 24 bits; an 8-bit picture becomes 24-bit first.
// Pixels beyond the edge repeat the edge pixel.

#include "engine/imaging_engine.h"

#include "engine/picture_format.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace frameloom {

namespace {

// The current picture as 24 bits, converted in place; false without one.
bool Make24(QImage& p)
{
    if (p.format() == QImage::Format_RGB888)
        return true;
    QImage converted = To24Bits(p);
    if (converted.isNull())
        return false;
    p = converted;
    return true;
}

// Runs an effect body, turning a failed allocation into a result code.
template <typename F> int Guarded(F body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kEngineOutOfMemory;
    }
}

// Separable binomial blur ([1 2 1], or [1 4 6 4 1] when wide) with edges
// repeated.
QImage BinomialBlur(const QImage& src, bool wide)
{
    const int w = src.width(), h = src.height();
    static const int narrowTaps[] = {1, 2, 1};
    static const int wideTaps[] = {1, 4, 6, 4, 1};
    const int* taps = wide ? wideTaps : narrowTaps;
    const int radius = wide ? 2 : 1;
    const int sum = wide ? 16 : 4;
    std::vector<int> mid(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int acc = 0;
                for (int k = -radius; k <= radius; ++k)
                    acc += taps[k + radius] * s[3 * std::clamp(x + k, 0, w - 1) + c];
                mid[(size_t(y) * w + x) * 3 + c] = acc;
            }
    }
    QImage out(w, h, QImage::Format_RGB888);
    if (out.isNull())
        return out;
    for (int y = 0; y < h; ++y) {
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int acc = 0;
                for (int k = -radius; k <= radius; ++k)
                    acc += taps[k + radius] * mid[(size_t(std::clamp(y + k, 0, h - 1)) * w + x) * 3 + c];
                d[3 * x + c] = uchar((acc + sum * sum / 2) / (sum * sum));
            }
    }
    return out;
}

}  // namespace

int ImagingEngine::Sharpen(int amount)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    amount = std::clamp(amount, -1000, 1000);
    if (amount == 0)
        return kEngineOk;
    QImage& p = current();
    if (!Make24(p))
        return kEngineOutOfMemory;
    // Positive: unsharp masking, adding up to 3 × the detail a 3 × 3 blur
    // removes. Negative: a mix towards a 5 × 5 blur, fully blurred at -1000.
    const bool sharpen = amount > 0;
    QImage blurred;
    if (Guarded([&] {
            blurred = BinomialBlur(p, !sharpen);
            return 0;
        })
        != 0)
        return kEngineOutOfMemory;
    if (blurred.isNull())
        return kEngineOutOfMemory;
    const double k = sharpen ? amount * 3.0 / 1000.0 : -amount / 1000.0;
    for (int y = 0; y < p.height(); ++y) {
        uchar* d = p.scanLine(y);
        const uchar* b = blurred.constScanLine(y);
        for (int i = 0; i < p.width() * 3; ++i) {
            const double v = sharpen ? d[i] + k * (d[i] - b[i]) : d[i] + k * (b[i] - d[i]);
            d[i] = uchar(Clamp255(int(std::lround(v))));
        }
    }
    return kEngineOk;
}

int ImagingEngine::Median(int size)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    size = std::clamp(size, 1, 31);
    if (size == 1)
        return kEngineOk;
    QImage& p = current();
    if (!Make24(p))
        return kEngineOutOfMemory;
    const QImage src = p.copy();
    if (src.isNull())
        return kEngineOutOfMemory;
    const int w = src.width(), h = src.height();
    const int lo = -(size - 1) / 2, hi = size / 2;
    std::vector<uchar> window(size_t(size) * size);
    for (int y = 0; y < h; ++y) {
        uchar* d = p.scanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                size_t n = 0;
                for (int dy = lo; dy <= hi; ++dy) {
                    const uchar* s = src.constScanLine(std::clamp(y + dy, 0, h - 1));
                    for (int dx = lo; dx <= hi; ++dx)
                        window[n++] = s[3 * std::clamp(x + dx, 0, w - 1) + c];
                }
                std::nth_element(window.begin(), window.begin() + n / 2, window.begin() + n);
                d[3 * x + c] = window[n / 2];
            }
    }
    return kEngineOk;
}

int ImagingEngine::AddNoise(int amount, int channel)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    amount = std::clamp(amount, 0, 1000);
    if (channel < 0 || channel > 3)
        return kEngineBadArgument;
    if (amount == 0)
        return kEngineOk;
    QImage& p = current();
    if (!Make24(p))
        return kEngineOutOfMemory;
    // Uniform noise with a total width of amount/1000 of full scale (1000:
    // ±127). Channel 0 adds the same value to all three channels (grain that
    // keeps hue); 1..3 touch only red, green or blue. The generator runs on
    // from call to call, so successive frames get different grain.
    const int range = amount * 255 / 1000;
    auto next = [this]() {
        noiseState_ ^= noiseState_ << 13;
        noiseState_ ^= noiseState_ >> 17;
        noiseState_ ^= noiseState_ << 5;
        return noiseState_;
    };
    for (int y = 0; y < p.height(); ++y) {
        uchar* d = p.scanLine(y);
        for (int x = 0; x < p.width(); ++x, d += 3) {
            const int noise = int(next() % uint32_t(range + 1)) - range / 2;
            if (channel == 0) {
                for (int c = 0; c < 3; ++c)
                    d[c] = uchar(Clamp255(d[c] + noise));
            } else {
                d[channel - 1] = uchar(Clamp255(d[channel - 1] + noise));
            }
        }
    }
    return kEngineOk;
}

int ImagingEngine::Emboss(int direction, int depth)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    depth = std::clamp(depth, 0, 1000);
    direction = ((direction % 8) + 8) % 8;
    QImage& p = current();
    if (!Make24(p))
        return kEngineOutOfMemory;
    // Light comes from direction (0 north, then clockwise in 45° steps: 1
    // north-east ... 7 north-west). Each pixel shows mid-grey plus its
    // brightness step towards the light times depth/250 (0..4): edges facing
    // the light turn bright, those facing away dark. Depth 0 is flat grey.
    static const int dxs[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static const int dys[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    const int dx = dxs[direction], dy = dys[direction];
    const int w = p.width(), h = p.height();
    std::vector<int> luma;
    if (Guarded([&] {
            luma.resize(size_t(w) * h);
            return 0;
        })
        != 0)
        return kEngineOutOfMemory;
    for (int y = 0; y < h; ++y) {
        const uchar* s = p.constScanLine(y);
        for (int x = 0; x < w; ++x, s += 3)
            luma[size_t(y) * w + x] = 299 * s[0] + 587 * s[1] + 114 * s[2];
    }
    for (int y = 0; y < h; ++y) {
        uchar* d = p.scanLine(y);
        const int ny = std::clamp(y + dy, 0, h - 1);
        for (int x = 0; x < w; ++x) {
            const int nx = std::clamp(x + dx, 0, w - 1);
            const int step = luma[size_t(y) * w + x] - luma[size_t(ny) * w + nx];
            const int grey = Clamp255(int(std::lround(128 + step / 1000.0 * depth / 250.0)));
            d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = uchar(grey);
        }
    }
    return kEngineOk;
}

int ImagingEngine::Mosaic(int blockSize)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    if (blockSize <= 1)
        return kEngineOk;
    QImage& p = current();
    if (!Make24(p))
        return kEngineOutOfMemory;
    // Blocks start at the top-left corner; those cut by the edge average what
    // they hold.
    const int w = p.width(), h = p.height();
    for (int by = 0; by < h; by += blockSize) {
        const int bh = std::min(blockSize, h - by);
        for (int bx = 0; bx < w; bx += blockSize) {
            const int bw = std::min(blockSize, w - bx);
            qint64 sum[3] = {0, 0, 0};
            for (int y = by; y < by + bh; ++y) {
                const uchar* s = p.constScanLine(y) + 3 * bx;
                for (int i = 0; i < bw * 3; ++i)
                    sum[i % 3] += s[i];
            }
            const qint64 n = qint64(bw) * bh;
            uchar mean[3];
            for (int c = 0; c < 3; ++c)
                mean[c] = uchar((sum[c] + n / 2) / n);
            for (int y = by; y < by + bh; ++y) {
                uchar* d = p.scanLine(y) + 3 * bx;
                for (int i = 0; i < bw * 3; ++i)
                    d[i] = mean[i % 3];
            }
        }
    }
    return kEngineOk;
}

}  // namespace frameloom
