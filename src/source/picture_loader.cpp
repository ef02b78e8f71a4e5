/*
 * Loads stills and clips into an ImagingEngine and counts their frames. LoadPicture chooses by
 * file extension between one still decoder and the clip path, while LoadStillByContent goes by the
 * first bytes. Clip frames travel from a MovieReader through ListAppender into the target's bitmap
 * list; a still becomes the target's single bitmap. The loading functions return the number of
 * pictures loaded, and failures pass through Refuse, which returns 0 and fills in the caller's
 * LoadProblem if there is one.
 */
#include "source/picture_loader.h"

#include "fileio/regular_file.h"
#include "source/bmp_decoder.h"
#include "source/file_extension.h"
#include "source/jpeg_decoder.h"
#include "source/movie_frames.h"
#include "source/png_decoder.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace frameloom {
namespace {

// out and reason must not be null. Only the JPEG decoder is given resampledTo; the other formats
// ignore it.
DecodeStatus DecodeStill(const QString& extension, const QString& fileName, QImage* out, QString* reason,
                         QSize resampledTo)
{
    if (extension == QLatin1String(".bmp"))
        return DecodeBmp(fileName, out, reason);
    if (extension == QLatin1String(".jpg"))
        return DecodeJpeg(fileName, out, reason, resampledTo);
    if (extension == QLatin1String(".png"))
        return DecodePng(fileName, out, reason);
    *reason = QStringLiteral("not a picture or clip the program reads by its name");
    return DecodeStatus::Unsupported;
}

// The still format the file's first bytes announce (".png", ".jpg", ".bmp"),
// or empty when they are none of those.
QString ExtensionByContent(const QString& fileName)
{
    QFile file(fileName);
    if (!OpenRegularFile(file))
        return {};
    // Eight bytes cover the longest signature tested, PNG's. A shorter file yields fewer bytes and
    // simply fails the comparisons it is too short for.
    const QByteArray head = file.read(8);
    if (head.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8)))
        return QStringLiteral(".png");
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return QStringLiteral(".jpg");
    if (head.startsWith("BM"))
        return QStringLiteral(".bmp");
    return {};
}

// Returns 0, the loaders' failure result, so that a caller can report and leave in one statement.
int Refuse(LoadProblem* problem, DecodeStatus status, const QString& reason)
{
    if (problem != nullptr)
        *problem = LoadProblem{status, reason};
    return 0;
}

// Decodes the still with the decoder of extension into target: 1, or 0 with
// target untouched and problem set.
int LoadStill(ImagingEngine& target, const QString& extension, const QString& fileName, LoadProblem* problem,
              QSize resampledTo)
{
    QImage picture;
    QString reason;
    const DecodeStatus status = DecodeStill(extension, fileName, &picture, &reason, resampledTo);
    if (status != DecodeStatus::Ok)
        return Refuse(problem, status, reason);
    // The target is cleared only once the picture has decoded, so a failed load leaves what it
    // held before.
    target.ClearBitmapList();
    target.FreeBitmap();
    target.SetBitmap(picture);
    return 1;
}

}  // namespace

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
    // Returning false ends the read at the first gap, so the list never skips a frame. The index
    // is zero-based, and missing stays -1 when the read stopped for another reason.
    bool Missing(int index) override
    {
        missing = index;
        return false;
    }
    int read = 0;
    int missing = -1;

private:
    ImagingEngine& target_;
};

// ReadMovieFrames, with problem (may be null) saying why nothing was read:
// the clip's own reason when it does not open (no video stream, no frames,
// not a clip, frames too large), or the frame that did not decode.
int ReadMovie(ImagingEngine& target, const QString& fileName, int first, int count, LoadProblem* problem)
{
    if (!QFileInfo(fileName).isFile())
        return Refuse(problem, DecodeStatus::Unreadable, QStringLiteral("not a file that can be read"));
    // Unlike a still, a clip clears the target before it is opened: each refusal from here on
    // leaves the earlier pictures gone.
    target.ClearBitmapList();
    target.FreeBitmap();
    OpenedMovie movie = OpenMovie(fileName);
    if (!movie.reader)
        return Refuse(problem, movie.status, movie.reason);
    if (count <= 0)
        return Refuse(problem, DecodeStatus::Unsupported, QStringLiteral("no frame asked for"));
    const int frameCount = movie.reader->Format().frameCount;
    std::vector<int> frames;
    // first counts from 1, the reader from 0: first 3 and count 2 ask for frames 2 and 3. A first
    // of 0 or less starts at the beginning, and a count past the end is cut to what the clip
    // holds.
    for (int k = std::max(first - 1, 0); k < frameCount && int(frames.size()) < count; ++k)
        frames.push_back(k);
    if (frames.empty())
        return Refuse(problem, DecodeStatus::Damaged,
                      QStringLiteral("the clip holds %1 frames, none from frame %2 on").arg(frameCount).arg(first));
    ListAppender appender(target);
    const DecodeStatus status = movie.reader->Read(frames, appender);
    // Frames taken before a read stopped are still in the list, so they get their delay even when
    // the read as a whole fails. The list was emptied above, so each entry in it belongs to this
    // clip. Without a known rate the delays are left alone.
    if (appender.read > 0) {
        if (const std::optional<int> period = MovieFramePeriodMs(movie.reader->Format()))
            for (int i = 0; i < target.BitmapListCount(); ++i)
                target.SetBitmapDelay(i, *period);
    }
    if (status == DecodeStatus::Ok)
        return appender.read;
    if (status == DecodeStatus::TooLarge)
        return Refuse(problem, status,
                      QStringLiteral("its frames need more memory to decode than the %1 MiB a clip's frames may take")
                          .arg(kClipDecodeBudgetBytes >> 20));
    // Any other failure is reported as Damaged. The message counts from 1, so a missing index of 4
    // is named as frame 5.
    return Refuse(problem, DecodeStatus::Damaged,
                  appender.missing >= 0 ? QStringLiteral("its frame %1 cannot be decoded").arg(appender.missing + 1)
                                        : QStringLiteral("the clip's frames cannot be read"));
}

}  // namespace

int LoadPicture(ImagingEngine& target, const QString& fileName, int first, int count, LoadProblem* problem,
                QSize resampledTo)
{
    // Checked before ReadMovie can clear the target; ReadMovie repeats the test because
    // ReadMovieFrames reaches it directly.
    if (count <= 0)
        return Refuse(problem, DecodeStatus::Unsupported, QStringLiteral("no frame asked for"));
    FileResult opened;
    // Opened only to learn whether it can be, and why not; the descriptor is closed at once and
    // the decoders open the file again by name.
    const int fd = OpenRegularFile(fileName, &opened);
    if (fd < 0)
        return Refuse(problem, DecodeStatus::Unreadable, opened.reason);
    ::close(fd);
    const QString extension = FileExtension(fileName);
    if (IsMovieExtension(extension))
        return ReadMovie(target, fileName, first, count, problem);

    // A ".png" that is not a PNG fails here as NotThisFormat.
    return LoadStill(target, extension, fileName, problem, resampledTo);
}

// The extension found in the contents replaces the one in the name, so a PNG named ".jpg" goes to
// the PNG decoder. Clips are not recognized here.
int LoadStillByContent(ImagingEngine& target, const QString& fileName, LoadProblem* problem, QSize resampledTo)
{
    const QString extension = ExtensionByContent(fileName);
    if (extension.isEmpty())
        return Refuse(problem, DecodeStatus::NotThisFormat,
                      QStringLiteral("not a JPEG, PNG or BMP file by its contents"));
    return LoadStill(target, extension, fileName, problem, resampledTo);
}

int CountFrames(const QString& rawName)
{
    const QString fileName = rawName.trimmed();
    if (!QFileInfo(fileName).isFile())
        return 0;
    const QString extension = FileExtension(fileName);
    // Stills count as 1 by name alone, without being opened or decoded.
    if (extension == QLatin1String(".bmp") || extension == QLatin1String(".jpg") || extension == QLatin1String(".png"))
        return 1;
    if (IsMovieExtension(extension)) {
        // A clip that does not open counts 0 and falls through to the engine's own file
        // information below.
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
    return ReadMovie(target, fileName, first, count, nullptr);
}

int CountMovieFrames(const QString& fileName)
{
    // Reads only the format and decodes no frame itself. When movie ends, its reader may be kept
    // for the next OpenMovie of the same file.
    const OpenedMovie movie = OpenMovie(fileName);
    return movie.reader ? movie.reader->Format().frameCount : 0;
}

// 0 stands both for an empty file and for one that cannot be opened.
qint64 FileSize(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

}  // namespace frameloom
