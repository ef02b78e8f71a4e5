// Effects that change each channel value on its own: Intensity, Contrast,
// Invert, Posterize, Solarize. On an 8-bit picture they change the palette
// only, so the picture stays 8-bit and its indexes stay put.

#include "engine/imaging_engine.h"

#include "engine/picture_format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frameloom {

namespace {

using Lut = std::array<uchar, 256>;

void ApplyLut(QImage& p, const Lut& lut)
{
    if (p.format() == QImage::Format_Indexed8) {
        QList<QRgb> table = p.colorTable();
        for (QRgb& c : table)
            c = qRgb(lut[size_t(qRed(c))], lut[size_t(qGreen(c))], lut[size_t(qBlue(c))]);
        p.setColorTable(table);
        return;
    }
    const int n = p.width() * 3;
    for (int y = 0; y < p.height(); ++y) {
        uchar* line = p.scanLine(y);
        for (int i = 0; i < n; ++i)
            line[i] = lut[line[i]];
    }
}

template <typename F> Lut MakeLut(F f)
{
    Lut lut;
    for (int v = 0; v < 256; ++v)
        lut[size_t(v)] = uchar(Clamp255(f(v)));
    return lut;
}

}  // namespace

int ImagingEngine::Intensity(int amount)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    amount = std::clamp(amount, -1000, 1000);
    // Every channel moves by amount/1000 of full scale: ±1000 reach black/white.
    const int shift = int(std::lround(amount * 255 / 1000.0));
    ApplyLut(current(), MakeLut([&](int v) { return v + shift; }));
    return kEngineOk;
}

int ImagingEngine::Contrast(int amount)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    amount = std::clamp(amount, -1000, 1000);
    // Values spread from (or gather to) mid-grey by a factor: negative amounts
    // scale by (1000 + amount) / 1000 (-1000 gives flat grey), positive ones
    // by 1000 / (1000 - amount) (1000 gives a hard threshold at mid-grey).
    const double factor =
        amount <= 0 ? (1000.0 + amount) / 1000.0 : (amount >= 1000 ? 1e6 : 1000.0 / (1000.0 - amount));
    ApplyLut(current(),
             MakeLut([&](int v) { return int(std::lround(std::clamp((v - 127.5) * factor + 127.5, 0.0, 255.0))); }));
    return kEngineOk;
}

int ImagingEngine::Invert()
{
    if (!HasBitmap())
        return kEngineNoPicture;
    ApplyLut(current(), MakeLut([](int v) { return 255 - v; }));
    return kEngineOk;
}

int ImagingEngine::Posterize(int levels)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    levels = std::clamp(levels, 2, 256);
    // Equal bins of the 0..255 range; each bin shows an evenly spaced level
    // from 0 to 255.
    ApplyLut(current(), MakeLut([&](int v) {
                 const int bin = v * levels / 256;
                 return (bin * 255 + (levels - 1) / 2) / (levels - 1);
             }));
    return kEngineOk;
}

int ImagingEngine::Solarize(int threshold)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    threshold = std::clamp(threshold, 0, 255);
    // Values above the threshold are inverted: 255 changes nothing.
    ApplyLut(current(), MakeLut([&](int v) { return v > threshold ? 255 - v : v; }));
    return kEngineOk;
}

}  // namespace frameloom
