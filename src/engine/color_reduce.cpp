// ColorRes, Grayscale and the palettes they use.

#include "engine/imaging_engine.h"

#include "engine/dither.h"
#include "engine/palette_choice.h"
#include "engine/picture_format.h"

#include <algorithm>

namespace frameloom {

QRgb SnapToChannelBits(QRgb colour, int bits)
{
    bits = std::clamp(bits, 1, 8);
    if (bits == 8)
        return OpaqueRgb(colour);
    const int step = 1 << (8 - bits);
    const int top = 255 - (step - 1);  // largest value with the low bits clear
    auto snap = [&](int v) { return std::min(top, (v + step / 2) / step * step); };
    return qRgb(snap(qRed(colour)), snap(qGreen(colour)), snap(qBlue(colour)));
}

ChannelSnap ChannelSnapTable(int bits)
{
    ChannelSnap snap{};
    for (int v = 0; v < 256; ++v)
        snap[size_t(v)] = uchar(qRed(SnapToChannelBits(qRgb(v, 0, 0), bits)));
    return snap;
}

namespace {

// The fixed palette: an evenly spaced colour cube of as many levels per
// channel as fit in colours (6 levels, 216 entries, for 235), or a grey ramp
// when not even 2 × 2 × 2 fit.
std::vector<QRgb> FixedPalette(int colours)
{
    std::vector<QRgb> palette;
    int levels = 1;
    while ((levels + 1) * (levels + 1) * (levels + 1) <= colours)
        ++levels;
    if (levels < 2) {
        for (int i = 0; i < colours; ++i) {
            const int v = colours == 1 ? 128 : i * 255 / (colours - 1);
            palette.push_back(qRgb(v, v, v));
        }
        return palette;
    }
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
                palette.push_back(qRgb(r * 255 / (levels - 1), g * 255 / (levels - 1), b * 255 / (levels - 1)));
    return palette;
}

// The entries of a user palette a reduction to `colours` uses (every entry
// set when none below `colours` is) and the table of the picture it makes.
void UserPaletteEntries(const std::vector<QRgb>& palette, const std::vector<bool>& set, int colours,
                        std::vector<PaletteEntry>& entries, QList<QRgb>& table)
{
    for (int i = 0; i < colours; ++i)
        if (set[size_t(i)])
            entries.push_back({i, palette[size_t(i)]});
    if (entries.empty())  // nothing set in range: use every entry set
        for (int i = 0; i < 256; ++i)
            if (set[size_t(i)])
                entries.push_back({i, palette[size_t(i)]});
    const int tableSize = entries.back().index + 1;
    table.resize(tableSize);
    for (int i = 0; i < tableSize; ++i)
        table[i] = OpaqueRgb(palette[size_t(i)]);
}

bool AllInPalette(const std::vector<QRgb>& colours, const std::vector<PaletteEntry>& entries)
{
    return std::all_of(colours.begin(), colours.end(), [&](QRgb c) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const PaletteEntry& e) { return (e.colour & 0xFFFFFFu) == (c & 0xFFFFFFu); });
    });
}

}  // namespace

int ImagingEngine::ColorRes(int bits, int paletteFlags, int ditherCode, int colours)
{
    if (ditherCode < 0 || ditherCode >= kDitherCodeCount)
        ditherCode = int(DitherCode::None);
    return ColorRes(bits, paletteFlags, DitherCode(ditherCode), colours);
}

int ImagingEngine::ColorRes(int bits, int paletteFlags, DitherCode dither, int colours)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    if (bits != 8 && bits != 24)
        return kEngineBadArgument;
    QImage& p = current();
    if (bits == 24) {
        if (p.format() == QImage::Format_RGB888)
            return kEngineOk;
        QImage converted = To24Bits(p);
        if (converted.isNull())
            return kEngineOutOfMemory;
        p = converted;
        return kEngineOk;
    }
    if (colours < 1 || colours > 256)
        return kEngineBadArgument;
    const QImage src = To24Bits(p);
    if (src.isNull())
        return kEngineOutOfMemory;
    QImage reduced;
    if (const int result = reduceTo8Bits(src, paletteFlags, dither, colours, reduced); result != kEngineOk)
        return result;
    p = reduced;
    lastReducedSource_ = src;
    return kEngineOk;
}

int ImagingEngine::reduceTo8Bits(const QImage& src, int paletteFlags, DitherCode dither, int colours,
                                 QImage& reduced) const
{
    std::vector<PaletteEntry> entries;
    QList<QRgb> table;
    // The picture's colours as the palette's grid rounds them (exact at 8
    // bits). When they fit, they are the palette: nothing the grid can show
    // comes closer to every pixel, and dithering could only add error.
    std::vector<QRgb> exact;
    const bool fewColours = CollectExactColors(src, colours, exact, paletteBits_);
    if (HasUserPalette()) {
        UserPaletteEntries(userPalette_, userPaletteSet_, colours, entries, table);
        // A picture whose colours, rounded to the grid, are all palette
        // colours is mapped to them without dithering.
        if (fewColours && AllInPalette(exact, entries))
            dither = DitherCode::None;
    } else if (paletteFlags == kPaletteFixed) {
        const std::vector<QRgb> fixed = FixedPalette(colours);
        for (int i = 0; i < int(fixed.size()); ++i) {
            entries.push_back({i, fixed[size_t(i)]});
            table.push_back(fixed[size_t(i)]);
        }
    } else if (fewColours) {
        for (int i = 0; i < int(exact.size()); ++i) {
            entries.push_back({i, exact[size_t(i)]});
            table.push_back(exact[size_t(i)]);
        }
        dither = DitherCode::None;
    } else {
        // Chosen among the colours the display shows, and distinct.
        std::vector<QRgb> chosen = ChooseOptimizedPalette(src, colours, paletteBits_);
        if (chosen.empty())
            return kEngineOutOfMemory;
        for (int i = 0; i < int(chosen.size()); ++i) {
            entries.push_back({i, chosen[size_t(i)]});
            table.push_back(chosen[size_t(i)]);
        }
    }
    // Only a reduction onto a user palette keeps indices: they must be
    // entries of the very palette the reference was reduced to.
    const StableReference reference{stableSource_, stableReduced_};
    const bool stable = HasUserPalette() && !stableSource_.isNull();
    reduced = RemapToPalette(src, entries, table, dither, paletteBits_, stable ? &reference : nullptr);
    return reduced.isNull() ? kEngineOutOfMemory : kEngineOk;
}

void ImagingEngine::SetStableReference(const QImage& source, const QImage& reduced)
{
    stableSource_ = source;
    stableReduced_ = reduced;
}

void ImagingEngine::ClearStableReference()
{
    stableSource_ = QImage();
    stableReduced_ = QImage();
}

QRgb ImagingEngine::BitmapPalette(int index) const
{
    const QImage& p = Bitmap();
    if (p.format() != QImage::Format_Indexed8 || index < 0 || index >= p.colorCount())
        return 0;
    return OpaqueRgb(p.color(index));
}

void ImagingEngine::SetUserPalette(int index, QRgb colour)
{
    if (index < 0 || index > 255)
        return;
    if (userPalette_.empty()) {
        userPalette_.assign(256, 0xFF000000u);
        userPaletteSet_.assign(256, false);
    }
    userPalette_[size_t(index)] = OpaqueRgb(colour);
    userPaletteSet_[size_t(index)] = true;
}

void ImagingEngine::SetPaletteChannelBits(int bits)
{
    paletteBits_ = std::clamp(bits, 1, 8);
}

void ImagingEngine::ClearUserPalette()
{
    userPalette_.clear();
    userPaletteSet_.clear();
}

int ImagingEngine::Grayscale(int bits)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    if (bits != 8 && bits != 24)
        return kEngineBadArgument;
    QImage& p = current();
    const QImage src = To24Bits(p);
    if (src.isNull())
        return kEngineOutOfMemory;
    const int w = src.width(), h = src.height();
    QImage out(w, h, bits == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (out.isNull())
        return kEngineOutOfMemory;
    if (bits == 8) {
        // With restricted channel bits each level shows as the display
        // shows it, so a preview of a grey picture is what the display shows.
        QList<QRgb> ramp(256);
        for (int i = 0; i < 256; ++i)
            ramp[i] = SnapToChannelBits(qRgb(i, i, i), paletteBits_);
        out.setColorTable(ramp);
    }
    for (int y = 0; y < h; ++y) {
        const uchar* s = src.constScanLine(y);
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x, s += 3) {
            // Rec. 601 luma, rounded.
            const int grey = (299 * s[0] + 587 * s[1] + 114 * s[2] + 500) / 1000;
            if (bits == 8) {
                d[x] = uchar(grey);
            } else {
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = uchar(grey);
            }
        }
    }
    p = out;
    return kEngineOk;
}

}  // namespace frameloom
