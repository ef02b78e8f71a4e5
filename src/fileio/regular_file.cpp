/*
 * Opens a path without blocking, looks at what was opened, and hands the descriptor on only when
 * it belongs to a regular file. The overload that returns a descriptor does this work; the QFile
 * and stdio versions wrap its descriptor, and ReadRegularFile goes through the QFile one. Until a
 * wrapper has taken the descriptor over, it must be closed here on failure.
 */
#include "fileio/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {

namespace {

void Set(FileResult* result, FileResult value)
{
    if (result != nullptr)
        *result = std::move(value);
}

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}

}  // namespace

int OpenRegularFile(const QString& path, FileResult* result)
{
    if (path.isEmpty()) {
        Set(result, Failure(FileError::Missing, QStringLiteral("no file name")));
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking only for the open itself: a FIFO then opens at once and is
    // refused below instead of waiting for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        Set(result, SystemFailure(error));
        return -1;
    }
    // The kind is asked of the open descriptor, not of the path, so the answer holds for the file
    // later read even if the path is replaced meanwhile.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Copied before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        Set(result, SystemFailure(error));
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        Set(result,
            Failure(FileError::NotRegular, QStringLiteral("not a regular file (%1)").arg(KindOf(status.st_mode))));
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    Set(result, FileResult{});
    return fd;
}

FileResult OpenRegularFile(QFile& file)
{
    FileResult result;
    const int fd = OpenRegularFile(file.fileName(), &result);
    if (fd < 0)
        return result;
    // AutoCloseHandle makes file close the descriptor. When open fails it has not taken it over,
    // so it is closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure(FileError::Failed, file.errorString());
    }
    return {};
}

std::FILE* OpenRegularStream(const QString& path, FileResult* result)
{
    const int fd = OpenRegularFile(path, result);
    if (fd < 0)
        return nullptr;
    // After success fclose closes the descriptor too. After a failure it is still ours, and
    // *result, already set to success by the open, must be overwritten.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        Set(result, SystemFailure(error));
    }
    return stream;
}

FileResult ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes)
{
    // Emptied first, so each failure below leaves no old content behind.
    bytes->clear();
    QFile file(path);
    FileResult result = OpenRegularFile(file);
    if (!result)
        return result;
    if (file.size() > maxBytes)
        return Failure(FileError::TooLarge,
                       QStringLiteral("%1 bytes, more than the %2 bytes accepted").arg(file.size()).arg(maxBytes));
    // One byte past the limit at most: the file may have grown since.
    QByteArray content = file.read(maxBytes + 1);
    // read returns an empty array on an error as well as for an empty file; only error() tells
    // them apart.
    if (file.error() != QFileDevice::NoError)
        return Failure(FileError::Failed, file.errorString());
    if (content.size() > maxBytes)
        return Failure(FileError::TooLarge, QStringLiteral("more than the %1 bytes accepted").arg(maxBytes));
    *bytes = std::move(content);
    return {};
}

}  // namespace frameloom
