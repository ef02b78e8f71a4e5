#pragma once

// The output document of the main window: LargeSequence (256 × 64 frames) and
// SmallSequence (64 × 64 frames), which of them is current (the LARGE/SMALL
// toggle), and the current frame. Widget-free: the window's displays, frame
// slider and number field mirror what this object holds.
//
// CurrentFrame is the 1-based position of the output frame slider. It always
// lies in 1..SliderMaximum(); SliderMaximum() is the range UpdateFrameRange()
// last set (1 at start), exactly like a slider whose range is set explicitly.
// The current index of both lists of the current sequence is CurrentFrame - 1
// after ShowFrame().
//
// Changes of the number of frames (insert, delete, clear) must be followed by
// UpdateFrameRange(); DeleteFrame and ClearSequence do it themselves.

#include "output/frame_size.h"
#include "output/output_sequence.h"
#include "output/undo_entry.h"
#include "output/work_mode.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace frameloom {

class UndoHistory;

class OutputSequences {
public:
    // frameWidth/frameHeight: the settings values Panel/Width and Panel/Height;
    // FrameWidth() reports frameWidth until the first SelectSize.
    explicit OutputSequences(int frameWidth = FrameGeometry::kLargeWidth, int frameHeight = FrameGeometry::kHeight);

    OutputSequence& Large() { return large_; }
    OutputSequence& Small() { return small_; }
    [[nodiscard]] const OutputSequence& Large() const { return large_; }
    [[nodiscard]] const OutputSequence& Small() const { return small_; }
    OutputSequence& Sequence(FrameSize size) { return size == FrameSize::Large ? large_ : small_; }
    [[nodiscard]] const OutputSequence& Sequence(FrameSize size) const
    {
        return size == FrameSize::Large ? large_ : small_;
    }

    // CurrentSequence: LARGE at start; changed only by SelectSize.
    [[nodiscard]] FrameSize CurrentSize() const { return currentSize_; }
    OutputSequence& Current() { return Sequence(currentSize_); }
    [[nodiscard]] const OutputSequence& Current() const { return Sequence(currentSize_); }

    // Frames in both sequences together (L + M).
    [[nodiscard]] int TotalFrames() const { return large_.Count() + small_.Count(); }
    [[nodiscard]] bool AnyFrames() const { return TotalFrames() > 0; }

    // FrameCount: the current sequence's count; 1 when it is empty and always
    // 1 in link mode.
    [[nodiscard]] int FrameCount(WorkMode mode) const;

    [[nodiscard]] int FrameWidth() const { return frameWidth_; }
    [[nodiscard]] int FrameHeight() const { return frameHeight_; }

    // ---- current frame (the slider) -------------------------------------
    [[nodiscard]] int CurrentFrame() const { return currentFrame_; }
    [[nodiscard]] int SliderMaximum() const { return sliderMax_; }
    // Clamps into 1..SliderMaximum(). Returns true when the value changed
    // (the window then runs ShowFrame, as a slider's change event would).
    bool SetCurrentFrame(int frame);

    // Recomputes the slider range from FrameCount(mode); if CurrentFrame lay
    // beyond it, it becomes the new maximum and true is returned (the caller
    // shows the frame). Tick spacing for the slider: see FrameTickStep.
    bool UpdateFrameRange(WorkMode mode);

    // The display-independent part of ShowFrame: moves both lists of `size`
    // to CurrentFrame - 1 and returns the edited picture to show there (a null
    // image when the sequence is empty).
    const QImage& ShowFrame(FrameSize size);
    const QImage& ShowFrame() { return ShowFrame(currentSize_); }

    // ---- size toggle ----------------------------------------------------
    // False (nothing changes) outside link mode while either sequence holds a
    // frame. Otherwise the chosen size becomes current and FrameWidth follows
    // it; frames and CurrentFrame are not touched.
    bool SelectSize(FrameSize size, WorkMode mode);

    // ---- frame-count changes ---------------------------------------------
    // Removes the current frame of `size` (frame CurrentFrame of the current
    // sequence; the lists' current index of the other) from both lists and
    // runs UpdateFrameRange. The caller shows the frame of `size` afterwards.
    // With a history, the removed frame is recorded there first, with the
    // applied-effect record `applied`, so that Undo puts it back. Nothing
    // happens to an empty sequence.
    void DeleteFrame(FrameSize size, WorkMode mode, UndoHistory* undo, const AppliedEffect& applied = {});
    // Drops both lists of `size` and runs UpdateFrameRange; with a history,
    // records every frame first, as DeleteFrame does.
    void ClearSequence(FrameSize size, WorkMode mode, UndoHistory* undo, const AppliedEffect& applied = {});

private:
    OutputSequence large_;
    OutputSequence small_;
    FrameSize currentSize_ = FrameSize::Large;
    int currentFrame_ = 1;
    int sliderMax_ = 1;
    int frameWidth_;
    int frameHeight_;
};

// Distance between the slider's tick marks for a range 1..maximum:
// (maximum - 1) / 10, at least 1.
int FrameTickStep(int maximum);

// The start crop rectangle's size after a size selection: the largest
// rectangle of the target shape (4:1 for LARGE, square for SMALL) that fits the
// source picture, at most the frame size. picture: the source viewer's picture
// size, or none when the viewer holds no picture.
QSize StartRectSize(FrameSize size, std::optional<QSize> picture);

}  // namespace frameloom
