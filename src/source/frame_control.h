#pragma once

// The source list: imported files in order, addressed by one global 0-based
// frame index running over all of them. Only the Current item keeps decoded
// frames, one aligned block of at most kBlockFrames, so long movies are
// browsed without decoding them whole.
//
// The block is kBlockFrames frames unless that many decoded frames would
// exceed kCacheBudgetBytes: clips of very large frames get a smaller block
// (at least one frame), chosen once per item from its first decoded frame.
// CacheBase stays a multiple of the item's block size.

#include "source/frame_data.h"

#include <QString>

#include <memory>
#include <vector>

namespace frameloom {

class TFrameControl {
public:
    enum : int { kBlockFrames = 100 };
    // Most memory one item's decoded block may take (24-bit frames).
    static constexpr qint64 kCacheBudgetBytes = 1024LL * 1024 * 1024;

    // cacheBudgetBytes: the block budget; tests pass a small one.
    explicit TFrameControl(qint64 cacheBudgetBytes = kCacheBudgetBytes)
        : cacheBudgetBytes_(cacheBudgetBytes) {}

    // Frames per block for frames of frameBytes bytes each: kBlockFrames, or
    // fewer (at least 1) so the block stays within the budget.
    int BlockFramesFor(qint64 frameBytes) const;
    TFrameControl(const TFrameControl&) = delete;
    TFrameControl& operator=(const TFrameControl&) = delete;

    // Adds a file in front of (behind) Current and makes it Current, with its
    // first frame selected. Frames come from the extension: ".jpg" and ".bmp"
    // count 1 unopened, everything else CountFrames (0 when unreadable).
    void InsertBefore(const QString& fileName, int zoom);
    void InsertAfter(const QString& fileName, int zoom);
    // Removes Current; the next item (or the previous one at the end)
    // becomes Current with its first frame decoded. CurrentIndex is left for
    // the caller to set by SelectFrame.
    void DeleteCurrent();
    void Clear();

    // Makes global index g the selected frame and returns Current's Cache,
    // whose current picture is that frame. g >= TotalFrames changes nothing.
    // nullptr only while the list is empty.
    ImagingEngine* SelectFrame(int g);
    // The item holding 1-based frame number n (the first for n <= 0, the last
    // past the end); nullptr when empty.
    TFrameData* ItemAt(int n);
    // FileName of Current; empty when the list is empty.
    QString CurrentFileName() const;

    // Makes global index g the current picture of item's Cache, decoding the
    // block around it when force is set or g is outside the held block.
    // False, changing nothing, when g does not lie in item.
    bool LoadBlock(TFrameData& item, int g, bool force);

    int TotalFrames() const { return totalFrames_; }
    int CurrentIndex() const { return currentIndex_; }
    bool IsEmpty() const { return items_.empty(); }
    int ItemCount() const { return int(items_.size()); }
    TFrameData& Item(int i) { return *items_[size_t(i)]; }
    const TFrameData& Item(int i) const { return *items_[size_t(i)]; }
    TFrameData* First() { return items_.empty() ? nullptr : items_.front().get(); }
    TFrameData* Last() { return items_.empty() ? nullptr : items_.back().get(); }
    TFrameData* Current() { return current_ < 0 ? nullptr : items_[size_t(current_)].get(); }

    // Test hook: how many blocks have been decoded since the list was made.
    int BlockDecodes() const { return blockDecodes_; }

private:
    std::unique_ptr<TFrameData> MakeItem(const QString& fileName, int zoom) const;
    void EmptyCurrentCache();
    void ShiftFrom(int position, int delta);

    std::vector<std::unique_ptr<TFrameData>> items_;
    int current_ = -1;
    int totalFrames_ = 0;
    int currentIndex_ = 0;
    int blockDecodes_ = 0;
    qint64 cacheBudgetBytes_ = kCacheBudgetBytes;
};

}  // namespace frameloom
