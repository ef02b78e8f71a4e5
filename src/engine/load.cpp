// Load and GetFileInfo: the engine's own loader, on Qt's image readers.

#include "engine/imaging_engine.h"

#include "engine/picture_format.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <functional>
#include <memory>

namespace frameloom {

namespace {

// Reading one page may hold at most the largest accepted picture at 24 bits
// in all: Qt's picture in its own format and the 24-bit copy together, so a
// small file cannot make the program take gigabytes.
constexpr qint64 kPageDecodeBudgetBytes = kMaxPicturePixels * 3;
constexpr int kReaderAllocationLimitMb = int(kPageDecodeBudgetBytes / (1024 * 1024));

// What reading a page of size and Qt's format holds at once: Qt's picture,
// and beside it the 24-bit copy, except for opaque 32-bit pictures, which
// are converted in place. A format Qt does not tell in advance counts as
// 32 bits with a copy.
qint64 PageDecodeBytes(QSize size, QImage::Format format)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (format == QImage::Format_RGB888)
        return pixels * 3;
    if (format == QImage::Format_Invalid)
        return pixels * (4 + 3);
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    const qint64 own = pixels * std::max<int>(int(pixel.bitsPerPixel()), 8) / 8;
    if (pixel.alphaUsage() == QPixelFormat::UsesAlpha)
        return own + pixels * (4 + 3);  // composed over black at 32 bits, then copied
    if (pixel.bitsPerPixel() == 32)
        return own;
    return own + pixels * 3;
}

enum LoadBits : int {
    kLoadNativeBits = 0,
    kLoad8Bits = 8,
    kLoad24Bits = 24,
};

// Opens a reader on file, or says why not.
int OpenReader(const QString& file, std::unique_ptr<QImageReader>& reader)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists() || !info.isFile())
        return kEngineFileNotFound;
    if (info.size() == 0)
        return kEngineBadFormat;
    reader = std::make_unique<QImageReader>(file);
    reader->setAllocationLimit(kReaderAllocationLimitMb);
    reader->setDecideFormatFromContent(true);
    if (!reader->canRead())
        return kEngineBadFormat;
    return kEngineOk;
}

int DecodedPageCount(QImageReader& reader)
{
    // Single-picture formats report 0 pages.
    return std::max(1, reader.imageCount());
}

// Pages first..last of an opened reader (1-based), converted as bits asks,
// with their delays; report(percent) after each page kept. Returns the
// engine's code: a damaged page after the first one kept ends the list early.
struct LoadedPages {
    std::vector<QImage> pictures;
    std::vector<int> delays;
};
int ReadPages(QImageReader& reader, int first, int last, int bits, LoadedPages& out,
              const std::function<void(int)>& report)
{
    qint64 loadedPixels = 0;  // all pages together stay within one picture's limit
    for (int number = 1; number <= last; ++number) {
        // Check the size before the decoder allocates anything.
        const QSize size = reader.size();
        if (size.isValid()
            && (!IsAcceptablePictureSize(size.width(), size.height())
                || PageDecodeBytes(size, reader.imageFormat()) > kPageDecodeBudgetBytes))
            return kEngineTooLarge;
        QImage picture;
        if (!reader.read(&picture) || picture.isNull()) {
            if (number == 1 || number <= first)
                return kEngineBadFormat;
            break;  // a damaged later page ends a multi-page file early
        }
        if (!IsAcceptablePictureSize(picture.width(), picture.height()))
            return kEngineTooLarge;
        const int delay = std::max(0, reader.nextImageDelay());
        if (number < first)
            continue;
        loadedPixels += qint64(picture.width()) * picture.height();
        if (loadedPixels > kMaxPicturePixels)
            return kEngineTooLarge;
        if (picture.format() == QImage::Format_RGB32)
            picture.convertTo(QImage::Format_RGB888);  // in place: no second copy
        const QImage converted = bits == kLoad24Bits ? To24Bits(picture) : ToEngineFormat(picture);
        if (converted.isNull())
            return kEngineOutOfMemory;
        out.pictures.push_back(converted);
        out.delays.push_back(delay);
        report(int(qint64(number - first + 1) * 99 / (last - first + 1)));
    }
    return out.pictures.empty() ? kEngineBadFormat : kEngineOk;
}

}  // namespace

int ImagingEngine::GetFileInfo(const QString& file)
{
    infoTotalPages_ = 0;
    std::unique_ptr<QImageReader> reader;
    const int opened = OpenReader(file, reader);
    if (opened != kEngineOk)
        return opened;
    const QSize size = reader->size();
    if (size.isValid() && !IsAcceptablePictureSize(size.width(), size.height()))
        return kEngineTooLarge;
    infoTotalPages_ = DecodedPageCount(*reader);
    return kEngineOk;
}

int ImagingEngine::Load(const QString& file, int bits, int page, int pages)
{
    const auto report = [this](int percent) {
        if (progress_)
            progress_(percent);
    };
    const auto finish = [&](int result) {
        report(100);
        return result;
    };
    report(0);
    if (bits != kLoadNativeBits && bits != kLoad8Bits && bits != kLoad24Bits)
        return finish(kEngineBadArgument);
    std::unique_ptr<QImageReader> reader;
    const int opened = OpenReader(file, reader);
    if (opened != kEngineOk)
        return finish(opened);

    const int total = DecodedPageCount(*reader);
    const int first = std::max(1, page);
    if (first > total)
        return finish(kEngineBadArgument);
    const int last = pages <= 0 ? total : int(std::min<qint64>(total, qint64(first) + pages - 1));
    LoadedPages loaded;
    if (const int read = ReadPages(*reader, first, last, bits, loaded, report); read != kEngineOk)
        return finish(read);
    // Reduced before anything is replaced, so that a page that cannot be
    // reduced fails the load with the object as it was: the caller asked for
    // 8-bit pictures and would otherwise get a 24-bit one.
    QImage lastReduced;
    if (bits == kLoad8Bits) {
        for (QImage& page : loaded.pictures) {
            if (page.format() == QImage::Format_Indexed8)
                continue;
            const QImage src = To24Bits(page);
            if (src.isNull())
                return finish(kEngineOutOfMemory);
            if (const int reduced = reduceTo8Bits(src, kPaletteOptimized, DitherCode::None, 256, page);
                reduced != kEngineOk)
                return finish(reduced);
            lastReduced = src;
        }
    }

    list_ = std::move(loaded.pictures);
    delays_ = std::move(loaded.delays);
    hasList_ = true;
    listIndex_ = 0;
    picture_ = QImage();
    srcWidth_ = list_.front().width();
    srcHeight_ = list_.front().height();
    if (!lastReduced.isNull())
        lastReducedSource_ = lastReduced;
    return finish(kEngineOk);
}

}  // namespace frameloom
