/*
 * Copies frames into UndoEntry objects before a change overwrites or removes them, and later puts
 * those copies back. The Record forms all end in Record, which checks the range, fills an entry
 * and places it at the front of entries_; RecordRemoval then tags that front entry with its
 * sequence. Undo consumes the front entry, and the tag decides whether its frames are inserted
 * again or written over the present ones. Recording has to come before the change, because the
 * copies are taken from the lists as they stand.
 */
#include "output/undo_history.h"

#include <algorithm>

namespace frameloom {

namespace {

bool rangeInside(const ImagingEngine* list, int start, int count)
{
    return !list || (start >= 0 && count >= 0 && start + count <= list->BitmapListCount());
}

ImagingEngine copyRange(const ImagingEngine& list, int start, int count)
{
    ImagingEngine copy;
    // Index -1 appends, so item i of the copy is frame start + i; restoreRange relies on that
    // order.
    for (int i = 0; i < count; ++i)
        copy.InsertBitmapListItem(-1, list.BitmapListItem(start + i));
    return copy;
}

void restoreRange(ImagingEngine& list, const ImagingEngine& copy, int start)
{
    // SetBitmap writes to the item at the current index, so the loop has to move that index and
    // put it back afterwards.
    const int keep = list.BitmapListIndex();
    // The list may have shrunk since the recording: with 5 copies, start 3 and 6 frames left, n is
    // 3. A start past the end makes n negative and the loop does nothing.
    const int n = std::min(copy.BitmapListCount(), list.BitmapListCount() - start);
    for (int i = 0; i < n; ++i) {
        list.SetBitmapListIndex(start + i);
        list.SetBitmap(copy.BitmapListItem(i));
    }
    list.SetBitmapListIndex(keep);
}

}  // namespace

UndoHistory::UndoHistory(int depth) : depth_(std::max(depth, 0)) {}

bool UndoHistory::Record(int start, int count, const ImagingEngine* base, const ImagingEngine* edited,
                         const AppliedEffect* snapshot)
{
    if (depth_ == 0)
        return false;
    if (count <= 0 || !rangeInside(base, start, count) || !rangeInside(edited, start, count))
        return false;

    auto entry = std::make_unique<UndoEntry>();
    entry->start = start;
    entry->count = count;
    if (base)
        entry->base = copyRange(*base, start, count);
    if (edited)
        entry->edited = copyRange(*edited, start, count);
    if (snapshot)
        entry->applied = *snapshot;

    entries_.push_front(std::move(entry));
    while (int(entries_.size()) > depth_)
        entries_.pop_back();
    return true;
}

bool UndoHistory::RecordApplyAll(const OutputSequence& sequence)
{
    return Record(0, sequence.Count(), &sequence.Base(), &sequence.Edited(), nullptr);
}

bool UndoHistory::RecordTextFrame(const OutputSequence& sequence, int index, const AppliedEffect& applied)
{
    return Record(index, 1, nullptr, &sequence.Edited(), &applied);
}

bool UndoHistory::RecordTextRange(const OutputSequence& sequence, const AppliedEffect& applied)
{
    return Record(0, sequence.Count(), nullptr, &sequence.Edited(), &applied);
}

bool UndoHistory::RecordRemoval(const OutputSequences& sequences, FrameSize size, int start, int count,
                                const AppliedEffect& applied)
{
    const OutputSequence& sequence = sequences.Sequence(size);
    if (!Record(start, count, &sequence.Base(), &sequence.Edited(), &applied))
        return false;
    // Undo dereferences both base and edited of a tagged entry, which holds because both lists
    // were passed to Record above.
    entries_.front()->removedFrom = size;
    return true;
}

bool UndoHistory::Undo(OutputSequences& sequences, AppliedEffect* snapshot)
{
    if (entries_.empty())
        return false;
    if (!entries_.front()->removedFrom)
        return Undo(sequences.Current(), snapshot);

    std::unique_ptr<UndoEntry> entry = std::move(entries_.front());
    entries_.pop_front();
    if (snapshot)
        *snapshot = entry->applied;
    OutputSequence& sequence = sequences.Sequence(*entry->removedFrom);
    // If the sequence has become shorter, the frames go to its end: start 5 with 3 frames left
    // gives 3.
    const int at = std::clamp(entry->start, 0, sequence.Count());
    for (int i = 0; i < entry->count; ++i)
        sequence.InsertFrame(at + i, entry->base->BitmapListItem(i), entry->edited->BitmapListItem(i));
    sequence.SetCurrentIndex(at);
    return true;
}

bool UndoHistory::Undo(ImagingEngine* base, ImagingEngine* edited, AppliedEffect* snapshot)
{
    if (entries_.empty())
        return false;
    std::unique_ptr<UndoEntry> entry = std::move(entries_.front());
    entries_.pop_front();

    if (snapshot)
        *snapshot = entry->applied;
    if (base && entry->base)
        restoreRange(*base, *entry->base, entry->start);
    if (edited && entry->edited)
        restoreRange(*edited, *entry->edited, entry->start);
    return true;
}

void UndoHistory::Clear()
{
    entries_.clear();
}

}  // namespace frameloom
