#include "fileio/file_replacement.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {

namespace {

constexpr char kTemporarySuffix[] = ".partial";
// Names ".NAME.partial", ".NAME.1.partial", ...: one per save of the same
// target running at once, so a few are plenty.
constexpr int kTemporaryNames = 16;
// Keeps ".NAME.15.partial" within the 255 bytes a name may have.
constexpr qsizetype kMaxNameBytesInTemporary = 200;
// Symbolic links followed at most, as the system does.
constexpr int kMaxLinkDepth = 40;

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    if (slash == 0)
        return QByteArray("/");
    return path.left(slash);
}

QByteArray NameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path of temporary file number k of the file finalName.
QByteArray TemporaryName(const QByteArray& finalName, int k)
{
    const QByteArray folder = FolderOf(finalName);
    QByteArray name = '.' + NameOf(finalName).left(kMaxNameBytesInTemporary);
    if (k > 0)
        name += '.' + QByteArray::number(k);
    name += kTemporarySuffix;
    return folder == "/" ? '/' + name : folder + '/' + name;
}

// The file that the target names once its symbolic links are followed; the
// target itself when it is none or does not exist. Like QSaveFile, a link to
// a file that does not exist yet names the file to create.
QByteArray FollowLinks(const QString& target)
{
    QFileInfo info(target);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.isSymLink() ? target : info.filePath());
}

bool SameFile(int fd, const QByteArray& name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0
           && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev;
}

// Unlinks the temporary file name when no writer holds its lock: a live
// writer holds it from before its first byte until it is done.
bool RemoveIfStale(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && SameFile(fd, name))
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

int RemoveStale(const QByteArray& finalName)
{
    int removed = 0;
    for (int k = 0; k < kTemporaryNames; ++k)
        removed += RemoveIfStale(TemporaryName(finalName, k)) ? 1 : 0;
    return removed;
}

void SyncFolder(const QByteArray& folderName)
{
    // Makes the rename itself durable; a folder that cannot be synced (some
    // network file systems) still has the complete file.
    const int fd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileReplacement::FileReplacement(const QString& target, const FileWriteSystem* system)
    : target_(target), system_(system)
{
}

FileReplacement::~FileReplacement()
{
    Discard();
}

ssize_t FileReplacement::SystemWrite(const char* data, std::size_t size) const
{
    if (system_ != nullptr && system_->write)
        return system_->write(fd_, data, size);
    return ::write(fd_, data, size);
}

int FileReplacement::SystemSync() const
{
    if (system_ != nullptr && system_->sync)
        return system_->sync(fd_);
    return ::fsync(fd_);
}

int FileReplacement::SystemRename(const char* from, const char* to) const
{
    if (system_ != nullptr && system_->rename)
        return system_->rename(from, to);
    return ::rename(from, to);
}

FileResult FileReplacement::Write(const QByteArray& bytes)
{
    if (fd_ >= 0 || written_)
        return Failure(FileError::Failed, QStringLiteral("written twice"));
    if (target_.isEmpty())
        return Failure(FileError::Missing, QStringLiteral("no file name"));
    finalName_ = FollowLinks(target_);

    mode_t mode = 0;
    bool keepMode = false;
    struct stat existing {};
    if (::stat(finalName_.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Failure(FileError::NotRegular, QStringLiteral("a folder of that name is in the way"));
        if (!S_ISREG(existing.st_mode))
            return Failure(FileError::NotRegular,
                           QStringLiteral("not a regular file, so it is not replaced"));
        // Renaming over a file one may not write would get round its
        // permissions; the system decides, as for writing in place.
        if (::access(finalName_.constData(), W_OK) != 0)
            return SystemFailure(errno);
        mode = existing.st_mode & 0777;  // not set-user or set-group bits
        keepMode = true;
    } else if (errno != ENOENT) {
        return SystemFailure(errno);
    }

    RemoveStale(finalName_);
    int taken = 0;
    for (int k = 0; k < kTemporaryNames && fd_ < 0; ++k) {
        const QByteArray temporary = TemporaryName(finalName_, k);
        // New files get the usual permissions (0666 less the umask); a
        // replaced one keeps its own, set below once nobody else can read it.
        fd_ = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     keepMode ? 0600 : 0666);
        if (fd_ < 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;  // another save of the same target is under way
            // The folder is said to be missing only when it is; a folder
            // that takes no new files (/proc) gets the system's reason.
            struct stat folder {};
            if ((error == ENOENT || error == ENOTDIR) && ::stat(FolderOf(finalName_).constData(), &folder) != 0)
                return Failure(FileError::Missing, QStringLiteral("the folder %1 does not exist")
                                                       .arg(QFile::decodeName(FolderOf(finalName_))));
            return SystemFailure(error);
        }
        // Held until the file is renamed or removed: a lock nobody holds
        // marks a temporary file whose writer is gone. Another save may have
        // taken this one for stale between its creation and the lock.
        if (::flock(fd_, LOCK_EX) == 0 && !SameFile(fd_, temporary)) {
            ::close(fd_);
            fd_ = -1;
            if (++taken < kTemporaryNames)
                --k;  // the same name again
            continue;
        }
        temporaryName_ = temporary;
    }
    if (fd_ < 0)
        return SystemFailure(EEXIST);
    if (keepMode)
        ::fchmod(fd_, mode);

    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t done = SystemWrite(data, left);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write that takes nothing without an error has no reason of
            // its own; it only happens when the device is full.
            const FileResult failure = SystemFailure(done < 0 ? errno : ENOSPC);
            Discard();
            return failure;
        }
        data += done;
        left -= std::size_t(done);
    }
    // Delayed allocation may only find the disk full now.
    if (SystemSync() != 0 && errno != EINVAL && errno != EROFS) {
        const FileResult failure = SystemFailure(errno);
        Discard();
        return failure;
    }
    written_ = true;
    return {};
}

FileResult FileReplacement::Commit()
{
    if (!written_ || fd_ < 0)
        return Failure(FileError::Failed, QStringLiteral("nothing written to commit"));
    if (SystemRename(temporaryName_.constData(), finalName_.constData()) != 0) {
        const FileResult failure = SystemFailure(errno);
        Discard();
        return failure;
    }
    temporaryName_.clear();
    ::close(fd_);
    fd_ = -1;
    written_ = false;
    SyncFolder(FolderOf(finalName_));
    return {};
}

void FileReplacement::Discard()
{
    if (!temporaryName_.isEmpty())
        ::unlink(temporaryName_.constData());
    temporaryName_.clear();
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    written_ = false;
}

FileResult ReplaceFile(const QString& target, const QByteArray& bytes, const FileWriteSystem* system)
{
    FileReplacement replacement(target, system);
    FileResult result = replacement.Write(bytes);
    if (!result)
        return result;
    return replacement.Commit();
}

int RemoveStaleTemporaries(const QString& target)
{
    return RemoveStale(FollowLinks(target));
}

}  // namespace frameloom
