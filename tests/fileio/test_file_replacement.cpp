// Replacing a file: every way the system can fail a write leaves the old
// file as it was and no temporary file; the reason is the system's own.

#include "fileio/file_replacement.h"

#include "support/files.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {
namespace {

QByteArray Content(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7);
    return bytes;
}

// A disk that takes `room` bytes in writes of at most `chunk` bytes each, then
// fails every write with `error` (0: returns 0 bytes written).
struct FailingDisk {
    std::size_t room;
    std::size_t chunk;
    int error;
    FileWriteSystem System()
    {
        FileWriteSystem system;
        system.write = [this](int fd, const char* data, std::size_t size) -> ssize_t {
            if (room == 0) {
                errno = error;
                return error == 0 ? 0 : -1;
            }
            const std::size_t take = std::min({size, chunk, room});
            const ssize_t done = ::write(fd, data, take);
            if (done > 0)
                room -= std::size_t(done);
            return done;
        };
        return system;
    }
};

struct WriteFailure {
    const char* name;
    std::size_t room;
    std::size_t chunk;
    int error;
    const char* reason;
    FileError kind;
};

void PrintTo(const WriteFailure& c, std::ostream* os)
{
    *os << c.name;
}

class FailingWrite : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(FailingWrite, LeavesTheOldFileAndNoTemporary)
{
    const WriteFailure& c = GetParam();
    QTemporaryDir dir;
    const QString target = dir.filePath("keep.qpl");
    const QByteArray old = Content(3000, 'a');
    ASSERT_TRUE(WriteBytes(target, old));

    FailingDisk disk{c.room, c.chunk, c.error};
    const FileWriteSystem system = disk.System();
    const FileResult result = ReplaceFile(target, Content(5000, 'b'), &system);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error, c.kind);
    EXPECT_EQ(result.reason, QString::fromLatin1(c.reason));
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"keep.qpl"});
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, FailingWrite,
    ::testing::Values(WriteFailure{"FullAtOnce", 0, 4096, ENOSPC, "No space left on device", FileError::NoSpace},
                      WriteFailure{"FullAfterShortWrites", 4999, 700, ENOSPC, "No space left on device",
                                   FileError::NoSpace},
                      WriteFailure{"SizeLimit", 1024, 4096, EFBIG, "File too large", FileError::NoSpace},
                      WriteFailure{"Quota", 10, 1, EDQUOT, "Disk quota exceeded", FileError::NoSpace},
                      WriteFailure{"DeviceError", 2048, 4096, EIO, "Input/output error", FileError::Failed},
                      WriteFailure{"NothingWritten", 100, 100, 0, "No space left on device", FileError::NoSpace}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileReplacement, ShortAndInterruptedWritesStillWriteEveryByte)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("a.qpa");
    ASSERT_TRUE(WriteBytes(target, "old"));
    int calls = 0;
    FileWriteSystem system;
    system.write = [&](int fd, const char* data, std::size_t size) -> ssize_t {
        // Every third call is interrupted by a signal; the others take 3 bytes.
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 3));
    };
    const QByteArray content = Content(1000, 'x');
    ASSERT_TRUE(ReplaceFile(target, content, &system).Ok());
    EXPECT_EQ(ReadBytes(target), content);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"a.qpa"});
    EXPECT_GT(calls, 334);
}

// A sync that reports the disk full (delayed allocation) or a failing rename
// fail the save as a failing write does.
TEST(FileReplacement, FailingSyncOrRenameKeepsTheOldFile)
{
    for (const bool syncFails : {true, false}) {
        QTemporaryDir dir;
        const QString target = dir.filePath("s.INI");
        ASSERT_TRUE(WriteBytes(target, "[MainForm]\r\nTop=1\r\n"));
        FileWriteSystem system;
        if (syncFails)
            system.sync = [](int) {
                errno = ENOSPC;
                return -1;
            };
        else
            system.rename = [](const char*, const char*) {
                errno = EXDEV;
                return -1;
            };
        const FileResult result = ReplaceFile(target, Content(400, 'q'), &system);
        EXPECT_FALSE(result.Ok()) << syncFails;
        EXPECT_EQ(result.systemError, syncFails ? ENOSPC : EXDEV);
        EXPECT_EQ(ReadBytes(target), QByteArray("[MainForm]\r\nTop=1\r\n"));
        EXPECT_EQ(FolderEntries(dir.path()), QStringList{"s.INI"});
    }
}

TEST(FileReplacement, ReplacedFileKeepsItsPermissionsAndNewFilesFollowTheUmask)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.qpm");
    ASSERT_TRUE(WriteBytes(kept, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(kept, "new").Ok());
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const mode_t mask = ::umask(027);
    const QString fresh = dir.filePath("fresh.qpm");
    const bool made = ReplaceFile(fresh, "new").Ok();
    ::umask(mask);
    ASSERT_TRUE(made);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(FileReplacement, LinkStaysAndTheFileItNamesIsReplaced)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.qpa");
    const QString link = dir.filePath("link.qpa");
    ASSERT_TRUE(WriteBytes(real, "old"));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(ReplaceFile(link, "new").Ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(real), QByteArray("new"));
}

// What is not a regular file is never replaced: a FIFO stays a FIFO, a
// folder a folder.
TEST(FileReplacement, OnlyRegularFilesAreReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.qpa");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const FileResult onFifo = ReplaceFile(fifo, "bytes");
    EXPECT_EQ(onFifo.error, FileError::NotRegular);
    EXPECT_FALSE(onFifo.reason.isEmpty());
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.qpa"));
    EXPECT_EQ(ReplaceFile(dir.filePath("folder.qpa"), "bytes").error, FileError::NotRegular);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.qpa")).isDir());
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"fifo.qpa", "folder.qpa"}));
}

TEST(FileReplacement, MissingFolderIsNamed)
{
    QTemporaryDir dir;
    const FileResult result = ReplaceFile(dir.filePath("gone/x.qpl"), "bytes");
    EXPECT_EQ(result.error, FileError::Missing);
    EXPECT_TRUE(result.reason.contains(dir.filePath("gone"))) << result.reason.toStdString();
}

// A file where the folder should be: the system's own reason.
TEST(FileReplacement, FolderThatIsAFileFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("plain"), "not a folder"));
    const FileResult result = ReplaceFile(dir.filePath("plain/x.qpl"), "bytes");
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(ReadBytes(dir.filePath("plain")), QByteArray("not a folder"));
}

// A killed save leaves its temporary file unlocked; the next save of the same
// target removes it, and touches nothing else: not a live save's locked
// temporary file, not another target's, not names that only look similar.
TEST(FileReplacement, NextSaveRemovesWhatKilledSavesLeft)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("keep.qpl");
    ASSERT_TRUE(WriteBytes(target, "old"));
    const QStringList stale{".keep.qpl.partial", ".keep.qpl.2.partial"};
    const QStringList kept{".keep.qpl.1.partial", ".other.qpl.partial",   "keep.qpl.Ab3dE9",
                           ".keep.qpl.x.partial", ".keep.qpl.16.partial", "keep.qpl.bak"};
    for (const QString& name : stale + kept)
        ASSERT_TRUE(WriteBytes(dir.filePath(name), "leftover"));
    // A save in progress elsewhere holds its lock.
    const int live = ::open(QFile::encodeName(dir.filePath(".keep.qpl.1.partial")).constData(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_TRUE(ReplaceFile(target, "new").Ok());
    ::close(live);
    QStringList expected = kept;
    expected << "keep.qpl";
    expected.sort();
    EXPECT_EQ(FolderEntries(dir.path()), expected);
    EXPECT_EQ(ReadBytes(target), QByteArray("new"));

    // Once its writer is gone, the formerly live one is stale too.
    EXPECT_EQ(RemoveStaleTemporaries(target), 1);
}

// While another save of the same target holds the first temporary name, a
// save takes the next one and still replaces the file.
TEST(FileReplacement, SavesOfTheSameTargetAtOnceUseTheirOwnTemporaries)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("a.qpa");
    FileReplacement first(target);
    ASSERT_TRUE(first.Write("first").Ok());
    ASSERT_TRUE(ReplaceFile(target, "second").Ok());
    EXPECT_EQ(ReadBytes(target), QByteArray("second"));
    ASSERT_TRUE(first.Commit().Ok());
    EXPECT_EQ(ReadBytes(target), QByteArray("first"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"a.qpa"});
}

// Several replacements written before any is committed (the bulk save):
// discarding one, or destroying it uncommitted, leaves its target alone.
TEST(FileReplacement, UncommittedReplacementsLeaveTheirTargets)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a01.qpl");
    const QString b = dir.filePath("a02.qpl");
    ASSERT_TRUE(WriteBytes(a, "old a"));
    ASSERT_TRUE(WriteBytes(b, "old b"));
    {
        FileReplacement first(a);
        FileReplacement second(b);
        ASSERT_TRUE(first.Write("new a").Ok());
        ASSERT_TRUE(second.Write("new b").Ok());
        EXPECT_EQ(FolderEntries(dir.path()).size(), 4) << "two temporary files while both are pending";
        ASSERT_TRUE(first.Commit().Ok());
        second.Discard();
        EXPECT_FALSE(second.Commit().Ok()) << "nothing left to commit";
    }
    EXPECT_EQ(ReadBytes(a), QByteArray("new a"));
    EXPECT_EQ(ReadBytes(b), QByteArray("old b"));
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"a01.qpl", "a02.qpl"}));
}

// A name may have 255 bytes; the temporary names of a long one stay short,
// and two long names that begin alike do not share them.
TEST(FileReplacement, TemporaryNamesOfLongNamesStayShort)
{
    QTemporaryDir dir;
    const QString longName = QString(246, QLatin1Char('n')) + QStringLiteral("a.gif");
    ASSERT_EQ(QFile::encodeName(longName).size(), 251);
    const QString target = dir.filePath(longName);
    ASSERT_TRUE(ReplaceFile(target, "first").Ok());
    ASSERT_TRUE(ReplaceFile(target, "second").Ok()) << "replacing it too";
    EXPECT_EQ(ReadBytes(target), QByteArray("second"));

    const QByteArray a = QFile::encodeName(target);
    const QByteArray b = QFile::encodeName(dir.filePath(QString(246, QLatin1Char('n')) + QStringLiteral("b.gif")));
    for (int k : {0, 15}) {
        const QByteArray name = TemporaryNameOf(a, k).mid(a.lastIndexOf('/') + 1);
        EXPECT_LE(name.size(), 90) << name.constData();
        EXPECT_TRUE(name.startsWith('.') && name.endsWith(".partial")) << name.constData();
        EXPECT_NE(TemporaryNameOf(a, k), TemporaryNameOf(b, k));
    }
    EXPECT_EQ(TemporaryNameOf(QByteArray("/d/short.qpa"), 0), QByteArray("/d/.short.qpa.partial"));
    EXPECT_EQ(TemporaryNameOf(QByteArray("short.qpa"), 2), QByteArray("./.short.qpa.2.partial"));
}

// A writer that writes the temporary file itself (an encoder): through the
// descriptor, seeking back to fill in a header, then Finish and Commit.
TEST(FileReplacement, WriterWritesTheTemporaryFileThroughItsDescriptor)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("out.mp4");
    ASSERT_TRUE(WriteBytes(target, "old"));
    FileReplacement file(target);
    ASSERT_EQ(file.Descriptor(), -1);
    ASSERT_TRUE(file.Open().Ok());
    ASSERT_GE(file.Descriptor(), 0);
    EXPECT_EQ(QFileInfo(file.TemporaryPath()).fileName(), QStringLiteral(".out.mp4.partial"));
    ASSERT_TRUE(file.Append("....body", 8).Ok());
    ASSERT_EQ(::pwrite(file.Descriptor(), "head", 4, 0), 4);
    EXPECT_EQ(ReadBytes(target), QByteArray("old")) << "nothing replaced before the commit";
    EXPECT_FALSE(file.Commit().Ok()) << "not before Finish";
    ASSERT_TRUE(file.Finish().Ok());
    ASSERT_TRUE(file.Commit().Ok());
    EXPECT_EQ(ReadBytes(target), QByteArray("headbody"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"out.mp4"});
}

// A long write leaves time for the target to change: a FIFO made in its
// place meanwhile is not replaced either.
TEST(FileReplacement, TargetThatBecameAFifoMeanwhileIsNotReplaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("x.gif");
    FileReplacement file(target);
    ASSERT_TRUE(file.Write("frames").Ok());
    ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    const FileResult committed = file.Commit();
    EXPECT_EQ(committed.error, FileError::NotRegular);
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"x.gif"});
}

// In a sticky folder that everyone may write, a link of another user is not
// followed (the kernel's protected_symlinks rule, whatever the system's
// setting): it may point at a file of ours that they want overwritten. Links
// of our own and of the folder's owner are followed there; elsewhere every
// link is. Making another user's link needs root.
TEST(FileReplacement, AnotherUsersLinkInASharedStickyFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another user's link needs root";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString victim = dir.filePath("victim.qpa");
    ASSERT_TRUE(WriteBytes(victim, "mine"));
    const QString shared = dir.filePath("shared");
    const QString plain = dir.filePath("plain");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("plain"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0777), 0);
    const auto linkOf = [&](const QString& folder, const char* name, uid_t owner) {
        const QString link = QDir(folder).filePath(QLatin1String(name));
        EXPECT_TRUE(QFile::link(victim, link));
        EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), owner, owner), 0);
        return link;
    };

    const QString theirs = linkOf(shared, "out.qpa", test::kNobody);
    const FileResult refused = ReplaceFile(theirs, "overwritten");
    EXPECT_EQ(refused.error, FileError::PermissionDenied);
    EXPECT_TRUE(refused.reason.contains("symbolic link")) << refused.reason.toStdString();
    EXPECT_EQ(ReadBytes(victim), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(theirs).isSymLink());
    EXPECT_EQ(FolderEntries(shared), QStringList{"out.qpa"}) << "no temporary file left";
    EXPECT_FALSE(PlaceFile(QFile::encodeName(dir.filePath("none")), QFile::encodeName(theirs)).Ok());

    EXPECT_TRUE(ReplaceFile(linkOf(shared, "own.qpa", 0), "by our own link").Ok());
    EXPECT_EQ(ReadBytes(victim), QByteArray("by our own link"));
    EXPECT_TRUE(ReplaceFile(linkOf(plain, "theirs.qpa", test::kNobody), "not a sticky folder").Ok());
    EXPECT_EQ(ReadBytes(victim), QByteArray("not a sticky folder"));
    // The folder's owner's link is as trusted as the folder.
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), test::kNobody, test::kNobody), 0);
    EXPECT_TRUE(ReplaceFile(theirs, "by the folder's owner").Ok());
    EXPECT_EQ(ReadBytes(victim), QByteArray("by the folder's owner"));
}

// A file written elsewhere (a staged write of the command line) moved into
// place by the same rules: through a link, keeping the target's mode, never
// over a FIFO.
TEST(FileReplacement, PlacedFileFollowsTheRulesOfAReplacement)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.qpl");
    const QString link = dir.filePath("link.qpl");
    ASSERT_TRUE(WriteBytes(real, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(real, link));
    const QString staged = dir.filePath("staged");
    ASSERT_TRUE(WriteBytes(staged, "new"));
    ASSERT_EQ(::chmod(QFile::encodeName(staged).constData(), 0644), 0);
    ASSERT_TRUE(PlaceFile(QFile::encodeName(staged), QFile::encodeName(link)).Ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(real), QByteArray("new"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);

    const QString fifo = dir.filePath("fifo.qpl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(WriteBytes(staged, "again"));
    EXPECT_EQ(PlaceFile(QFile::encodeName(staged), QFile::encodeName(fifo)).error, FileError::NotRegular);
    EXPECT_FALSE(QFileInfo::exists(staged)) << "the staged file is removed";
}

// A file one may not write is not replaced by renaming over it (as root the
// system allows the write, so the body runs as nobody).
TEST(FileReplacement, ReadOnlyFileIsRefused)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString target = dir.filePath("ro.gif");
    ASSERT_TRUE(WriteBytes(target, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), ::geteuid() == 0 ? test::kNobody : ::geteuid(),
                      ::getegid() == 0 ? test::kNobody : ::getegid()),
              0);
    const int status = test::RunUnprivileged([&] {
        const FileResult result = ReplaceFile(target, "new");
        return result.error == FileError::PermissionDenied ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(target), QByteArray("old"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{"ro.gif"});
}

}  // namespace
}  // namespace frameloom
