#pragma once

// The source list: imported files in order, addressed by one global 0-based
// frame index running over all of them. Only the Current item keeps decoded
// frames, one aligned block of at most kBlockFrames, so long movies are
// browsed without decoding them whole.
//
// The block is kBlockFrames frames unless that many decoded frames would
// exceed kCacheBudgetBytes: clips of very large frames get a smaller block
// (at least one frame), chosen from the clip's frame size and made smaller
// again by any decoded frame that is larger (frame sizes may change within
// a clip). CacheBase stays a multiple of the item's block size. A new block
// is decoded into the pictures of the one before where their sizes agree.
//
// A clip's frame that could not be decoded is never shown as another: the
// Cache's current picture is empty for it (FrameDecoded), and once a block
// runs into the clip's early end its UsableFrames says where the frames stop.

#include "source/source_item.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace frameloom {

class SourceList {
public:
    enum : int { kBlockFrames = 100 };
    // Most memory one item's decoded block may take (24-bit frames).
    // 768 MiB: 100 frames of 1920 × 1080 (593 MiB) fit, and with the decoder
    // and a block being replaced the program stays within 1 GiB of its idle size.
    static constexpr qint64 kCacheBudgetBytes = 768LL * 1024 * 1024;

    // cacheBudgetBytes: the block budget; tests pass a small one.
    explicit SourceList(qint64 cacheBudgetBytes = kCacheBudgetBytes) : cacheBudgetBytes_(cacheBudgetBytes) {}

    // Frames per block for frames of frameBytes bytes each: kBlockFrames, or
    // fewer (at least 1) so the block stays within the budget.
    [[nodiscard]] int BlockFramesFor(qint64 frameBytes) const;
    SourceList(const SourceList&) = delete;
    SourceList& operator=(const SourceList&) = delete;

    // Adds a file in front of (behind) Current and makes it Current, with its
    // first frame selected. Frames come from the extension: ".jpg" and ".bmp"
    // count 1 unopened, a clip (IsMovieExtension) its reader's frame count,
    // everything else CountFrames (0 when unreadable).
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
    SourceItem* ItemAt(int n);
    // FileName of Current; empty when the list is empty.
    [[nodiscard]] QString CurrentFileName() const;

    // Makes global index g the current picture of item's Cache, decoding the
    // block around it when force is set or g is outside the held block.
    // False, changing nothing, when g does not lie in item.
    bool LoadBlock(SourceItem& item, int g, bool force);

    // Whether inserting and deleting decode the new Current's first block
    // (the default, for the viewer). Programs that only cut frames (the
    // command line) turn it off and reach frames through VisitFrames.
    void SetDecodeOnInsert(bool decode) { decodeOnInsert_ = decode; }

    // The size frame g has as shown, without decoding a clip's frame (the
    // clip's frame size; frames of a few codecs may differ). Empty for g
    // outside the list.
    QSize FrameSize(int g);

    // Hands each global frame of frames (ascending, no repeats) to visit, in
    // order, as an engine object whose current picture is that frame (none
    // when it does not decode or g lies outside the list). Clip frames are
    // decoded each once, only they, by one read per item (a seek to the key
    // frame before a far one); frames the Current item's block holds are
    // taken from it. The block cache is left as it is. The object is valid
    // only during the call.
    using FrameVisitor = std::function<void(int g, const ImagingEngine& frame)>;
    void VisitFrames(const std::vector<int>& frames, const FrameVisitor& visit);

    // Selects global index g (as SelectFrame) and tells whether its picture
    // was decoded: false for a frame of a clip that is damaged or cut off
    // there, and for g outside the list.
    bool FrameDecoded(int g);

    [[nodiscard]] int TotalFrames() const { return totalFrames_; }
    [[nodiscard]] int CurrentIndex() const { return currentIndex_; }
    [[nodiscard]] bool IsEmpty() const { return items_.empty(); }
    [[nodiscard]] int ItemCount() const { return int(items_.size()); }
    SourceItem& Item(int i) { return *items_[size_t(i)]; }
    [[nodiscard]] const SourceItem& Item(int i) const { return *items_[size_t(i)]; }
    SourceItem* First() { return items_.empty() ? nullptr : items_.front().get(); }
    SourceItem* Last() { return items_.empty() ? nullptr : items_.back().get(); }
    SourceItem* Current() { return current_ < 0 ? nullptr : items_[size_t(current_)].get(); }

    // Test hook: how many blocks have been decoded since the list was made.
    [[nodiscard]] int BlockDecodes() const { return blockDecodes_; }

private:
    [[nodiscard]] std::unique_ptr<SourceItem> MakeItem(const QString& fileName, int zoom) const;
    void LoadMovieBlock(SourceItem& item, int b);
    SourceItem* ItemOfIndex(int g);
    void EmptyCurrentCache();
    void ShiftFrom(int position, int delta);

    std::vector<std::unique_ptr<SourceItem>> items_;
    int current_ = -1;
    int totalFrames_ = 0;
    int currentIndex_ = 0;
    int blockDecodes_ = 0;
    qint64 cacheBudgetBytes_ = kCacheBudgetBytes;
    bool decodeOnInsert_ = true;
};

}  // namespace frameloom
