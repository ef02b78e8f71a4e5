/*
 * Moves pictures between an engine object and a plain vector. A bitmap list takes precedence over
 * the single current picture, even when the list is empty.
 */
#include "panelfile/engine_pictures.h"

namespace frameloom {

std::vector<QImage> PicturesOf(const ImagingEngine& engine)
{
    std::vector<QImage> pictures;
    if (engine.HasBitmapList()) {
        const int count = engine.BitmapListCount();
        pictures.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            pictures.push_back(engine.BitmapListItem(i));
    } else if (engine.HasBitmap()) {
        pictures.push_back(engine.Bitmap());
    }
    return pictures;
}

int PictureCountOf(const ImagingEngine& engine)
{
    // The tests must keep the order used in PicturesOf, or the count would disagree with the
    // vector it returns.
    if (engine.HasBitmapList())
        return engine.BitmapListCount();
    return engine.HasBitmap() ? 1 : 0;
}

ImagingEngine MakeWorkList(const std::vector<QImage>& pictures)
{
    ImagingEngine list;
    for (const QImage& picture : pictures)
        list.InsertBitmapListItem(-1, picture);
    // An empty list has no item 0 to make current.
    if (!pictures.empty())
        list.SetBitmapListIndex(0);
    return list;
}

}  // namespace frameloom
