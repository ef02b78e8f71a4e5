/*
 * Keeps the items in order, with each StartIndex the sum of the frame counts before it, and
 * decodes blocks of frames on demand. A global index is turned into an item and an item-local
 * index; SelectFrame then has LoadBlock reuse the held block or decode another, through
 * LoadMovieBlock for an open clip and LoadPicture otherwise. Clip frames arrive through two
 * receivers, one filling a block and one passing frames straight to a visitor. Whatever changes
 * Current must empty the old item's Cache first, and whatever adds or removes an item must shift
 * the StartIndex of those behind it.
 */
#include "source/source_list.h"

#include "source/file_extension.h"
#include "source/movie_frames.h"
#include "source/picture_loader.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace frameloom {

// Runs before the list changes, because the cap on Frames uses the total without the new item.
// With INT_MAX - 10 frames in the list, a file of 50 frames counts only 10.
std::unique_ptr<SourceItem> SourceList::MakeItem(const QString& fileName, int zoom) const
{
    auto item = std::make_unique<SourceItem>();
    item->FileName = fileName;
    item->Zoom = zoom;
    const QString extension = FileExtension(fileName);
    item->IsPng = extension == QLatin1String(".png");
    item->IsMovie = IsMovieExtension(extension);
    if (item->IsMovie) {
        // The clip stays open for the blocks to come: the item becomes
        // Current at once.
        OpenedMovie movie = OpenMovie(fileName);
        if (movie.reader) {
            item->Frames = movie.reader->Format().frameCount;
            item->Movie = std::move(movie.reader);
        }
    }
    // A clip that could not be opened also comes here and is counted by CountFrames.
    if (!item->Movie)
        item->Frames =
            (extension == QLatin1String(".jpg") || extension == QLatin1String(".bmp")) ? 1 : CountFrames(fileName);
    // Global frame indexes are ints: the list never holds more frames than
    // they can address, whatever the files claim.
    item->Frames = std::min(item->Frames, INT_MAX - totalFrames_);
    return item;
}

// Also closes the clip's reader, so LoadBlock has to open it again later. BlockFrames and
// UsableFrames stay, and what was learned about the clip need not be found out twice.
void SourceList::EmptyCurrentCache()
{
    if (SourceItem* item = Current()) {
        item->Cache.ClearBitmapList();
        item->Cache.FreeBitmap();
        item->Movie.reset();
    }
}

void SourceList::ShiftFrom(int position, int delta)
{
    for (size_t i = size_t(position); i < items_.size(); ++i)
        items_[i]->StartIndex += delta;
}

// The new item takes over Current's StartIndex, and Current moves behind it. With items of 5 and
// 10 frames and the second one Current, a file of 3 frames starts at 5 and the old Current moves
// from 5 to 8.
void SourceList::InsertBefore(const QString& fileName, int zoom)
{
    std::unique_ptr<SourceItem> item = MakeItem(fileName, zoom);
    const int position = current_ < 0 ? 0 : current_;
    item->StartIndex = current_ < 0 ? 0 : items_[size_t(current_)]->StartIndex;
    // Has to come before current_ changes, since it empties whatever item current_ names.
    EmptyCurrentCache();
    SourceItem& added = *item;
    items_.insert(items_.begin() + position, std::move(item));
    current_ = position;
    totalFrames_ += added.Frames;
    currentIndex_ = added.StartIndex;
    if (decodeOnInsert_)
        LoadBlock(added, added.StartIndex, true);
    ShiftFrom(position + 1, added.Frames);
}

void SourceList::InsertAfter(const QString& fileName, int zoom)
{
    std::unique_ptr<SourceItem> item = MakeItem(fileName, zoom);
    int position = 0;
    if (current_ >= 0) {
        const SourceItem& cur = *items_[size_t(current_)];
        position = current_ + 1;
        item->StartIndex = cur.StartIndex + cur.Frames;
    }
    EmptyCurrentCache();
    SourceItem& added = *item;
    items_.insert(items_.begin() + position, std::move(item));
    current_ = position;
    totalFrames_ += added.Frames;
    if (decodeOnInsert_)
        LoadBlock(added, added.StartIndex, true);
    ShiftFrom(position + 1, added.Frames);
    currentIndex_ = added.StartIndex;
    // The block is normally held by now, so this only selects its first picture.
    if (decodeOnInsert_)
        LoadBlock(added, currentIndex_, false);
}

void SourceList::DeleteCurrent()
{
    if (totalFrames_ == 0 || current_ < 0)
        return;
    const int removed = items_[size_t(current_)]->Frames;
    const int position = current_;
    items_.erase(items_.begin() + position);
    // After the erase, position names the item that followed the removed one, so the shift starts
    // there and not one further.
    ShiftFrom(position, -removed);
    if (items_.empty())
        current_ = -1;
    else
        current_ = position < int(items_.size()) ? position : position - 1;
    if (SourceItem* cur = Current(); cur && decodeOnInsert_)
        LoadBlock(*cur, cur->StartIndex, true);
    totalFrames_ -= removed;
}

void SourceList::Clear()
{
    // Destroys the items with their caches and open clips. blockDecodes_ goes on counting.
    items_.clear();
    current_ = -1;
    totalFrames_ = 0;
    currentIndex_ = 0;
}

ImagingEngine* SourceList::SelectFrame(int g)
{
    // An index outside the list keeps the selection, yet Current's Cache is still returned.
    // Callers that need to know compare currentIndex_ with g, as FrameDecoded does.
    if (g >= totalFrames_ || g < 0)
        return Current() ? &Current()->Cache : nullptr;
    for (size_t i = 0; i < items_.size(); ++i) {
        SourceItem& item = *items_[i];
        // An item without frames never matches, as its range is empty.
        if (g < item.StartIndex || g >= item.StartIndex + item.Frames)
            continue;
        currentIndex_ = g;
        if (int(i) != current_) {
            EmptyCurrentCache();
            current_ = int(i);
            LoadBlock(item, g, true);
        } else {
            LoadBlock(item, g, false);
        }
        break;
    }
    return Current() ? &Current()->Cache : nullptr;
}

SourceItem* SourceList::ItemAt(int n)
{
    if (items_.empty())
        return nullptr;
    size_t i = 0;
    // With items of 5 and 10 frames, n = 8 passes the first, becomes 3 and stops at the second; n
    // = 5 stays in the first.
    while (i + 1 < items_.size() && items_[i]->Frames < n) {
        n -= items_[i]->Frames;
        ++i;
    }
    return items_[i].get();
}

QString SourceList::CurrentFileName() const
{
    return current_ < 0 ? QString() : items_[size_t(current_)]->FileName;
}

namespace {

// Frames per block for frames of frameBytes bytes each within room bytes:
// kBlockFrames, or fewer (at least 1).
int BlockFramesWithin(qint64 frameBytes, qint64 room)
{
    // A size of 0 means unknown and gets the full block, which also keeps the division below from
    // a zero divisor. In 768 MiB (805306368 bytes), frames of 3840 × 2160 at 24883200 bytes would
    // need about 2.5 billion for 100, so the block gets 32. The result is 1 even when room is zero
    // or negative.
    if (frameBytes <= 0 || frameBytes * SourceList::kBlockFrames <= room)
        return SourceList::kBlockFrames;
    return int(std::max<qint64>(1, room / frameBytes));
}

// The room a clip's block has: the block budget, but no more than the clip's
// budget leaves beside what its reader's decoding holds now.
qint64 BlockRoom(qint64 budget, const MovieReader& reader)
{
    // DecoderBytes is asked anew on each call, so the room follows what the reader holds at that
    // moment.
    return std::min<qint64>(budget, kClipDecodeBudgetBytes - reader.DecoderBytes());
}

}  // namespace

int SourceList::BlockFramesFor(qint64 frameBytes) const
{
    return BlockFramesWithin(frameBytes, cacheBudgetBytes_);
}

namespace {

// Takes one block of a clip: the old block's pictures are written over where
// the sizes agree, and the block's pictures together stay within a budget,
// and within what the clip's budget leaves beside the reader's decoding.
class BlockReceiver final : public FrameReceiver {
public:
    BlockReceiver(std::vector<QImage>& pool, qint64 budget, const MovieReader& reader, int base, int count)
        : pictures(size_t(count)), pool_(pool), budget_(budget), reader_(reader), base_(base)
    {}

    QImage Buffer(int, QSize size) override
    {
        const qint64 bytes = FramePictureBytes(size.width(), size.height());
        // Raised before the budget check, so a refused frame counts too: LoadMovieBlock sizes its
        // next try by it.
        largest = std::max(largest, bytes);
        if (used_ + bytes > BlockRoom(budget_, reader_))
            return {};
        used_ += bytes;
        for (auto it = pool_.begin(); it != pool_.end(); ++it) {
            if (it->size() == size && it->format() == QImage::Format_RGB888) {
                QImage picture = std::move(*it);
                pool_.erase(it);
                return picture;
            }
        }
        return QImage(size, QImage::Format_RGB888);
    }
    bool Take(int index, const QImage& picture) override
    {
        // Indexes are item-local: in a block that starts at 100, frame 137 goes to slot 37.
        pictures[size_t(index - base_)] = picture;
        return true;
    }
    // The slot stays null, so the pictures after it keep their places.
    bool Missing(int) override { return true; }
    [[nodiscard]] std::int64_t HeldBytes() const override { return used_; }

    qint64 largest = 0;
    std::vector<QImage> pictures;  // null: not decoded

private:
    std::vector<QImage>& pool_;
    qint64 budget_;
    const MovieReader& reader_;
    qint64 used_ = 0;
    int base_;
};

}  // namespace

// Expects an open Movie and b within the item, both of which LoadBlock has checked. Selecting the
// picture of b is left to the caller.
void SourceList::LoadMovieBlock(SourceItem& item, int b)
{
    MovieReader& reader = *item.Movie;
    // The block gets what the clip's budget leaves beside the decoding.
    if (item.BlockFrames <= 0) {
        const QSize size = reader.Format().frameSize;
        item.BlockFrames =
            BlockFramesWithin(FramePictureBytes(size.width(), size.height()), BlockRoom(cacheBudgetBytes_, reader));
    }
    // The old block's pictures, to be written over.
    std::vector<QImage> pool;
    for (int i = 0; i < item.Cache.BitmapListCount(); ++i)
        if (!item.Cache.BitmapListItem(i).isNull())
            pool.push_back(item.Cache.BitmapListItem(i));
    // QImage shares its pixels between copies. The Cache has to let go of the pictures here, or
    // writing into those in the pool would make fresh copies of them.
    item.Cache.ClearBitmapList();
    item.Cache.FreeBitmap();

    std::vector<QImage> pictures;
    // Comes to an end because each retry makes the block at least one frame smaller, and a block
    // of 1 is not retried.
    for (;;) {
        const int block = item.BlockFrames;
        // Worked out again on each try, since the start depends on the block size: frame 250 lies
        // in the block from 200 with 100 frames per block, but in the one from 224 with 32.
        item.CacheBase = (b / block) * block;
        const int count = std::min(block, item.Frames - item.CacheBase);
        std::vector<int> frames;
        for (int k = item.CacheBase; k < item.CacheBase + count && k < item.UsableFrames; ++k)
            frames.push_back(k);
        BlockReceiver receiver(pool, cacheBudgetBytes_, reader, item.CacheBase, count);
        const DecodeStatus status = frames.empty() ? DecodeStatus::Ok : reader.Read(frames, receiver);
        if (status == DecodeStatus::TooLarge && block > 1) {
            // A frame larger than the first (the size may change within a
            // clip): smaller blocks, and this one again.
            item.BlockFrames =
                std::min(block - 1, BlockFramesWithin(receiver.largest, BlockRoom(cacheBudgetBytes_, reader)));
            // Pictures already decoded in this try become buffers for the next one.
            for (QImage& p : receiver.pictures)
                if (!p.isNull())
                    pool.push_back(std::move(p));
            continue;
        }
        if (status != DecodeStatus::Ok && reader.Ended()) {
            // The clip ends early: everything after its last decoded frame
            // is known not to decode, without trying again.
            int usable = count;
            // Searches from the back, so a single damaged frame in the middle does not count as
            // the end. If a block from 200 has its last picture in slot 29, usable is 30 and
            // UsableFrames becomes 230.
            while (usable > 0 && receiver.pictures[size_t(usable - 1)].isNull())
                --usable;
            if (usable < count)
                item.UsableFrames = std::min(item.UsableFrames, item.CacheBase + usable);
        }
        pictures = std::move(receiver.pictures);
        break;
    }
    pool.clear();
    // Null pictures go in as well, so that list position i remains frame CacheBase + i.
    for (const QImage& picture : pictures)
        item.Cache.InsertBitmapListItem(-1, picture);
    if (const std::optional<int> period = MovieFramePeriodMs(reader.Format()))
        for (int i = 0; i < item.Cache.BitmapListCount(); ++i)
            item.Cache.SetBitmapDelay(i, *period);
}

// Only looks the item up, leaving the selection and the caches alone, unlike SelectFrame.
SourceItem* SourceList::ItemOfIndex(int g)
{
    for (const std::unique_ptr<SourceItem>& item : items_)
        if (g >= item->StartIndex && g < item->StartIndex + item->Frames)
            return item.get();
    return nullptr;
}

QSize SourceList::FrameSize(int g)
{
    SourceItem* item = ItemOfIndex(g);
    if (!item)
        return {};
    if (item->IsMovie) {
        std::shared_ptr<MovieReader> reader = item->Movie;
        // A reader opened here is not stored in the item, so it goes away when the function
        // returns.
        if (!reader)
            reader = OpenMovie(item->FileName).reader;
        if (reader && reader->Format().frameSize.isValid())
            return reader->Format().frameSize;
    }
    // This way selects g, which makes its item Current and may decode a block.
    const ImagingEngine* cache = SelectFrame(g);
    if (!cache || !cache->HasBitmap())
        return {};
    return QSize(cache->SrcWidth(), cache->SrcHeight());
}

namespace {

// Hands each frame a read takes to a visitor, decoding every frame into the
// same picture once the visitor has let go of it.
class VisitingReceiver final : public FrameReceiver {
public:
    VisitingReceiver(const SourceList::FrameVisitor& visit, int start) : visit_(visit), start_(start) {}
    QImage Buffer(int, QSize size) override
    {
        // Reused only while nobody else shares the pixels: a visitor that kept the picture still
        // holds a reference, and a new one is made instead. The exchange leaves spare_ empty, so
        // it does not count as a second holder of the buffer.
        if (spare_.size() == size && spare_.isDetached())
            return std::exchange(spare_, QImage());
        return QImage(size, QImage::Format_RGB888);
    }
    bool Take(int index, const QImage& picture) override
    {
        {
            ImagingEngine frame;
            frame.SetBitmap(picture);
            visit_(start_ + index, frame);
        }
        spare_ = picture;
        return true;
    }
    bool Missing(int index) override
    {
        // The visitor is called for a missing frame too, with an engine object that has no
        // picture.
        visit_(start_ + index, ImagingEngine());
        return true;
    }

private:
    const SourceList::FrameVisitor& visit_;
    int start_;
    QImage spare_;
};

}  // namespace

void SourceList::VisitFrames(const std::vector<int>& frames, const FrameVisitor& visit)
{
    size_t k = 0;
    while (k < frames.size()) {
        SourceItem* item = ItemOfIndex(frames[k]);
        if (!item) {
            visit(frames[k], ImagingEngine());
            ++k;
            continue;
        }
        // Finds the run of wanted frames that lie in this item, so that one reader serves them
        // all. The run holds at least frames[k], so the outer loop moves on.
        size_t end = k;
        while (end < frames.size() && frames[end] >= item->StartIndex && frames[end] < item->StartIndex + item->Frames)
            ++end;
        std::shared_ptr<MovieReader> reader;
        if (item->IsMovie) {
            reader = item->Movie;
            if (!reader)
                reader = OpenMovie(item->FileName).reader;
        }
        if (!reader) {
            // Stills, and files only the engine's loader reads.
            for (; k < end; ++k) {
                // Goes through SelectFrame, so this item becomes Current.
                const ImagingEngine* cache = SelectFrame(frames[k]);
                visit(frames[k], cache && currentIndex_ == frames[k] ? *cache : ImagingEngine());
            }
            continue;
        }
        const bool current = item == Current();
        // CacheBase may remain from an earlier block, so for an item that is not Current the count
        // of 0 keeps any frame from passing as held.
        const int heldCount = current ? item->Cache.BitmapListCount() : 0;
        VisitingReceiver receiver(visit, item->StartIndex);
        std::vector<int> batch;
        // Reads the collected frames before one is visited by another way, which keeps the visits
        // in order. With a held block of 100 to 199 and frames 98, 99, 100 and 250 wanted, 98 and
        // 99 are read when 100 comes up, 100 is taken from the block, and 250 is read by the last
        // flush.
        const auto flush = [&] {
            if (!batch.empty())
                reader->Read(batch, receiver);
            batch.clear();
        };
        for (; k < end; ++k) {
            const int local = frames[k] - item->StartIndex;
            const int inBlock = local - item->CacheBase;
            if (local >= item->UsableFrames) {
                flush();
                visit(frames[k], ImagingEngine());
            } else if (inBlock >= 0 && inBlock < heldCount) {
                // Already decoded in the block the viewer holds.
                flush();
                ImagingEngine frame;
                frame.SetBitmap(item->Cache.BitmapListItem(inBlock));
                visit(frames[k], frame);
            } else {
                batch.push_back(local);
            }
        }
        flush();
    }
}

bool SourceList::FrameDecoded(int g)
{
    const ImagingEngine* cache = SelectFrame(g);
    // A frame that did not decode is selected all the same, so the index alone does not tell: the
    // picture has to be there too.
    return cache && currentIndex_ == g && cache->HasBitmap();
}

bool SourceList::LoadBlock(SourceItem& item, int g, bool force)
{
    const int b = g - item.StartIndex;
    const int held = item.BlockFrames > 0 ? item.BlockFrames : kBlockFrames;
    // (A list inserted without decoding holds nothing yet.)
    const bool loaded = item.Cache.HasBitmapList() || item.Cache.HasBitmap();
    // With CacheBase 100 and 100 frames held, b = 137 only selects list position 37.
    if (!force && loaded && b - item.CacheBase >= 0 && b - item.CacheBase < held) {
        item.Cache.SetBitmapListIndex(b - item.CacheBase);
        return true;
    }
    // An item without frames ends here, also when it has just been inserted.
    if (b < 0 || b >= item.Frames)
        return false;
    ++blockDecodes_;
    if (item.IsMovie && !item.Movie) {
        OpenedMovie movie = OpenMovie(item.FileName);
        item.Movie = std::move(movie.reader);
    }
    // If the clip could not be opened again, Movie is null and the file goes the way of the other
    // formats below.
    if (item.Movie) {
        LoadMovieBlock(item, b);
        item.Cache.SetBitmapListIndex(b - item.CacheBase);
        return true;
    }
    if (item.BlockFrames <= 0) {
        // The block size follows from the frame size, which only a decoded
        // frame tells: one frame first, so a file of huge frames never has a
        // full block in memory.
        qint64 frameBytes = 0;
        // A file of one frame needs no probe: its size stays 0 and it gets the full block size.
        // LoadPicture counts frames from 1, hence b + 1.
        if (item.Frames > 1) {
            ImagingEngine probe;
            if (LoadPicture(probe, item.FileName, b + 1, 1) > 0 && probe.HasBitmap())
                frameBytes = probe.Bitmap().sizeInBytes();
        }
        item.BlockFrames = BlockFramesFor(frameBytes);
    }
    const int block = item.BlockFrames;
    item.CacheBase = (b / block) * block;
    const int first = item.CacheBase + 1;

    if (LoadPicture(item.Cache, item.FileName, first, block) == 0) {
        if (item.IsPng) {
            // A ".png" the PNG decoder refused: take the engine's picture as a
            // plain 24-bit copy.
            ImagingEngine temporary;
            const int loaded = temporary.Load(item.FileName, 24, first, block);
            // Emptied whether or not the engine could load the file, so that a failure leaves an
            // empty block.
            item.Cache.ClearBitmapList();
            item.Cache.FreeBitmap();
            if (loaded == kEngineOk) {
                if (temporary.HasBitmapList()) {
                    for (int i = 0; i < temporary.BitmapListCount(); ++i)
                        item.Cache.InsertBitmapListItem(
                            -1, temporary.BitmapListItem(i).convertToFormat(QImage::Format_RGB888));
                } else if (temporary.HasBitmap()) {
                    item.Cache.SetBitmap(temporary.Bitmap().convertToFormat(QImage::Format_RGB888));
                }
            }
        } else {
            // A still that no longer loads leaves the block empty, which
            // FrameDecoded reports as a frame that does not decode.
            static_cast<void>(item.Cache.Load(item.FileName, 24, first, block));
        }
    }
    item.Cache.SetBitmapListIndex(g - item.StartIndex - item.CacheBase);
    // True says that g lies in the item, not that its picture was decoded.
    return true;
}

}  // namespace frameloom
