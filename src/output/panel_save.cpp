/*
 * Gathers the edited frames for a save and checks that a pair has both sizes; base frames are not
 * read. CollectSaveLists refills work lists owned by the caller, while PicturesAsSaved runs the
 * palette reduction on copies, leaving the sequence untouched.
 */
#include "output/panel_save.h"

#include "panelfile/engine_pictures.h"
#include "panelfile/palette_unify.h"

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
    // Both calls are needed: WorkListPictureCount counts a leftover lone picture as 1 once the
    // list is gone.
    list.ClearBitmapList();
    list.FreeBitmap();
}

namespace {

void collect(const OutputSequence& sequence, bool currentOnly, ImagingEngine& list)
{
    EmptyWorkList(list);
    if (sequence.IsEmpty())
        return;
    if (currentOnly) {
        list.InsertBitmapListItem(-1, sequence.EditedFrame(sequence.CurrentIndex()));
        return;
    }
    for (int i = 0; i < sequence.Count(); ++i)
        list.InsertBitmapListItem(-1, sequence.EditedFrame(i));
}

}  // namespace

void CollectSaveLists(const OutputSequences& sequences, WorkMode mode, ImagingEngine& large, ImagingEngine& small)
{
    const bool still = mode == WorkMode::Still;
    collect(sequences.Large(), still, large);
    collect(sequences.Small(), still, small);
}

std::vector<QImage> PicturesAsSaved(const OutputSequence& sequence, bool stable)
{
    std::vector<QImage> pictures;
    pictures.reserve(std::size_t(sequence.Count()));
    for (int i = 0; i < sequence.Count(); ++i)
        pictures.push_back(sequence.EditedFrame(i));
    const auto onOnePalette = [&pictures] {
        // One frame with another format or colour table is enough to send all of them, indexed
        // ones included, through the reduction.
        for (const QImage& p : pictures)
            if (p.format() != QImage::Format_Indexed8 || p.colorTable() != pictures.front().colorTable())
                return false;
        return true;
    };
    if (pictures.empty() || onOnePalette())
        return pictures;
    // The writer's own steps: a work list of copies, unified in place.
    ImagingEngine list = MakeWorkList(pictures);
    // The reduction changes only the work list, so pictures still holds the unreduced frames to
    // return on failure.
    if (!UnifyPalette(list, stable))
        return pictures;
    return PicturesOf(list);
}

}  // namespace frameloom
