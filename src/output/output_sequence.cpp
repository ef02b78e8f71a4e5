/*
 * Keeps two picture lists in step by applying each insertion, removal and index move to both
 * engines. The engines act on their current item, so removing or replacing a frame first selects
 * it, and the index is set again afterwards.
 */
#include "output/output_sequence.h"

#include <algorithm>

namespace frameloom {

namespace {
// Lives as long as the program, so the frame getters can return a reference to it for a bad index.
const QImage kNoPicture;
}

void OutputSequence::SetCurrentIndex(int index)
{
    // Clamping needs an upper bound of at least 0, which an empty list cannot give.
    if (IsEmpty())
        return;
    index = std::clamp(index, 0, Count() - 1);
    base_.SetBitmapListIndex(index);
    edited_.SetBitmapListIndex(index);
}

void OutputSequence::InsertFrame(int index, const QImage& base, const QImage& edited)
{
    if (index < 0 || index > Count())
        index = Count();
    // Inserting with an explicit end index keeps both lists in step even if
    // one of them were ever handed -1 semantics differently.
    base_.InsertBitmapListItem(index, base);
    edited_.InsertBitmapListItem(index, edited);
    SetCurrentIndex(index);
}

void OutputSequence::RemoveFrame(int index)
{
    if (index < 0 || index >= Count())
        return;
    // The last frame goes through Clear so that no empty list remains.
    if (Count() == 1) {
        Clear();
        return;
    }
    base_.SetBitmapListIndex(index);
    edited_.SetBitmapListIndex(index);
    base_.FreeBitmap();
    edited_.FreeBitmap();
    // Count() is already one lower here: removing index 2 of three frames selects 1, removing
    // index 0 selects the frame that was at 1.
    SetCurrentIndex(std::min(index, Count() - 1));
}

void OutputSequence::Clear()
{
    base_.ClearBitmapList();
    edited_.ClearBitmapList();
    base_.FreeBitmap();
    edited_.FreeBitmap();
}

const QImage& OutputSequence::BaseFrame(int index) const
{
    return index >= 0 && index < base_.BitmapListCount() ? base_.BitmapListItem(index) : kNoPicture;
}

const QImage& OutputSequence::EditedFrame(int index) const
{
    return index >= 0 && index < Count() ? edited_.BitmapListItem(index) : kNoPicture;
}

namespace {
// SetBitmap writes to the current item, so the index moves to the target and then back.
void replaceItem(ImagingEngine& list, int index, const QImage& picture)
{
    if (index < 0 || index >= list.BitmapListCount())
        return;
    const int keep = list.BitmapListIndex();
    list.SetBitmapListIndex(index);
    list.SetBitmap(picture);
    list.SetBitmapListIndex(keep);
}
}  // namespace

void OutputSequence::SetBaseFrame(int index, const QImage& picture)
{
    replaceItem(base_, index, picture);
}

void OutputSequence::SetEditedFrame(int index, const QImage& picture)
{
    replaceItem(edited_, index, picture);
}

}  // namespace frameloom
