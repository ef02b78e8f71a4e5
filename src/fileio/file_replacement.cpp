#include "fileio/file_replacement.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {

namespace {

constexpr char kTemporarySuffix[] = ".partial";
constexpr int kRandomLetters = 6;
constexpr int kCreateAttempts = 64;
// Keeps ".NAME.XXXXXX.partial" within the 255 bytes a name may have.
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

// ".NAME." : what every temporary file of the target starts with.
QByteArray TemporaryPrefix(const QByteArray& name)
{
    return '.' + name.left(kMaxNameBytesInTemporary) + '.';
}

bool IsTemporaryOf(const QByteArray& entry, const QByteArray& prefix)
{
    const qsizetype suffixBytes = qsizetype(sizeof kTemporarySuffix) - 1;
    if (entry.size() != prefix.size() + kRandomLetters + suffixBytes || !entry.startsWith(prefix)
        || !entry.endsWith(kTemporarySuffix))
        return false;
    for (qsizetype i = prefix.size(); i < prefix.size() + kRandomLetters; ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

QByteArray RandomLetters()
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray letters(kRandomLetters, '\0');
    for (char& c : letters)
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return letters;
}

// The file the target names once its symbolic links are followed; the target
// itself when it is none or does not exist. Like QSaveFile, a link to a file
// that does not exist yet names the file to create.
QByteArray FollowLinks(const QString& target)
{
    QFileInfo info(target);
    for (int depth = 0; depth < kMaxLinkDepth && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.isSymLink() ? target : info.filePath());
}

// Unlinks the temporary file name inside folder when no writer holds its lock.
bool RemoveIfStale(int folder, const char* name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    // A live writer holds its lock from before its first byte until it is done.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino
        && named.st_dev == opened.st_dev)
        removed = ::unlinkat(folder, name, 0) == 0;
    ::close(fd);
    return removed;
}

int RemoveStale(const QByteArray& finalName, const QByteArray& keep)
{
    const QByteArray folderName = FolderOf(finalName);
    const QByteArray prefix = TemporaryPrefix(NameOf(finalName));
    DIR* folder = ::opendir(folderName.constData());
    if (folder == nullptr)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != keep && IsTemporaryOf(name, prefix) && RemoveIfStale(::dirfd(folder), entry->d_name))
            ++removed;
    }
    ::closedir(folder);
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
        mode = existing.st_mode & 07777;
        keepMode = true;
    } else if (errno != ENOENT) {
        return SystemFailure(errno);
    }

    const QByteArray folder = FolderOf(finalName_);
    const QByteArray prefix = TemporaryPrefix(NameOf(finalName_));
    QByteArray temporary;
    for (int attempt = 0; attempt < kCreateAttempts && fd_ < 0; ++attempt) {
        const QByteArray name = prefix + RandomLetters() + kTemporarySuffix;
        temporary = folder == "/" ? '/' + name : folder + '/' + name;
        // New files get the usual permissions (0666 less the umask); a
        // replaced one keeps its own, set below once nobody else can read it.
        fd_ = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     keepMode ? 0600 : 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR)
                return Failure(FileError::Missing, QStringLiteral("the folder %1 does not exist")
                                                       .arg(QFile::decodeName(folder)));
            return SystemFailure(error);
        }
    }
    if (fd_ < 0)
        return SystemFailure(EEXIST);
    temporaryName_ = temporary;
    // Held until the file is renamed or removed: a lock nobody holds marks a
    // temporary file whose writer is gone.
    ::flock(fd_, LOCK_EX);
    if (keepMode)
        ::fchmod(fd_, mode);
    RemoveStale(finalName_, NameOf(temporaryName_));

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
    return RemoveStale(FollowLinks(target), QByteArray());
}

}  // namespace frameloom
