#include "fileio/file_replacement.h"

#include <QCryptographicHash>
#include <QFile>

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
// Longer names are cut in the temporary name, and a hash of the whole name
// keeps two long names with the same start apart.
constexpr qsizetype kMaxNameBytesInTemporary = 64;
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

QByteArray InFolder(const QByteArray& folder, const QByteArray& name)
{
    return folder == "/" ? '/' + name : folder + '/' + name;
}

// A sticky folder that everyone may write: /tmp, /var/tmp, a shared drop.
bool IsSharedStickyFolder(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// The file that target names once its symbolic links are followed; target
// itself when it is none or does not exist. Like QSaveFile, a link to a file
// that does not exist yet names the file to create. Empty with *problem set
// when a link may not be followed, or there are too many.
QByteArray FollowLinks(const QByteArray& target, FileResult* problem)
{
    QByteArray path = target;
    for (int depth = 0;; ++depth) {
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        if (depth == kMaxLinkDepth) {
            *problem = SystemFailure(ELOOP);
            return {};
        }
        const QByteArray folder = FolderOf(path);
        struct stat folderStatus {};
        // The kernel's protected_symlinks rule, whether or not this system
        // has it on: another user's link in a shared folder may point at a
        // file of ours that they want overwritten.
        if (::stat(folder.constData(), &folderStatus) == 0 && IsSharedStickyFolder(folderStatus)
            && link.st_uid != ::geteuid() && link.st_uid != folderStatus.st_uid) {
            *problem = Failure(FileError::PermissionDenied,
                               QStringLiteral("a symbolic link of another user in a folder that everyone may "
                                              "write to; not followed"));
            return {};
        }
        QByteArray next(qsizetype(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t length = ::readlink(path.constData(), next.data(), std::size_t(next.size()));
            if (length < 0) {
                *problem = SystemFailure(errno);
                return {};
            }
            if (length < next.size()) {
                next.truncate(qsizetype(length));
                break;
            }
            next.resize(next.size() * 2);
        }
        path = next.startsWith('/') ? next : InFolder(folder, next);
    }
}

bool SameFile(int fd, const QByteArray& name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && named.st_ino == opened.st_ino
           && named.st_dev == opened.st_dev;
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
        removed += RemoveIfStale(TemporaryNameOf(finalName, k)) ? 1 : 0;
    return removed;
}

// What the target finalName (links followed) allows: nothing there yet, or a
// regular file one may write, whose permissions *mode receives.
FileResult CheckReplaceable(const QByteArray& finalName, bool* exists, mode_t* mode)
{
    *exists = false;
    struct stat existing {};
    if (::lstat(finalName.constData(), &existing) != 0) {
        if (errno == ENOENT)
            return {};
        return SystemFailure(errno);
    }
    if (S_ISDIR(existing.st_mode))
        return Failure(FileError::NotRegular, QStringLiteral("a folder of that name is in the way"));
    if (!S_ISREG(existing.st_mode))
        return Failure(FileError::NotRegular, QStringLiteral("not a regular file, so it is not replaced"));
    // Renaming over a file one may not write would get round its
    // permissions; the system decides, as for writing in place.
    if (::access(finalName.constData(), W_OK) != 0)
        return SystemFailure(errno);
    *exists = true;
    *mode = existing.st_mode & 0777;  // not set-user or set-group bits
    return {};
}

}  // namespace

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

QByteArray TemporaryNameOf(const QByteArray& finalName, int k)
{
    QByteArray name = NameOf(finalName);
    if (name.size() > kMaxNameBytesInTemporary)
        name = name.left(kMaxNameBytesInTemporary) + '~'
               + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(8);
    name.prepend('.');
    if (k > 0)
        name += '.' + QByteArray::number(k);
    name += kTemporarySuffix;
    return InFolder(FolderOf(finalName), name);
}

FileReplacement::FileReplacement(const QString& target, const FileWriteSystem* system)
    : target_(QFile::encodeName(target)), system_(system)
{}

FileReplacement::FileReplacement(const QByteArray& nativeTarget, const FileWriteSystem* system)
    : target_(nativeTarget), system_(system)
{}

FileReplacement::~FileReplacement()
{
    Discard();
}

QString FileReplacement::Target() const
{
    return QFile::decodeName(target_);
}

QString FileReplacement::TemporaryPath() const
{
    return QFile::decodeName(temporaryName_);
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

FileResult FileReplacement::Open()
{
    if (opened_)
        return Failure(FileError::Failed, QStringLiteral("written twice"));
    opened_ = true;
    if (target_.isEmpty())
        return Failure(FileError::Missing, QStringLiteral("no file name"));
    bool keepMode = false;
    mode_t mode = 0;
    if (FileResult checked = CheckReplacement(target_, &finalName_, &keepMode, &mode); !checked)
        return checked;

    RemoveStale(finalName_);
    int taken = 0;
    for (int k = 0; k < kTemporaryNames && fd_ < 0; ++k) {
        const QByteArray temporary = TemporaryNameOf(finalName_, k);
        // New files get the usual permissions (0666 less the umask); a
        // replaced one keeps its own, set below once nobody else can read it.
        fd_ =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, keepMode ? 0600 : 0666);
        if (fd_ < 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;  // another save of the same target is under way
            // The folder is said to be missing only when it is; a folder
            // that takes no new files (/proc) gets the system's reason.
            struct stat folder {};
            if ((error == ENOENT || error == ENOTDIR) && ::stat(FolderOf(finalName_).constData(), &folder) != 0)
                return Failure(
                    FileError::Missing,
                    QStringLiteral("the folder %1 does not exist").arg(QFile::decodeName(FolderOf(finalName_))));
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
    return {};
}

FileResult FileReplacement::Append(const char* data, std::size_t size)
{
    if (fd_ < 0 || written_)
        return Failure(FileError::Failed, QStringLiteral("not open for writing"));
    while (size > 0) {
        const ssize_t done = SystemWrite(data, size);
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
        size -= std::size_t(done);
    }
    return {};
}

FileResult FileReplacement::Finish()
{
    if (fd_ < 0 || written_)
        return Failure(FileError::Failed, QStringLiteral("not open for writing"));
    // Delayed allocation may only find the disk full now.
    if (SystemSync() != 0 && errno != EINVAL && errno != EROFS) {
        const FileResult failure = SystemFailure(errno);
        Discard();
        return failure;
    }
    written_ = true;
    return {};
}

FileResult FileReplacement::Write(const QByteArray& bytes)
{
    if (FileResult opened = Open(); !opened)
        return opened;
    if (FileResult appended = Append(bytes.constData(), std::size_t(bytes.size())); !appended)
        return appended;
    return Finish();
}

FileResult FileReplacement::Commit()
{
    if (!written_ || fd_ < 0)
        return Failure(FileError::Failed, QStringLiteral("nothing written to commit"));
    // A long write (an animation) leaves time for the target to change.
    struct stat existing {};
    if (::lstat(finalName_.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        Discard();
        return Failure(FileError::NotRegular, QStringLiteral("not a regular file, so it is not replaced"));
    }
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

FileResult CheckReplacement(const QByteArray& target, QByteArray* finalName, bool* exists, mode_t* mode)
{
    FileResult problem;
    *finalName = FollowLinks(target, &problem);
    if (!problem)
        return problem;
    return CheckReplaceable(*finalName, exists, mode);
}

FileResult PlaceFile(const QByteArray& staged, const QByteArray& target)
{
    const auto fail = [&](const FileResult& failure) {
        ::unlink(staged.constData());
        return failure;
    };
    QByteArray finalName;
    bool exists = false;
    mode_t mode = 0;
    if (FileResult checked = CheckReplacement(target, &finalName, &exists, &mode); !checked)
        return fail(checked);
    if (exists && ::chmod(staged.constData(), mode) != 0)
        return fail(SystemFailure(errno));
    if (::rename(staged.constData(), finalName.constData()) != 0)
        return fail(SystemFailure(errno));
    SyncFolder(FolderOf(finalName));
    return {};
}

int RemoveStaleTemporaries(const QString& target)
{
    FileResult problem;
    const QByteArray finalName = FollowLinks(QFile::encodeName(target), &problem);
    return problem ? RemoveStale(finalName) : 0;
}

}  // namespace frameloom
