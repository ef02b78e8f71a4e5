#include "cli/cli_files.h"

#include "cli/cli_output.h"
#include "cli/native_names.h"

#include <QCryptographicHash>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {

namespace {

CliFiles* current = nullptr;

// A relative symbolic link is resolved from the folder that holds the link, not from the working
// directory, so link targets must be absolute. The buffer doubles while getcwd reports ERANGE; on
// another error the path comes back as it was.
QByteArray absolute(const QByteArray& path)
{
    if (path.startsWith('/'))
        return path;
    QByteArray folder(4096, '\0');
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
    // Covers both a missing dot and a name that starts with its only dot: ".qpa" has slash -1 and
    // dot 0, so it has no suffix, while "leaf.qpa" has dot 4 and gives ".qpa".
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

// mkdir -p on the bytes of path.
bool makeFolders(const QByteArray& path)
{
    // The search starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b". EEXIST is
    // tolerated because another process may have just made the folder; the final isDirectory
    // decides, so a file in the way still fails.
    for (qsizetype slash = path.indexOf('/', 1); ; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (!part.isEmpty() && !isDirectory(part) && ::mkdir(part.constData(), 0777) != 0
            && errno != EEXIST)
            return false;
        if (slash < 0)
            return isDirectory(path);
    }
}

}  // namespace

CliFiles::CliFiles() { current = this; }

CliFiles::~CliFiles()
{
    // Finish empties staged_, so after it this loop has nothing to remove. The links go with
    // links_, whose QTemporaryDir deletes its folder.
    for (const StagedWrite& write : staged_)
        ::unlink(write.staging.constData());
    if (current == this)
        current = nullptr;
}

CliFiles* CliFiles::Current() { return current; }

QString CliFiles::linkTo(const QByteArray& target, const QString& name, const QString& suffix)
{
    if (!links_) {
        links_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/frameloom-cli-XXXXXX"));
        if (!links_->isValid())
            return {};
    }
    // The running number keeps two names with the same suffix apart, as in "1.qpa" and "2.qpa".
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
    return link.isEmpty() ? name : link;
}

QString CliFiles::ForWriting(const QString& name)
{
    if (!HasEscapedBytes(name))
        return name;
    const QByteArray target = absolute(EncodeNativeName(name));
    const qsizetype slash = target.lastIndexOf('/');
    // For a target directly under the root, such as "/x", left(0) would be empty, so the root is
    // named explicitly.
    const QByteArray folder = slash == 0 ? QByteArray("/") : target.left(slash);
    // A staging name of the target's own, so a run that was killed before the
    // rename leaves one file that the next run replaces, not one per run.
    const QString staging =
        QStringLiteral(".frameloom-cli-%1%2")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(target, QCryptographicHash::Sha1).toHex().left(12)))
            .arg(plainSuffix(name));
    const QString folderLink = linkTo(folder, DecodeNativeName(folder), QString());
    if (folderLink.isEmpty())
        return name;
    const QString plain = folderLink + QLatin1Char('/') + staging;
    standIns_.push_back({plain, name});
    // The same file under two paths: the command writes through the link, while Finish uses the
    // real bytes. Staging beside the target keeps both on one file system in the usual case, which
    // rename needs.
    staged_.push_back({folder + '/' + QFile::encodeName(staging), target, name});
    return plain;
}

QString CliFiles::ForFolder(const QString& name)
{
    if (!HasEscapedBytes(name))
        return name;
    // Files written into this folder are not staged, so Finish neither renames nor removes them.
    const QByteArray folder = absolute(EncodeNativeName(name));
    if (!makeFolders(folder))
        return {};
    const QString link = linkTo(folder, name, QString());
    return link.isEmpty() ? QString() : link;
}

int CliFiles::Finish(int status)
{
    std::vector<StagedWrite> staged;
    staged.swap(staged_);
    for (const StagedWrite& write : staged) {
        struct stat info {};
        if (::lstat(write.staging.constData(), &info) != 0)
            continue;   // the command wrote nothing there
        if (status != 0) {
            ::unlink(write.staging.constData());
            continue;
        }
        struct stat existing {};
        // lstat does not follow links, so a symbolic link at the target is refused too instead of
        // being replaced. From the first failure on, status is 1 and the remaining staged files
        // are dropped; those already renamed stay.
        if (::lstat(write.target.constData(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
            ::unlink(write.staging.constData());
            PrintLine(stderr, QStringLiteral("%1: not a regular file; left as it is, nothing written")
                                  .arg(write.name));
            status = 1;
            continue;
        }
        if (::rename(write.staging.constData(), write.target.constData()) != 0) {
            // The reason is read before unlink, which may change errno.
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            ::unlink(write.staging.constData());
            PrintLine(stderr, QStringLiteral("%1: cannot write: %2").arg(write.name, reason));
            status = 1;
        }
    }
    return status;
}

QString CliFiles::Shown(const QString& text) const
{
    if (standIns_.empty())
        return text;
    QString shown = text;
    // Longest first, so a folder's link never cuts into a longer stand-in.
    std::vector<const StandIn*> order;
    for (const StandIn& s : standIns_)
        order.push_back(&s);
    // Numbered links need this order as well: replacing the link ending in "/1" first would also
    // hit the start of the one ending in "/12".
    std::sort(order.begin(), order.end(),
              [](const StandIn* a, const StandIn* b) { return a->plain.size() > b->plain.size(); });
    for (const StandIn* s : order)
        shown.replace(s->plain, s->name);
    return shown;
}

}  // namespace frameloom
