#include "panelfile/palette_unify.h"

#include "panelfile/device_color.h"

namespace frameloom {

bool UnifyPalette(ImagingEngine& list)
{
    const int count = list.BitmapListCount();
    if (count == 0)
        return true;

    const int width = list.BitmapListItem(0).width();
    const int height = list.BitmapListItem(0).height();
    if (!IsAcceptablePictureSize(width, qint64(height) * count))
        return false;

    // Reducing all pictures as one stacked picture gives them one palette.
    ImagingEngine combined;
    if (combined.CreateBitmap(width, height * count, 24) != kEngineOk)
        return false;
    for (int i = 0; i < count; ++i) {
        list.SetBitmapListIndex(i);
        if (list.BitmapBits() != 24
            && list.ColorRes(24, kPaletteOptimizedAlt, DitherCode::None, kPictureColourCount)
                   != kEngineOk)
            return false;
        if (combined.Combine(0, height * i, width, height, list.Bitmap(), 0, 0, CombineOp::Copy)
            != kEngineOk)
            return false;
    }
    if (combined.ColorRes(8, kPaletteOptimizedAlt, DitherCode::None, kPictureColourCount)
        != kEngineOk)
        return false;

    for (int i = 0; i < count; ++i) {
        ImagingEngine part = combined;
        if (part.Trim(0, height * i, width, height) != kEngineOk)
            return false;
        list.SetBitmapListIndex(i);
        list.SetBitmap(part.Bitmap());
    }
    list.SetBitmapListIndex(0);
    return true;
}

}  // namespace frameloom
