#pragma once

// One output sequence: two parallel picture lists of the same length.
//
//   base   (BaseFrames)   frames as generated or loaded, 24 bits; the input of
//                         every effect, never changed by effects or text.
//   edited (EditedFrames) what is shown, played and saved; effects replace its
//                         frames, text draws into them.
//
// Invariant kept by every member: both lists hold the same number of frames,
// insertions and removals happen at the same index in both, and both have the
// same current index. A sequence with no frames has no lists at all (the two
// engines' HasBitmapList() are false), so "exists" and "holds a frame" agree.
//
// Callers that change pictures in place (effects, text) may write through
// Base()/Edited() but must not insert or remove items there: use InsertFrame,
// RemoveFrame and Clear so the invariant holds.

#include "engine/imaging_engine.h"

#include <QImage>

namespace frameloom {

class OutputSequence {
public:
    [[nodiscard]] int Count() const { return edited_.BitmapListCount(); }
    [[nodiscard]] bool IsEmpty() const { return Count() == 0; }

    // Current index of both lists (0-based); 0 when empty.
    [[nodiscard]] int CurrentIndex() const { return edited_.BitmapListIndex(); }
    // Moves both lists to index (clamped into the list). No-op when empty.
    void SetCurrentIndex(int index);

    // Inserts copies of the pictures before index (clamped to 0..Count();
    // -1 appends) in both lists; the new frame becomes current in both.
    void InsertFrame(int index, const QImage& base, const QImage& edited);
    // Same picture into both lists (how the generator and loader deliver).
    void InsertFrame(int index, const QImage& picture) { InsertFrame(index, picture, picture); }

    // Removes frame index from both lists; out-of-range indexes do nothing.
    // Removing the last frame drops both lists. The frame after the removed
    // one (or the new last frame) becomes current.
    void RemoveFrame(int index);
    // Drops both lists.
    void Clear();

    // Frames by index; a null QImage when out of range.
    [[nodiscard]] const QImage& BaseFrame(int index) const;
    [[nodiscard]] const QImage& EditedFrame(int index) const;
    // Replaces frame index of one list (keeps the current index).
    void SetBaseFrame(int index, const QImage& picture);
    void SetEditedFrame(int index, const QImage& picture);

    // The engine objects holding the lists. Change pictures in place only;
    // see the class comment.
    ImagingEngine& Base() { return base_; }
    ImagingEngine& Edited() { return edited_; }
    [[nodiscard]] const ImagingEngine& Base() const { return base_; }
    [[nodiscard]] const ImagingEngine& Edited() const { return edited_; }

private:
    ImagingEngine base_;
    ImagingEngine edited_;
};

}  // namespace frameloom
