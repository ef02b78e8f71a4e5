#include "source/picture_loader.h"

#include "source/bmp_decoder.h"
#include "source/file_extension.h"
#include "source/jpeg_decoder.h"
#include "source/movie_frames.h"
#include "source/png_decoder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <vector>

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
    if (IsMovieExtension(extension))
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
    if (IsMovieExtension(extension)) {
        const int n = CountMovieFrames(fileName);
        if (n != 0)
            return n;
    }
    ImagingEngine work;
    if (work.GetFileInfo(fileName) != kEngineOk)
        return 0;
    return work.InfoTotalPages();
}

namespace {

// Appends the frames to the target's list and stops at the first that does
// not decode.
class ListAppender final : public FrameReceiver {
public:
    explicit ListAppender(ImagingEngine& target) : target_(target) {}
    QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
    bool Take(int, const QImage& picture) override
    {
        target_.InsertBitmapListItem(-1, picture);
        ++read;
        return true;
    }
    bool Missing(int) override { return false; }
    int read = 0;

private:
    ImagingEngine& target_;
};

}  // namespace

int ReadMovieFrames(ImagingEngine& target, const QString& fileName, int first, int count)
{
    if (!QFileInfo(fileName).isFile())
        return 0;
    target.ClearBitmapList();
    target.FreeBitmap();
    OpenedMovie movie = OpenMovie(fileName);
    if (!movie.reader || count <= 0)
        return 0;
    const int frameCount = movie.reader->Format().frameCount;
    std::vector<int> frames;
    for (int k = std::max(first - 1, 0); k < frameCount && int(frames.size()) < count; ++k)
        frames.push_back(k);
    if (frames.empty())
        return 0;
    ListAppender appender(target);
    const DecodeStatus status = movie.reader->Read(frames, appender);
    if (appender.read > 0) {
        if (const std::optional<int> period = MovieFramePeriodMs(movie.reader->Format()))
            for (int i = 0; i < target.BitmapListCount(); ++i)
                target.SetBitmapDelay(i, *period);
    }
    if (status != DecodeStatus::Ok)
        return 0;
    return appender.read;
}

int CountMovieFrames(const QString& fileName)
{
    const OpenedMovie movie = OpenMovie(fileName);
    return movie.reader ? movie.reader->Format().frameCount : 0;
}

qint64 FileSize(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

}  // namespace frameloom
