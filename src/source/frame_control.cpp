/*
 * Keeps the imported files in a list where each item covers a run of global frame indexes
 * beginning at its StartIndex. Inserting or deleting an item shifts the runs behind it by that
 * item's frame count. Selecting an index finds the run that holds it, then LoadBlock reuses or
 * decodes the block around that frame. An item that becomes current gets a forced load, because
 * emptying a cache does not reset the block position recorded beside it.
 */
#include "source/frame_control.h"

#include "source/file_extension.h"
#include "source/picture_loader.h"

#include <algorithm>
#include <climits>

namespace frameloom {

std::unique_ptr<TFrameData> TFrameControl::MakeItem(const QString& fileName, int zoom) const
{
    auto item = std::make_unique<TFrameData>();
    item->FileName = fileName;
    item->Zoom = zoom;
    const QString extension = FileExtension(fileName);
    item->IsPng = extension == QLatin1String(".png");
    item->Frames = (extension == QLatin1String(".jpg") || extension == QLatin1String(".bmp"))
                       ? 1
                       : CountFrames(fileName);
    // Global frame indexes are ints: the list never holds more frames than
    // they can address, whatever the files claim.
    item->Frames = std::min(item->Frames, INT_MAX - totalFrames_);
    return item;
}

void TFrameControl::EmptyCurrentCache()
{
    // Acts on whatever current_ names, so it has to run before current_ moves to another item.
    // CacheBase and BlockFrames keep their values.
    if (TFrameData* item = Current()) {
        item->Cache.ClearBitmapList();
        item->Cache.FreeBitmap();
    }
}

void TFrameControl::ShiftFrom(int position, int delta)
{
    for (size_t i = size_t(position); i < items_.size(); ++i)
        items_[i]->StartIndex += delta;
}

void TFrameControl::InsertBefore(const QString& fileName, int zoom)
{
    std::unique_ptr<TFrameData> item = MakeItem(fileName, zoom);
    const int position = current_ < 0 ? 0 : current_;
    // The new item takes over Current's start: 5 frames put before an item at 10 start at 10, and
    // ShiftFrom then moves that item to 15.
    item->StartIndex = current_ < 0 ? 0 : items_[size_t(current_)]->StartIndex;
    EmptyCurrentCache();
    // The item itself stays where it is on the heap, so this reference remains valid once its
    // owning pointer has moved into the list.
    TFrameData& added = *item;
    items_.insert(items_.begin() + position, std::move(item));
    current_ = position;
    totalFrames_ += added.Frames;
    currentIndex_ = added.StartIndex;
    LoadBlock(added, added.StartIndex, true);
    ShiftFrom(position + 1, added.Frames);
}

void TFrameControl::InsertAfter(const QString& fileName, int zoom)
{
    std::unique_ptr<TFrameData> item = MakeItem(fileName, zoom);
    int position = 0;
    if (current_ >= 0) {
        const TFrameData& cur = *items_[size_t(current_)];
        position = current_ + 1;
        item->StartIndex = cur.StartIndex + cur.Frames;
    }
    EmptyCurrentCache();
    TFrameData& added = *item;
    items_.insert(items_.begin() + position, std::move(item));
    current_ = position;
    totalFrames_ += added.Frames;
    LoadBlock(added, added.StartIndex, true);
    ShiftFrom(position + 1, added.Frames);
    currentIndex_ = added.StartIndex;
    LoadBlock(added, currentIndex_, false);
}

void TFrameControl::DeleteCurrent()
{
    if (totalFrames_ == 0 || current_ < 0)
        return;
    const int removed = items_[size_t(current_)]->Frames;
    const int position = current_;
    items_.erase(items_.begin() + position);
    // After the erase, position already names the item that followed the removed one, so the shift
    // starts there and not one further on.
    ShiftFrom(position, -removed);
    // Of three items, deleting index 1 leaves current_ at 1, the former third; deleting index 2
    // steps back to 1.
    if (items_.empty())
        current_ = -1;
    else
        current_ = position < int(items_.size()) ? position : position - 1;
    if (TFrameData* cur = Current())
        LoadBlock(*cur, cur->StartIndex, true);
    totalFrames_ -= removed;
}

void TFrameControl::Clear()
{
    items_.clear();
    current_ = -1;
    totalFrames_ = 0;
    currentIndex_ = 0;
}

ImagingEngine* TFrameControl::SelectFrame(int g)
{
    if (g >= totalFrames_ || g < 0)
        return Current() ? &Current()->Cache : nullptr;
    for (size_t i = 0; i < items_.size(); ++i) {
        TFrameData& item = *items_[i];
        // An item with 0 frames has an empty run and is passed over here.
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

TFrameData* TFrameControl::ItemAt(int n)
{
    if (items_.empty())
        return nullptr;
    size_t i = 0;
    // With items of 3 and 5 frames, n = 3 stays in the first, while n = 4 becomes 1 in the second.
    // The last item is never stepped past, whatever n is.
    while (i + 1 < items_.size() && items_[i]->Frames < n) {
        n -= items_[i]->Frames;
        ++i;
    }
    return items_[i].get();
}

QString TFrameControl::CurrentFileName() const
{
    return current_ < 0 ? QString() : items_[size_t(current_)]->FileName;
}

int TFrameControl::BlockFramesFor(qint64 frameBytes) const
{
    if (frameBytes <= 0 || frameBytes * kBlockFrames <= cacheBudgetBytes_)
        return kBlockFrames;
    // With a budget of 1 GiB, frames of 24,883,200 bytes (3840 x 2160 at 24 bits) give blocks of
    // 43. A frame larger than the whole budget still gets a block of 1.
    return int(std::max<qint64>(1, cacheBudgetBytes_ / frameBytes));
}

bool TFrameControl::LoadBlock(TFrameData& item, int g, bool force)
{
    const int b = g - item.StartIndex;
    const int held = item.BlockFrames > 0 ? item.BlockFrames : kBlockFrames;
    if (!force && b - item.CacheBase >= 0 && b - item.CacheBase < held) {
        item.Cache.SetBitmapListIndex(b - item.CacheBase);
        return true;
    }
    if (b < 0 || b >= item.Frames)
        return false;
    if (item.BlockFrames <= 0) {
        // The block size follows from the frame size, which only a decoded
        // frame tells: one frame first, so a clip of huge frames never has a
        // full block in memory.
        qint64 frameBytes = 0;
        // A single frame needs no probe: frameBytes stays 0, which gives the full block size, as
        // does a probe that fails.
        if (item.Frames > 1) {
            ImagingEngine probe;
            if (LoadPicture(probe, item.FileName, b + 1, 1) > 0 && probe.HasBitmap())
                frameBytes = probe.Bitmap().sizeInBytes();
        }
        item.BlockFrames = BlockFramesFor(frameBytes);
    }
    const int block = item.BlockFrames;
    // Rounds down to a block boundary: with blocks of 100, frame 210 of the item gives CacheBase
    // 200. The loaders count from 1, so first is 201, and the frame ends up at index 10 of the
    // block.
    item.CacheBase = (b / block) * block;
    const int first = item.CacheBase + 1;
    ++blockDecodes_;

    if (LoadPicture(item.Cache, item.FileName, first, block) == 0) {
        if (item.IsPng) {
            // A ".png" the PNG decoder refused: take the engine's picture as a
            // plain 24-bit copy.
            ImagingEngine temporary;
            const int loaded = temporary.Load(item.FileName, 24, first, block);
            // Emptied before the result is checked, so a failed load leaves no pictures of an
            // earlier block behind.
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
            item.Cache.Load(item.FileName, 24, first, block);
        }
    }
    item.Cache.SetBitmapListIndex(g - item.StartIndex - item.CacheBase);
    return true;
}

}  // namespace frameloom
