#include "cli/cli_files.h"

#include "cli/cli_output.h"
#include "cli/native_names.h"
#include "encoding/shell_quoting.h"
#include "fileio/file_replacement.h"

#include <QCryptographicHash>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {

namespace {

CliFiles* current = nullptr;

// Link targets must be absolute, since a relative one would be resolved from the link's own
// folder. Works on bytes, so names that are not UTF-8 survive unchanged.
QByteArray absolute(const QByteArray& path)
{
    if (path.startsWith('/'))
        return path;
    QByteArray folder(4096, '\0');
    // ERANGE means that the buffer is too small, so it is doubled and the call repeated.
    while (::getcwd(folder.data(), std::size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return path;
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(std::strlen(folder.constData())));
    return folder + '/' + path;
}

// The extension of path's last component when it is plain text (".qpa"),
// else nothing: the libraries choose readers and writers by it.
QString plainSuffix(const QString& name)
{
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Also covers a name without a dot and a hidden file: in "a/.qpa" the slash is at 1 and the
    // dot at 2, so there is no suffix, while "a/b.qpa" gives ".qpa".
    if (dot <= slash + 1)
        return {};
    const QString suffix = name.mid(dot);
    return HasEscapedBytes(suffix) ? QString() : suffix;
}

bool isDirectory(const QByteArray& path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p on the bytes of path; 0 or the system's error.
int makeFolders(const QByteArray& path)
{
    // The search starts at 1 to skip the root's slash. "/a/b" is handled as "/a", then, when no
    // slash is left, as the whole path.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        // EEXIST is accepted because another process may make the folder between the check and
        // mkdir. If something other than a folder has the name, a later step fails.
        if (!part.isEmpty() && !isDirectory(part) && ::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            return isDirectory(path) ? 0 : ENOTDIR;
    }
}

// write() may take fewer bytes than asked for, so it is repeated from where it stopped, and also
// after an interrupting signal.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace

CliFiles::CliFiles()
{
    current = this;
}

// Deletes what was staged when Finish was not reached. This body runs before links_ is destroyed,
// which removes the private folder.
CliFiles::~CliFiles()
{
    for (const StagedWrite& write : staged_)
        ::unlink(write.staging.constData());
    // A newer instance may have taken over `current`; it is then left alone.
    if (current == this)
        current = nullptr;
}

CliFiles* CliFiles::Current()
{
    return current;
}

// Made on first need, so a run with ordinary names creates no folder. After a failure the invalid
// object is kept and later calls fail without another try.
bool CliFiles::makePrivateFolder()
{
    if (!links_)
        links_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/frameloom-cli-XXXXXX"));
    return links_->isValid();
}

// Makes a numbered link such as "3.qpa" to `target` and records that it stands for `name`. Returns
// an empty string, with nothing recorded, when the folder or the link cannot be made.
QString CliFiles::linkTo(const QByteArray& target, const QString& name, const QString& suffix)
{
    if (!makePrivateFolder())
        return {};
    const QString link = links_->filePath(QStringLiteral("%1%2").arg(++linkCount_).arg(suffix));
    if (::symlink(target.constData(), QFile::encodeName(link).constData()) != 0)
        return {};
    standIns_.push_back({link, name});
    return link;
}

QString CliFiles::ForReading(const QString& name)
{
    if (!HasEscapedBytes(name))
        return name;
    const QString link = linkTo(absolute(EncodeNativeName(name)), name, plainSuffix(name));
    // Without a link the command gets the name as given.
    return link.isEmpty() ? name : link;
}

QString CliFiles::ForWriting(const QString& name, const QString& suffix)
{
    if (name == QLatin1String("-")) {
        if (!makePrivateFolder())
            return name;
        const QString plain = links_->filePath(QStringLiteral("%1-standard-output%2").arg(++linkCount_).arg(suffix));
        standIns_.push_back({plain, name});
        // The empty target is what tells Finish to copy this file to standard output.
        staged_.push_back({QFile::encodeName(plain), QByteArray(), name});
        standardOutput_ = true;
        return plain;
    }
    if (!HasEscapedBytes(name))
        return name;
    const QByteArray target = absolute(EncodeNativeName(name));
    const qsizetype slash = target.lastIndexOf('/');
    // For a target directly under the root, such as "/x", left(0) would be empty, so the root is
    // spelled out.
    const QByteArray folder = slash == 0 ? QByteArray("/") : target.left(slash);
    // A staging name of the target's own, so a run that was killed before the
    // rename leaves one file that the next run replaces, not one per run.
    const QString staging =
        QStringLiteral(".frameloom-cli-%1%2")
            .arg(QString::fromLatin1(QCryptographicHash::hash(target, QCryptographicHash::Sha1).toHex().left(12)))
            .arg(plainSuffix(name));
    const QString folderLink = linkTo(folder, DecodeNativeName(folder), QString());
    if (folderLink.isEmpty())
        return name;
    const QString plain = folderLink + QLatin1Char('/') + staging;
    standIns_.push_back({plain, name});
    // Holds the real path rather than the one through the link, so Finish can reach the file
    // without the private folder. Staging and target share a folder, which keeps the final rename
    // within one file system.
    staged_.push_back({folder + '/' + QFile::encodeName(staging), target, name});
    return plain;
}

QString CliFiles::ForFolder(const QString& name, QString* reason)
{
    const QByteArray folder = absolute(EncodeNativeName(name));
    // Folders are made through the real bytes of the name, before any link to them.
    if (const int error = makeFolders(folder); error != 0) {
        *reason = DescribeSystemError(error);
        return {};
    }
    if (!HasEscapedBytes(name))
        return name;
    const QString link = linkTo(folder, name, QString());
    if (link.isEmpty())
        *reason = QStringLiteral("cannot reach the folder by its name");
    return link;
}

int CliFiles::finishStandardOutput(const StagedWrite& write)
{
    const int fd = ::open(write.staging.constData(), O_RDONLY | O_CLOEXEC);
    bool written = fd >= 0;
    char buffer[65536];
    while (written) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is the end of the file and means success; a negative count is a read error.
            written = n == 0;
            break;
        }
        written = writeAll(STDOUT_FILENO, buffer, std::size_t(n));
    }
    // Saved at once, because close and unlink may change errno.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    ::unlink(write.staging.constData());
    if (written)
        return 0;
    PrintError(QStringLiteral("standard output: %1").arg(DescribeSystemError(error)));
    return 1;
}

// Handles the staged files in the order they were requested. The first failure sets status to 1,
// so the files after it are deleted instead of placed; those already placed stay.
int CliFiles::Finish(int status)
{
    std::vector<StagedWrite> staged;
    // Emptying the member first means that neither the destructor nor a second Finish handles
    // these files again.
    staged.swap(staged_);
    for (const StagedWrite& write : staged) {
        struct stat info {};
        if (::lstat(write.staging.constData(), &info) != 0)
            continue;  // the command wrote nothing there
        if (status != 0) {
            ::unlink(write.staging.constData());
            continue;
        }
        if (write.target.isEmpty()) {
            status = finishStandardOutput(write);
            continue;
        }
        // The rules of every replacement: links followed (not another
        // user's in a shared folder), only a regular file replaced, its
        // permissions kept.
        const FileResult placed = PlaceFile(write.staging, write.target);
        if (placed.error == FileError::NotRegular) {
            PrintFileError(write.name, QStringLiteral("not a regular file; left as it is, nothing written"));
            status = 1;
        } else if (!placed) {
            PrintFileError(write.name, QStringLiteral("cannot write: %1").arg(placed.reason));
            status = 1;
        }
    }
    return status;
}

// Replaces plain text wherever it occurs, so it also works on messages built by the libraries. The
// order matters with numbered links: replacing ".../1" first would damage ".../12".
QString CliFiles::Shown(const QString& text) const
{
    if (standIns_.empty())
        return text;
    QString shown = text;
    // Longest first, so a folder's link never cuts into a longer stand-in.
    std::vector<const StandIn*> order;
    for (const StandIn& s : standIns_)
        order.push_back(&s);
    std::sort(order.begin(), order.end(),
              [](const StandIn* a, const StandIn* b) { return a->plain.size() > b->plain.size(); });
    for (const StandIn* s : order)
        shown.replace(s->plain, QuotedName(s->name));
    return shown;
}

// Matches whole names only and adds no quoting, so the result can be used as a file name again.
QString CliFiles::Given(const QString& name) const
{
    for (const StandIn& s : standIns_)
        if (s.plain == name)
            return s.name;
    return name;
}

}  // namespace frameloom
