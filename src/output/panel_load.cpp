/*
 * Works out where loaded pictures go, inserts them and finds the frame to show afterwards.
 * LoadInsertionPoints gives one index per size, InsertLoadedPictures advances both, and
 * FrameAfterLoad reads the one of the selected size. UpdateFrameRange has to run before the slider
 * is set to that frame, or the old maximum clamps it.
 */
#include "output/panel_load.h"

#include <algorithm>

namespace frameloom {

LoadInsertion LoadInsertionPoints(const OutputSequences& sequences, InsertPlace place)
{
    LoadInsertion at{sequences.Large().CurrentIndex(), sequences.Small().CurrentIndex()};
    if (sequences.Large().IsEmpty())
        at.large = 0;
    if (sequences.Small().IsEmpty())
        at.small = 0;
    if (place == InsertPlace::After) {
        // One past the current frame; an empty sequence has no current frame
        // to go after, so it still starts at 0.
        if (!sequences.Large().IsEmpty())
            ++at.large;
        if (!sequences.Small().IsEmpty())
            ++at.small;
    }
    return at;
}

int WorkListPictureCount(const ImagingEngine& list)
{
    if (list.HasBitmapList())
        return list.BitmapListCount();
    return list.HasBitmap() ? 1 : 0;
}

const QImage& WorkListPicture(const ImagingEngine& list, int index)
{
    return list.HasBitmapList() ? list.BitmapListItem(index) : list.Bitmap();
}

namespace {

int insertAll(OutputSequence& sequence, const ImagingEngine& pictures, int at)
{
    // Clamping also turns -1 into 0, which InsertFrame would otherwise take as an append. Three
    // pictures from index 2 land at 2, 3 and 4, and 5 is returned.
    at = std::clamp(at, 0, sequence.Count());
    const int n = WorkListPictureCount(pictures);
    for (int i = 0; i < n; ++i)
        sequence.InsertFrame(at++, WorkListPicture(pictures, i));
    return at;
}

}  // namespace

LoadInsertion InsertLoadedPictures(OutputSequences& sequences, const ImagingEngine& large, const ImagingEngine& small,
                                   LoadInsertion at)
{
    return {insertAll(sequences.Large(), large, at.large), insertAll(sequences.Small(), small, at.small)};
}

int FrameAfterLoad(const OutputSequences& sequences, LoadInsertion end)
{
    // The 0-based index just past the last picture equals that picture's 1-based number: an end of
    // 5 means index 4, frame 5.
    const int position = sequences.CurrentSize() == FrameSize::Large ? end.large : end.small;
    return std::max(position, 1);
}

}  // namespace frameloom
