#include "effects/shared_palette.h"

#include "effects/process_frame.h"
#include "effects/reduction_table.h"
#include "panelfile/device_color.h"

#include <algorithm>

namespace frameloom {

ImagingEngine BuildPaletteStrip(const ImagingEngine& list, int frameCount)
{
    ImagingEngine strip;
    const int n = std::min(frameCount, list.BitmapListCount());
    if (n <= 0 || !IsAcceptablePictureSize(kStripWidth, qint64(kStripBandHeight) * n))
        return strip;
    if (strip.CreateBitmap(kStripWidth, kStripBandHeight * n, 24) != kEngineOk)
        return ImagingEngine();
    for (int i = 0; i < n; ++i) {
        if (strip.Combine(0, kStripBandHeight * i, kStripWidth, kStripBandHeight, list.BitmapListItem(i), 0, 0,
                          CombineOp::Copy)
            != kEngineOk)
            return ImagingEngine();
    }
    return strip;
}

SharedPalette FixedEntriesOnly()
{
    SharedPalette palette;
    palette.fill(qRgb(0, 0, 0));
    for (int i = kReducedColours; i < kSharedPaletteSize; ++i)
        palette[std::size_t(i)] = FixedEntryColour(i);
    return palette;
}

int BuildSharedPalette(const ImagingEngine& list, int frameCount, const EffectChoice& choice, SharedPalette& out)
{
    out = FixedEntriesOnly();
    ImagingEngine strip = BuildPaletteStrip(list, frameCount);
    if (!strip.HasBitmap())
        return kEngineNoPicture;
    // Only the strip's palette is kept, and the palette chosen does not
    // depend on the dithering: reducing the strip without it spares
    // dithering 64 rows per frame that are thrown away.
    EffectChoice stripChoice = choice;
    for (int item = 0; item < kDitherItemCount; ++item)
        if (DitherCodeForItem(item) == DitherCode::None)
            stripChoice.dither = item;
    if (int r = ProcessFrame(strip, stripChoice); r != kEngineOk)
        return r;
    // The grey ramp of a grey picture spans 256 levels; only 235 fit below
    // the fixed entries, so keep the 235 greys that serve the sequence best.
    if (ReductionItem(choice.reduction) == ReductionItem::Grey) {
        if (int r = strip.ColorRes(8, kColourReductionFlags, DitherCode::None, kReducedColours); r != kEngineOk)
            return r;
    }
    for (int i = 0; i < kReducedColours; ++i)
        out[std::size_t(i)] = strip.BitmapPalette(i) | 0xff000000u;  // opaque, like every colour here
    return kEngineOk;
}

}  // namespace frameloom
