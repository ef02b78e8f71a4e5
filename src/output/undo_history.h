#pragma once

// The undo history: the newest changes made to the pictures of the current
// output sequence (apply effect to all frames, insert text into one frame or a
// range) and the frames taken out of a sequence (delete one frame, clear).
// A change records copies of the frames it will overwrite or remove; Undo
// puts the newest copies back. Other changes of the number of frames
// (generate, load) are not undoable: they call Clear().
//
// At most depth() entries are kept (10 by default); recording one more drops
// the oldest. A depth of 0 disables recording.
//
//   change                          start          count           base  edited  snapshot
//   apply effect to all frames      0              BaseFrames cnt  yes   yes     none
//   text into the current frame     current index  1               no    yes     AppliedEffect
//   text into a range               0              EditedFrames    no    yes     AppliedEffect
//   delete one frame                its index      1               yes   yes     AppliedEffect
//   clear a sequence                0              its count       yes   yes     AppliedEffect

#include "output/output_sequence.h"
#include "output/output_sequences.h"
#include "output/undo_entry.h"

#include <deque>
#include <memory>
#include <optional>

namespace frameloom {

enum UndoDepth : int { kUndoDepth = 10 };

class UndoHistory {
public:
    explicit UndoHistory(int depth = kUndoDepth);

    [[nodiscard]] int depth() const { return depth_; }
    [[nodiscard]] int count() const { return int(entries_.size()); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }

    // Records copies of frames [start, start + count) of the given lists
    // (either may be null: not recorded) and the snapshot (null: zeros).
    // The lists are only read; their current index is not moved. A range that
    // does not lie inside a given list records nothing and returns false.
    bool Record(int start, int count, const ImagingEngine* base, const ImagingEngine* edited,
                const AppliedEffect* snapshot = nullptr);

    // Convenience forms for the three undoable changes.
    bool RecordApplyAll(const OutputSequence& sequence);
    bool RecordTextFrame(const OutputSequence& sequence, int index, const AppliedEffect& applied);
    bool RecordTextRange(const OutputSequence& sequence, const AppliedEffect& applied);
    // Frames [start, start + count) of the sequence of size, about to be
    // removed from it.
    bool RecordRemoval(const OutputSequences& sequences, FrameSize size, int start, int count,
                       const AppliedEffect& applied);

    // Takes back the newest entry: each recorded frame of a given list is
    // replaced by its copy (lists that were not recorded stay as they are),
    // and *snapshot (when given) receives the entry's snapshot. Frames beyond
    // a list's end are skipped. The lists' current index is restored after.
    // Returns false (nothing changes) when the history is empty.
    bool Undo(ImagingEngine* base, ImagingEngine* edited, AppliedEffect* snapshot);
    bool Undo(OutputSequence& sequence, AppliedEffect* snapshot)
    {
        return Undo(&sequence.Base(), &sequence.Edited(), snapshot);
    }

    // Undo on the output document: an entry of removed frames inserts them
    // back into the sequence they came from, at their place, and makes the
    // first of them current there; any other entry is taken back on the
    // current sequence as above.
    bool Undo(OutputSequences& sequences, AppliedEffect* snapshot);
    // The sequence the newest entry's frames were removed from, if it is a
    // removal.
    [[nodiscard]] std::optional<FrameSize> NewestRemovedFrom() const
    {
        return entries_.empty() ? std::nullopt : entries_.front()->removedFrom;
    }

    // Drops every entry.
    void Clear();

    // Newest first; index 0 is the newest entry. For inspection only.
    [[nodiscard]] const UndoEntry& Entry(int index) const { return *entries_[index]; }

private:
    int depth_;
    std::deque<std::unique_ptr<UndoEntry>> entries_;  // front: newest
};

}  // namespace frameloom
