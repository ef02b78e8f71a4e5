/*
 * Lays a prepared text into a run of frames of the edited list, in one place or along a motion; a
 * still insertion is the moving one with a default TextMotion. All places are worked out once,
 * then each frame is converted and composited in a separate work engine and stored back. In the
 * base list only the index is moved.
 */
#include "text/text_insertion.h"

#include <algorithm>

namespace frameloom {

int InsertTextIntoFrames(ImagingEngine& base, ImagingEngine& edited, int first, int last, const TextLayer& layer,
                         QPointF position, int restoreIndex)
{
    return InsertMovingText(base, edited, first, last, layer, position, TextMotion{}, restoreIndex);
}

int InsertMovingText(ImagingEngine& base, ImagingEngine& edited, int first, int last, const TextLayer& layer,
                     QPointF start, const TextMotion& motion, int restoreIndex)
{
    const int from = std::max(first, 0);
    // An empty list gives end -1, so the loop is skipped.
    const int end = std::min(last, edited.BitmapListCount() - 1);
    int changed = 0;
    if (from <= end) {
        const QPoint at(int(start.x()), int(start.y()));
        const QSize frame = edited.BitmapListItem(from).size();
        const std::vector<QPoint> places = MotionPlaces(motion, at, TextInk(layer), frame, end - from + 1);
        for (int i = from; i <= end; ++i) {
            base.SetBitmapListIndex(i);
            edited.SetBitmapListIndex(i);
            ImagingEngine work;
            work.SetBitmap(edited.BitmapListItem(i));
            PrepareFrameForText(work);
            // places starts at the clipped range: with first -2, places[0] belongs to frame 0.
            const QPoint place = places[std::size_t(i - from)];
            CompositeText(work, layer, place.x(), place.y());
            edited.SetBitmap(work.Bitmap());
            ++changed;
        }
    }
    if (base.HasBitmapList())
        base.SetBitmapListIndex(restoreIndex);
    if (edited.HasBitmapList())
        edited.SetBitmapListIndex(restoreIndex);
    return changed;
}

}  // namespace frameloom
