/*
 * Keeps the selected size, the slider position and the slider range in step with the two frame
 * lists. Frames can be inserted directly through a sequence, so the stored range is stale until
 * UpdateFrameRange runs, and SetCurrentFrame clamps to that stored range, not to the live count.
 * ShowFrame then carries the slider position into the lists' own index.
 */
#include "output/output_sequences.h"

#include "output/undo_history.h"

#include <algorithm>

namespace frameloom {

OutputSequences::OutputSequences(int frameWidth, int frameHeight) : frameWidth_(frameWidth), frameHeight_(frameHeight)
{}

int OutputSequences::FrameCount(WorkMode mode) const
{
    if (mode == WorkMode::Link || Current().IsEmpty())
        return 1;
    return Current().Count();
}

bool OutputSequences::SetCurrentFrame(int frame)
{
    // The bounds stay ordered because FrameCount returns at least 1, even for an empty sequence,
    // so sliderMax_ cannot drop below 1.
    frame = std::clamp(frame, 1, sliderMax_);
    if (frame == currentFrame_)
        return false;
    currentFrame_ = frame;
    return true;
}

bool OutputSequences::UpdateFrameRange(WorkMode mode)
{
    sliderMax_ = FrameCount(mode);
    if (currentFrame_ > sliderMax_) {
        currentFrame_ = sliderMax_;
        return true;
    }
    return false;
}

const QImage& OutputSequences::ShowFrame(FrameSize size)
{
    OutputSequence& sequence = Sequence(size);
    sequence.SetCurrentIndex(currentFrame_ - 1);
    // The index is read back because SetCurrentIndex clamps it: frame 5 on a sequence of three
    // asks for index 4 and shows index 2.
    return sequence.EditedFrame(sequence.CurrentIndex());
}

bool OutputSequences::SelectSize(FrameSize size, WorkMode mode)
{
    if (mode != WorkMode::Link && AnyFrames())
        return false;
    currentSize_ = size;
    frameWidth_ = FrameWidthOf(size);
    return true;
}

void OutputSequences::DeleteFrame(FrameSize size, WorkMode mode, UndoHistory* undo, const AppliedEffect& applied)
{
    OutputSequence& sequence = Sequence(size);
    // The current sequence's shown frame is CurrentFrame even if a caller
    // moved the lists since; the other size (link mode) uses its own index.
    const int index = size == currentSize_ ? currentFrame_ - 1 : sequence.CurrentIndex();
    // Recorded before the removal, while the frame is still in the sequence for the history to
    // take.
    if (undo && index >= 0 && index < sequence.Count())
        undo->RecordRemoval(*this, size, index, 1, applied);
    sequence.RemoveFrame(index);
    UpdateFrameRange(mode);
}

void OutputSequences::ClearSequence(FrameSize size, WorkMode mode, UndoHistory* undo, const AppliedEffect& applied)
{
    if (undo && !Sequence(size).IsEmpty())
        undo->RecordRemoval(*this, size, 0, Sequence(size).Count(), applied);
    Sequence(size).Clear();
    UpdateFrameRange(mode);
}

int FrameTickStep(int maximum)
{
    const int step = (maximum - 1) / 10;
    // Integer division: a maximum of 35 gives 34 / 10 = 3, while 5 gives 0 and is raised to 1.
    return step <= 0 ? 1 : step;
}

QSize StartRectSize(FrameSize size, std::optional<QSize> picture)
{
    if (size == FrameSize::Large) {
        int w = FrameGeometry::kLargeWidth;
        int h = FrameGeometry::kHeight;
        if (picture) {
            if (picture->width() < FrameGeometry::kLargeWidth) {
                w = picture->width();
                h = w / 4;
            }
            // Compared with the height already reduced for the width, so the second cut can only
            // shrink the rectangle: a 200 × 40 picture first gives 200 × 50, then 160 × 40.
            if (picture->height() < h) {
                h = picture->height();
                w = 4 * h;
            }
        }
        return {w, h};
    }
    int side = FrameGeometry::kSmallWidth;
    if (picture) {
        if (picture->width() < side)
            side = picture->width();
        if (picture->height() < side)
            side = picture->height();
    }
    return {side, side};
}

}  // namespace frameloom
