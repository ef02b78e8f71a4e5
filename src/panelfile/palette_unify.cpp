#include "panelfile/palette_unify.h"

#include "engine/palette_choice.h"
#include "panelfile/device_color.h"

#include <algorithm>

namespace frameloom {

namespace {

// Maps each picture of list (24-bit, in order) onto palette, each against the
// one before it.
bool MapStably(ImagingEngine& list, const QList<QRgb>& palette)
{
    QImage previousSource;
    QImage previousReduced;
    for (int i = 0; i < list.BitmapListCount(); ++i) {
        ImagingEngine frame;
        frame.SetPaletteChannelBits(kDeviceChannelBits);
        frame.SetBitmap(list.BitmapListItem(i));
        for (int entry = 0; entry < int(palette.size()); ++entry)
            frame.SetUserPalette(entry, palette[entry]);
        if (!previousSource.isNull())
            frame.SetStableReference(previousSource, previousReduced);
        if (frame.ColorRes(8, kPaletteOptimizedAlt, DitherCode::None, kPictureColourCount) != kEngineOk)
            return false;
        previousSource = frame.LastReducedSource();
        previousReduced = frame.Bitmap();
        list.SetBitmapListIndex(i);
        list.SetBitmap(previousReduced);
    }
    list.SetBitmapListIndex(0);
    return true;
}

}  // namespace

bool UnifyPalette(ImagingEngine& list, bool stable)
{
    const int count = list.BitmapListCount();
    if (count == 0)
        return true;

    const int width = list.BitmapListItem(0).width();
    const int height = list.BitmapListItem(0).height();
    if (width <= 0 || height <= 0)
        return false;
    // The pictures are stacked top to bottom; a list taller than the engine
    // allows continues in further columns, which gives the same palette.
    const int perColumn = std::min(count, kMaxPictureSide / height);
    if (perColumn == 0)
        return false;
    const int columns = (count + perColumn - 1) / perColumn;
    if (!IsAcceptablePictureSize(qint64(width) * columns, qint64(height) * perColumn))
        return false;
    auto left = [&](int i) { return width * (i / perColumn); };
    auto top = [&](int i) { return height * (i % perColumn); };

    // Reducing all pictures as one combined picture gives them one palette.
    ImagingEngine combined;
    // Choose only colours the unit shows, so nothing moves after the choice.
    combined.SetPaletteChannelBits(kDeviceChannelBits);
    if (combined.CreateBitmap(width * columns, height * perColumn, 24) != kEngineOk)
        return false;
    for (int i = 0; i < count; ++i) {
        list.SetBitmapListIndex(i);
        if (list.BitmapBits() != 24
            && list.ColorRes(24, kPaletteOptimizedAlt, DitherCode::None, kPictureColourCount) != kEngineOk)
            return false;
        if (combined.Combine(left(i), top(i), width, height, list.Bitmap(), 0, 0, CombineOp::Copy) != kEngineOk)
            return false;
    }
    // Colours that fit are mapped exactly; keeping an entry could only move a
    // pixel off its nearest showable colour.
    std::vector<QRgb> exact;
    const bool fits = CollectExactColors(combined.Bitmap(), kPictureColourCount, exact, kDeviceChannelBits);
    if (combined.ColorRes(8, kPaletteOptimizedAlt, DitherCode::None, kPictureColourCount) != kEngineOk)
        return false;
    if (stable && !fits && count > 1)
        return MapStably(list, combined.Bitmap().colorTable());

    for (int i = 0; i < count; ++i) {
        ImagingEngine part = combined;
        if (part.Trim(left(i), top(i), width, height) != kEngineOk)
            return false;
        list.SetBitmapListIndex(i);
        list.SetBitmap(part.Bitmap());
    }
    list.SetBitmapListIndex(0);
    return true;
}

}  // namespace frameloom
