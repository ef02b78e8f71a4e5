#include "effects/process_frame.h"

#include "effects/effect_table.h"
#include "effects/reduction_table.h"
#include "panelfile/device_color.h"

namespace frameloom {

int ProcessFrame(ImagingEngine& picture, const EffectChoice& choice)
{
    if (!picture.HasBitmap())
        return kEngineNoPicture;
    // Every reduction here ends on the unit: choose and dither among the
    // colours it shows, so the preview is exactly what the unit shows.
    picture.SetPaletteChannelBits(kDeviceChannelBits);

    if (int r = ApplyEffect(picture, choice.effect, choice.strength); r != kEngineOk)
        return r;

    if (ReductionItem(choice.reduction) == ReductionItem::Grey) {
        if (int r = picture.Grayscale(8); r != kEngineOk)
            return r;
        // The grey ramp has 256 levels and would collide with the fixed
        // entries; during an apply the grey picture is mapped onto the shared
        // palette (whose greys came from the whole sequence) instead.
        if (picture.HasUserPalette())
            return picture.ColorRes(8, kColourReductionFlags, DitherCode::None, kReducedColours);
        return kEngineOk;
    }
    return picture.ColorRes(8, kColourReductionFlags, DitherCodeForItem(choice.dither), kReducedColours);
}

}  // namespace frameloom
