/*
 * Lays a prepared text layer into a range of frames, working on a copy engine per frame and
 * storing the result back, while the current index of both lists moves in step.
 */
#include "text/text_insertion.h"

#include <algorithm>

namespace frameloom {

int InsertTextIntoFrames(ImagingEngine& base, ImagingEngine& edited, int first, int last,
                         const TextLayer& layer, QPointF position, int restoreIndex)
{
    const int x = int(position.x());
    const int y = int(position.y());
    // With 5 frames, a range of 2 to 9 ends at 4 and returns 3; an empty list gives -1, so the
    // loop never runs.
    const int end = std::min(last, edited.BitmapListCount() - 1);
    int changed = 0;
    for (int i = std::max(first, 0); i <= end; ++i) {
        base.SetBitmapListIndex(i);
        edited.SetBitmapListIndex(i);
        ImagingEngine work;
        work.SetBitmap(edited.BitmapListItem(i));
        PrepareFrameForText(work);
        CompositeText(work, layer, x, y);
        edited.SetBitmap(work.Bitmap());
        ++changed;
    }
    if (base.HasBitmapList())
        base.SetBitmapListIndex(restoreIndex);
    if (edited.HasBitmapList())
        edited.SetBitmapListIndex(restoreIndex);
    return changed;
}

}  // namespace frameloom
