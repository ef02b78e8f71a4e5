#include "source/picture_loader.h"

#include "source/avi_headers.h"
#include "source/bmp_decoder.h"
#include "source/file_extension.h"
#include "source/jpeg_decoder.h"
#include "source/movie_decoder.h"
#include "source/png_decoder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace frameloom {
namespace {

DecodeStatus DecodeStill(const QString& extension, const QString& fileName, QImage* out)
{
    if (extension == QLatin1String(".bmp"))
        return DecodeBmp(fileName, out);
    if (extension == QLatin1String(".jpg"))
        return DecodeJpeg(fileName, out);
    if (extension == QLatin1String(".png"))
        return DecodePng(fileName, out);
    return DecodeStatus::Unsupported;
}

}  // namespace

int LoadPicture(ImagingEngine& target, const QString& fileName, int first, int count)
{
    if (count <= 0 || !QFileInfo(fileName).isFile())
        return 0;
    const QString extension = FileExtension(fileName);
    if (extension == QLatin1String(".avi"))
        return ReadMovieFrames(target, fileName, first, count);
    if (extension != QLatin1String(".bmp") && extension != QLatin1String(".jpg") &&
        extension != QLatin1String(".png"))
        return 0;

    QImage picture;
    // A ".png" that is not a PNG fails here so the engine's loader gets its turn.
    if (DecodeStill(extension, fileName, &picture) != DecodeStatus::Ok)
        return 0;
    target.ClearBitmapList();
    target.FreeBitmap();
    target.SetBitmap(picture);
    return 1;
}

int CountFrames(const QString& rawName)
{
    const QString fileName = rawName.trimmed();
    if (!QFileInfo(fileName).isFile())
        return 0;
    const QString extension = FileExtension(fileName);
    if (extension == QLatin1String(".bmp") || extension == QLatin1String(".jpg") ||
        extension == QLatin1String(".png"))
        return 1;
    if (extension == QLatin1String(".avi")) {
        const int n = CountMovieFrames(fileName);
        if (n != 0)
            return n;
    }
    ImagingEngine work;
    if (work.GetFileInfo(fileName) != kEngineOk)
        return 0;
    return work.InfoTotalPages();
}

int ReadMovieFrames(ImagingEngine& target, const QString& fileName, int first, int count)
{
    if (!QFileInfo(fileName).isFile())
        return 0;
    target.ClearBitmapList();
    target.FreeBitmap();
    MovieDecoder decoder;
    if (decoder.Open(fileName) != DecodeStatus::Ok)
        return 0;
    int delivered = 0;
    const DecodeStatus status = decoder.Read(
        std::max(first - 1, 0), count,
        [&](const QImage& frame) { target.InsertBitmapListItem(-1, frame); }, &delivered);
    if (delivered > 0) {
        const AviStreamHeader& strh = decoder.Headers().streams[size_t(decoder.StreamIndex())];
        if (const auto period = FramePeriodMs(strh.scale, strh.rate))
            for (int i = 0; i < target.BitmapListCount(); ++i)
                target.SetBitmapDelay(i, int(std::min<std::uint32_t>(*period, INT_MAX)));
    }
    if (status != DecodeStatus::Ok)
        return 0;
    return delivered;
}

int CountMovieFrames(const QString& fileName)
{
    MovieDecoder decoder;
    if (decoder.Open(fileName) != DecodeStatus::Ok)
        return 0;
    return decoder.FrameCount();
}

qint64 FileSize(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

}  // namespace frameloom
