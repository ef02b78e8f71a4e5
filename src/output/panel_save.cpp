/*
 * Prepares a save: checks that both sequences have frames and copies the edited frames into the
 * two work lists.
 */
#include "output/panel_save.h"

namespace frameloom {

PairCheck CheckPairComplete(const OutputSequences& sequences)
{
    // Large is tested first, so two empty sequences report LargeMissing.
    if (sequences.Large().IsEmpty())
        return PairCheck::LargeMissing;
    if (sequences.Small().IsEmpty())
        return PairCheck::SmallMissing;
    return PairCheck::Complete;
}

void EmptyWorkList(ImagingEngine& list)
{
    list.ClearBitmapList();
    list.FreeBitmap();
}

namespace {

void collect(const OutputSequence& sequence, bool currentOnly, ImagingEngine& list)
{
    // Emptied before the early return, so pictures of an earlier save cannot remain when the
    // sequence has no frames.
    EmptyWorkList(list);
    if (sequence.IsEmpty())
        return;
    if (currentOnly) {
        // Index -1 appends, which in the loop below preserves frame order.
        list.InsertBitmapListItem(-1, sequence.EditedFrame(sequence.CurrentIndex()));
        return;
    }
    for (int i = 0; i < sequence.Count(); ++i)
        list.InsertBitmapListItem(-1, sequence.EditedFrame(i));
}

}  // namespace

void CollectSaveLists(const OutputSequences& sequences, WorkMode mode, ImagingEngine& large,
                      ImagingEngine& small)
{
    const bool still = mode == WorkMode::Still;
    collect(sequences.Large(), still, large);
    collect(sequences.Small(), still, small);
}

}  // namespace frameloom
