// Object and list semantics of ImagingEngine, creation, Fill and Pixel.

#include "engine/imaging_engine.h"

#include "engine/picture_format.h"

#include <algorithm>

namespace frameloom {

namespace {
// Bitmap() and BitmapListItem() return references, so their "no picture" result needs an object
// that outlives the call.
const QImage& NullPicture()
{
    static const QImage none;
    return none;
}
}  // namespace

// The sides are tested before the product, which is then at most 16384 × 16384 = 268435456 and
// cannot overflow.
bool IsAcceptablePictureSize(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
           && width * height <= kMaxPicturePixels;
}

// ---- current picture ------------------------------------------------------

const QImage& ImagingEngine::Bitmap() const
{
    if (!hasList_)
        return picture_;
    // Fails for an empty list, whose index is 0. Reading then gives a null picture and, unlike
    // current(), adds no item.
    if (listIndex_ >= 0 && listIndex_ < int(list_.size()))
        return list_[size_t(listIndex_)];
    return NullPicture();
}

// Writable counterpart of Bitmap(). With a non-empty list it indexes unchecked, relying on the
// methods that change the list or the index to keep listIndex_ in range. Callers that must not
// create an item test HasBitmap() first.
QImage& ImagingEngine::current()
{
    if (!hasList_)
        return picture_;
    if (list_.empty()) {
        // Writing into an empty list makes its first item.
        list_.emplace_back();
        // list_ and delays_ run in parallel, so each insertion or removal has to be made in both.
        delays_.push_back(0);
        listIndex_ = 0;
    }
    return list_[size_t(listIndex_)];
}

void ImagingEngine::SetBitmap(const QImage& picture)
{
    if (picture.isNull()) {
        FreeBitmap();
        return;
    }
    QImage converted = ToEngineFormat(picture);
    if (converted.isNull())
        return;  // conversion ran out of memory: keep what we had
    current() = converted;
    setSourceSize(converted);
}

// Removing the last item leaves the list in existence but empty; hasList_ stays true, so a later
// SetBitmap() adds to the list instead of filling picture_.
void ImagingEngine::FreeBitmap()
{
    if (!hasList_) {
        picture_ = QImage();
        srcWidth_ = srcHeight_ = 0;
        return;
    }
    if (list_.empty())
        return;
    list_.erase(list_.begin() + listIndex_);
    delays_.erase(delays_.begin() + listIndex_);
    // The index stays put, which selects the item that followed, unless the end was removed: index
    // 2 of 3 becomes 1. The inner max keeps the upper bound from being -1 on an empty list, since
    // std::clamp needs ordered bounds.
    listIndex_ = std::clamp(listIndex_, 0, std::max(0, int(list_.size()) - 1));
}

int ImagingEngine::BitmapBits() const
{
    const QImage& p = Bitmap();
    if (p.isNull())
        return 0;
    return p.format() == QImage::Format_Indexed8 ? 8 : 24;
}

int ImagingEngine::SrcWidth() const
{
    // srcWidth_ serves only a picture held outside a list; in a list the size is read from the
    // item itself, so it follows any change made to that item.
    return hasList_ ? Bitmap().width() : srcWidth_;
}

int ImagingEngine::SrcHeight() const
{
    return hasList_ ? Bitmap().height() : srcHeight_;
}

void ImagingEngine::setSourceSize(const QImage& picture)
{
    srcWidth_ = picture.width();
    srcHeight_ = picture.height();
}

// The pointer leads into picture_ or an element of list_, so inserting or removing items can leave
// it dangling. If the conversion fails, the 8-bit picture is kept.
QImage* ImagingEngine::BitmapForDrawing()
{
    if (!HasBitmap())
        return nullptr;
    QImage& p = current();
    if (p.format() != QImage::Format_RGB888) {
        QImage converted = To24Bits(p);
        if (converted.isNull())
            return nullptr;
        p = converted;
    }
    return &p;
}

// ---- picture list ---------------------------------------------------------

void ImagingEngine::ClearBitmapList()
{
    list_.clear();
    delays_.clear();
    hasList_ = false;
    listIndex_ = 0;
    picture_ = QImage();
}

void ImagingEngine::SetBitmapList(const ImagingEngine& other)
{
    if (&other == this)
        return;
    // Copying from an object without a list drops this object's list and also any single picture
    // it holds.
    if (!other.hasList_) {
        ClearBitmapList();
        return;
    }
    list_ = other.list_;
    delays_ = other.delays_;
    listIndex_ = other.listIndex_;
    hasList_ = true;
    picture_ = QImage();
}

void ImagingEngine::SetBitmapListIndex(int index)
{
    if (!hasList_)
        return;
    listIndex_ = std::clamp(index, 0, std::max(0, int(list_.size()) - 1));
}

void ImagingEngine::InsertBitmapListItem(int index, const QImage& picture)
{
    // Converted before picture_ is reset below, because the argument may be a reference to
    // picture_ itself, as Bitmap() returns it.
    QImage converted = ToEngineFormat(picture);
    if (!hasList_) {
        hasList_ = true;
        picture_ = QImage();
        list_.clear();
        delays_.clear();
    }
    if (index < 0 || index > int(list_.size()))
        index = int(list_.size());
    list_.insert(list_.begin() + index, converted);
    delays_.insert(delays_.begin() + index, 0);
    listIndex_ = index;
}

const QImage& ImagingEngine::BitmapListItem(int index) const
{
    if (!hasList_ || index < 0 || index >= int(list_.size()))
        return NullPicture();
    return list_[size_t(index)];
}

int ImagingEngine::BitmapDelay(int index) const
{
    if (!hasList_ || index < 0 || index >= int(delays_.size()))
        return 0;
    return delays_[size_t(index)];
}

void ImagingEngine::SetBitmapDelay(int index, int milliseconds)
{
    if (!hasList_ || index < 0 || index >= int(delays_.size()))
        return;
    // Negative delays are stored as 0, the value that stands for unknown.
    delays_[size_t(index)] = std::max(0, milliseconds);
}

// ---- creation, Fill, Pixel ------------------------------------------------

int ImagingEngine::CreateBitmap(int width, int height, int bits)
{
    if (bits != 8 && bits != 24)
        return kEngineBadArgument;
    if (width <= 0 || height <= 0)
        return kEngineBadArgument;
    if (!IsAcceptablePictureSize(width, height))
        return kEngineTooLarge;
    QImage p(width, height, bits == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (p.isNull())
        return kEngineOutOfMemory;
    if (bits == 8) {
        QList<QRgb> ramp(256);
        for (int i = 0; i < 256; ++i)
            ramp[i] = qRgb(i, i, i);
        p.setColorTable(ramp);
    }
    // Zero is black in both formats, because entry 0 of the grey ramp is black.
    p.fill(0);
    // Assigned only after the new picture is complete, so no failure above disturbs the old one.
    // With a list this replaces the current item.
    current() = p;
    setSourceSize(p);
    return kEngineOk;
}

// Index of colour in an 8-bit picture's table, or -1.
static int FindTableEntry(const QImage& picture, QRgb colour)
{
    const QList<QRgb> table = picture.colorTable();
    // The top byte (alpha) is ignored in the comparison, and the lowest index wins when the table
    // holds a colour twice.
    for (int i = 0; i < int(table.size()); ++i)
        if ((table[i] & 0xFFFFFFu) == (colour & 0xFFFFFFu))
            return i;
    return -1;
}

int ImagingEngine::Fill(QRgb colour)
{
    if (!HasBitmap())
        return kEngineNoPicture;
    QImage& p = current();
    if (p.format() == QImage::Format_Indexed8) {
        // A colour of the palette keeps the picture 8-bit; any other needs 24.
        const int index = FindTableEntry(p, colour);
        if (index >= 0) {
            p.fill(uint(index));
            return kEngineOk;
        }
        p = To24Bits(p);
        if (p.isNull())
            return kEngineOutOfMemory;
    }
    const uchar rgb[3] = {uchar(qRed(colour)), uchar(qGreen(colour)), uchar(qBlue(colour))};
    for (int y = 0; y < p.height(); ++y) {
        uchar* line = p.scanLine(y);
        for (int x = 0; x < p.width(); ++x) {
            line[3 * x] = rgb[0];
            line[3 * x + 1] = rgb[1];
            line[3 * x + 2] = rgb[2];
        }
    }
    return kEngineOk;
}

QRgb ImagingEngine::Pixel(int x, int y) const
{
    const QImage& p = Bitmap();
    if (p.isNull() || x < 0 || y < 0 || x >= p.width() || y >= p.height())
        return 0;
    if (p.format() == QImage::Format_Indexed8) {
        const int index = p.constScanLine(y)[x];
        // An index past the end of the colour table reads as opaque black, which differs from the
        // 0 returned outside the picture.
        return index < p.colorCount() ? OpaqueRgb(p.color(index)) : 0xFF000000u;
    }
    const uchar* px = p.constScanLine(y) + 3 * x;
    return qRgb(px[0], px[1], px[2]);
}

// A colour missing from the palette converts the whole picture to 24 bits, not just one pixel, and
// later calls then write the channels directly. If that conversion fails, nothing is changed.
void ImagingEngine::SetPixel(int x, int y, QRgb colour)
{
    if (!HasBitmap())
        return;
    QImage& p = current();
    if (x < 0 || y < 0 || x >= p.width() || y >= p.height())
        return;
    if (p.format() == QImage::Format_Indexed8) {
        const int index = FindTableEntry(p, colour);
        if (index >= 0) {
            p.scanLine(y)[x] = uchar(index);
            return;
        }
        QImage converted = To24Bits(p);
        if (converted.isNull())
            return;
        p = converted;
    }
    uchar* px = p.scanLine(y) + 3 * x;
    px[0] = uchar(qRed(colour));
    px[1] = uchar(qGreen(colour));
    px[2] = uchar(qBlue(colour));
}

void ImagingEngine::SetProgressHandler(std::function<void(int percent)> handler)
{
    progress_ = std::move(handler);
}

}  // namespace frameloom
