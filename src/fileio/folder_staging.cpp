#include "fileio/folder_staging.h"

#include "fileio/file_replacement.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {

namespace {

constexpr char kStagingPrefix[] = ".staging-";
constexpr char kStagingSuffix[] = ".partial";
constexpr char kLockName[] = ".lock";
// Files synced one by one; past these, one sync of the file system at the
// commit is cheaper than a sync each (thousands of pictures).
constexpr std::size_t kFilesSyncedEach = 64;
// Written (and synced) once every staged file is checked, before the first
// rename: a staging folder killed with it is finished, not thrown away.
constexpr char kCommitName[] = ".commit";

QByteArray Join(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool IsStagingName(const QByteArray& name)
{
    return name.startsWith(kStagingPrefix) && name.endsWith(kStagingSuffix);
}

// Removes a staging folder and the files in it (it holds no folders).
void RemoveFolderAndFiles(const QByteArray& folder)
{
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                ::unlink(Join(folder, name).constData());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.constData());
}

// A staging folder whose lock nobody holds: its writer is gone.
bool IsStale(const QByteArray& staging)
{
    const int fd = ::open(Join(staging, kLockName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;  // killed between making the folder and its lock
    const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return stale;
}

// Renames staged into the place of target by the rules of a replacement.
FileResult Place(const QByteArray& staged, const QByteArray& target)
{
    QByteArray finalName;
    bool exists = false;
    mode_t mode = 0;
    if (FileResult checked = CheckReplacement(target, &finalName, &exists, &mode); !checked)
        return checked;
    if ((exists && ::chmod(staged.constData(), mode) != 0) || ::rename(staged.constData(), finalName.constData()) != 0)
        return SystemFailure(errno);
    return {};
}

// The staged files of a staging folder, without its own lock and marker.
std::vector<QByteArray> StagedNames(const QByteArray& staging)
{
    std::vector<QByteArray> names;
    if (DIR* dir = ::opendir(staging.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != ".." && name != kLockName && name != kCommitName)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// A staging folder whose writer was killed while putting its files in place:
// the rest of them go into place too, so the folder ends up all new.
void FinishCommit(const QByteArray& folder, const QByteArray& staging)
{
    for (const QByteArray& name : StagedNames(staging))
        Place(Join(staging, name), Join(folder, name));
    SyncFolder(folder);
}

}  // namespace

FolderStaging::FolderStaging(const QString& folder) : folder_(QFile::encodeName(folder)) {}

FolderStaging::~FolderStaging()
{
    RemoveStaging();
}

void FolderStaging::RemoveStaging()
{
    if (!staging_.isEmpty())
        RemoveFolderAndFiles(staging_);
    staging_.clear();
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
    names_.clear();
}

int FolderStaging::RemoveStaleStagings(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    std::vector<QByteArray> stale;
    if (DIR* dir = ::opendir(path.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            struct stat status {};
            if (IsStagingName(name) && ::lstat(Join(path, name).constData(), &status) == 0 && S_ISDIR(status.st_mode)
                && status.st_uid == ::geteuid() && IsStale(Join(path, name)))
                stale.push_back(Join(path, name));
        }
        ::closedir(dir);
    }
    for (const QByteArray& staging : stale) {
        struct stat marker {};
        if (::lstat(Join(staging, kCommitName).constData(), &marker) == 0)
            FinishCommit(path, staging);
        RemoveFolderAndFiles(staging);
    }
    return int(stale.size());
}

FileResult FolderStaging::Open()
{
    if (!staging_.isEmpty())
        return Failure(FileError::Failed, QStringLiteral("staged twice"));
    RemoveStaleStagings(QFile::decodeName(folder_));
    // mkdtemp wants its X's last: the suffix comes by a rename.
    QByteArray made = Join(folder_, QByteArray(kStagingPrefix) + "XXXXXX");
    if (::mkdtemp(made.data()) == nullptr)
        return SystemFailure(errno);
    const QByteArray staging = made + kStagingSuffix;
    if (::rename(made.constData(), staging.constData()) != 0) {
        const int error = errno;
        ::rmdir(made.constData());
        return SystemFailure(error);
    }
    staging_ = staging;
    lock_ = ::open(Join(staging_, kLockName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
        const FileResult failure = SystemFailure(errno);
        RemoveStaging();
        return failure;
    }
    return {};
}

FileResult FolderStaging::Add(const QString& name, const QByteArray& bytes)
{
    if (staging_.isEmpty())
        return Failure(FileError::Failed, QStringLiteral("not staging"));
    const QByteArray native = QFile::encodeName(name);
    const int fd =
        ::open(Join(staging_, native).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return SystemFailure(errno);
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    int error = 0;
    while (left > 0) {
        const ssize_t done = ::write(fd, data, left);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            error = done < 0 ? errno : ENOSPC;
            break;
        }
        data += done;
        left -= std::size_t(done);
    }
    if (error == 0 && names_.size() < kFilesSyncedEach && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(Join(staging_, native).constData());
        return SystemFailure(error);
    }
    names_.push_back(native);
    return {};
}

FileResult FolderStaging::Commit(QString* failedName)
{
    if (staging_.isEmpty())
        return Failure(FileError::Failed, QStringLiteral("not staging"));
    // Every byte on the disk before any rename: the files past the first
    // few by one sync of the file system.
    if (names_.size() > kFilesSyncedEach && ::syncfs(lock_) != 0 && errno != EINVAL && errno != EROFS)
        return SystemFailure(errno);
    struct Placement {
        QByteArray staged;
        QByteArray finalName;
        bool exists = false;
        mode_t mode = 0;
    };
    std::vector<Placement> placements;
    placements.reserve(names_.size());
    for (const QByteArray& name : names_) {
        Placement placement;
        placement.staged = Join(staging_, name);
        const FileResult checked =
            CheckReplacement(Join(folder_, name), &placement.finalName, &placement.exists, &placement.mode);
        if (!checked) {
            if (failedName)
                *failedName = QFile::decodeName(Join(folder_, name));
            return checked;
        }
        placements.push_back(placement);
    }
    // From here on a kill leaves a commit to finish, not one to undo.
    const int marker = ::open(Join(staging_, kCommitName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (marker < 0 || ::fsync(marker) != 0) {
        const FileResult failure = SystemFailure(errno);
        if (marker >= 0)
            ::close(marker);
        return failure;
    }
    ::close(marker);
    SyncFolder(staging_);
    for (const Placement& placement : placements) {
        if ((placement.exists && ::chmod(placement.staged.constData(), placement.mode) != 0)
            || ::rename(placement.staged.constData(), placement.finalName.constData()) != 0) {
            const FileResult failure = SystemFailure(errno);
            if (failedName)
                *failedName = QFile::decodeName(placement.finalName);
            return failure;
        }
        ++placed_;
    }
    SyncFolder(folder_);
    RemoveStaging();
    return {};
}

}  // namespace frameloom
