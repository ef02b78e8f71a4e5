/*
 * Opens clips by file name and passes an open reader on from one use to the next. OpenMovie checks
 * the name, then the file, then tries the kept reader, and only after that asks for a new one. An
 * OpenedMovie gives its reader up on destruction, into a single mutex-guarded slot that is filled
 * only while a ReuseMovieReaders is alive. The status and first-frame questions go through
 * OpenMovie, so they use that slot too.
 */
#include "source/movie_frames.h"

#include "movie/movie_module.h"
#include "source/avi_headers.h"
#include "source/file_extension.h"
#include "source/movie_readers.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <mutex>

namespace frameloom {

namespace {

// A file as it was when its reader was kept: a file written anew since is
// opened anew.
struct FileIdentity {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

// The mutex guards the other members. file describes reader and means nothing while reader is
// null; scopes counts the living ReuseMovieReaders.
struct KeptReaders {
    std::mutex mutex;
    int scopes = 0;
    FileIdentity file;
    std::unique_ptr<MovieReader> reader;
};

KeptReaders& Kept()
{
    static KeptReaders kept;
    return kept;
}

std::unique_ptr<MovieReader> TakeKeptReader(const QString& fileName)
{
    KeptReaders& kept = Kept();
    std::unique_ptr<MovieReader> reader;
    {
        const std::lock_guard<std::mutex> lock(kept.mutex);
        if (!kept.reader)
            return nullptr;
        // The slot is emptied before the identities are compared, so a reader of another or
        // changed file is given up as well, and no two callers can get the same reader.
        reader = std::move(kept.reader);
        if (kept.file == IdentityOf(fileName))
            return reader;
    }
    return nullptr;  // another file's: closed outside the lock
}

}  // namespace

OpenedMovie::~OpenedMovie()
{
    if (!reader)
        return;
    KeptReaders& kept = Kept();
    // Locals are destroyed in reverse order: declared ahead of the lock, a displaced reader is
    // closed after the mutex is released and holds up no other thread.
    std::unique_ptr<MovieReader> closed;
    const std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.scopes == 0)
        return;  // reader closes with this
    closed = std::move(kept.reader);
    kept.reader = std::move(reader);
    kept.file = IdentityOf(fileName);
}

ReuseMovieReaders::ReuseMovieReaders()
{
    const std::lock_guard<std::mutex> lock(Kept().mutex);
    ++Kept().scopes;
}

ReuseMovieReaders::~ReuseMovieReaders()
{
    std::unique_ptr<MovieReader> closed;
    const std::lock_guard<std::mutex> lock(Kept().mutex);
    // Scopes may overlap: with two alive the count falls from 2 to 1 and the reader stays; at 0 it
    // is closed, again after the unlock.
    if (--Kept().scopes == 0)
        closed = std::move(Kept().reader);
}

OpenedMovie OpenMovie(const QString& fileName)
{
    OpenedMovie opened;
    opened.fileName = fileName;
    const std::optional<MovieKind> kind = MovieKindOf(fileName);
    if (!kind) {
        opened.status = DecodeStatus::NotThisFormat;
        opened.reason = QStringLiteral("not a clip by its name");
        return opened;
    }
    if (!QFileInfo(fileName).isFile()) {
        opened.status = DecodeStatus::Unreadable;
        opened.reason = QStringLiteral("not a file that can be read");
        return opened;
    }
    // A kept reader is already open, so Open is not called on it again and its decoding position
    // is retained.
    if (std::unique_ptr<MovieReader> kept = TakeKeptReader(fileName)) {
        opened.status = DecodeStatus::Ok;
        opened.reader = std::move(kept);
        return opened;
    }
    std::unique_ptr<MovieReader> reader = NewMovieReader(*kind);
    if (!reader) {
        opened.status = DecodeStatus::Unsupported;
        opened.reason = MovieModuleProblem().isEmpty() ? QStringLiteral("the clip readers are not available")
                                                       : MovieModuleProblem();
        return opened;
    }
    opened.status = reader->Open(fileName, *kind);
    // A reader that failed to open is asked for its reason and then dropped, which keeps reader
    // null unless status is Ok.
    if (opened.status == DecodeStatus::Ok)
        opened.reader = std::move(reader);
    else
        opened.reason = reader->Problem();
    return opened;
}

DecodeStatus MovieOpenStatus(const QString& fileName, QString* reason)
{
    const OpenedMovie opened = OpenMovie(fileName);
    if (reason)
        *reason = opened.reason;
    return opened.status;
}

namespace {

// Keeps the one frame asked for.
class FirstFrame final : public FrameReceiver {
public:
    QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
    bool Take(int, const QImage& picture) override
    {
        frame = picture;
        return true;
    }
    bool Missing(int) override { return true; }
    QImage frame;
};

}  // namespace

QImage FirstMovieFrame(const QString& fileName, DecodeStatus* status)
{
    OpenedMovie opened = OpenMovie(fileName);
    DecodeStatus result = opened.status;
    FirstFrame receiver;
    if (opened.reader)
        result = opened.reader->Read({0}, receiver);
    if (status)
        *status = result;
    return receiver.frame;
}

std::optional<int> MovieFramePeriodMs(const MovieFormat& format)
{
    const std::optional<std::uint32_t> period = FramePeriodMs(format.scale, format.rate);
    if (!period)
        return std::nullopt;
    // Clamped before the cast: a period of 3000000000 ms does not fit an int and becomes
    // 2147483647.
    return int(std::min<std::uint32_t>(*period, INT_MAX));
}

}  // namespace frameloom
