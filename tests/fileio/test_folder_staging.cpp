// Files written into a folder together: nothing replaced until every file is
// written and every target checked; a killed writer's staging is thrown away
// or, when it was killed while putting its files in place, finished.

#include "fileio/folder_staging.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {
namespace {

TEST(FolderStaging, FilesArePutInPlaceOnlyTogether)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.png"), "old a"));
    ASSERT_TRUE(WriteBytes(dir.filePath("other.txt"), "the user's"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("a.png")).constData(), 0600), 0);
    {
        FolderStaging staging(dir.path());
        ASSERT_TRUE(staging.Open().Ok());
        ASSERT_TRUE(staging.Add("a.png", "new a").Ok());
        ASSERT_TRUE(staging.Add("b.png", "new b").Ok());
        EXPECT_EQ(ReadBytes(dir.filePath("a.png")), QByteArray("old a")) << "nothing in place before the commit";
        EXPECT_FALSE(QFile::exists(dir.filePath("b.png")));
        ASSERT_TRUE(staging.Commit().Ok());
        EXPECT_EQ(staging.Placed(), 2);
    }
    EXPECT_EQ(ReadBytes(dir.filePath("a.png")), QByteArray("new a"));
    EXPECT_EQ(ReadBytes(dir.filePath("b.png")), QByteArray("new b"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("a.png")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u) << "a replaced file keeps its permissions";
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"a.png", "b.png", "other.txt"}));
}

// One target in the way (a FIFO) refuses the whole commit before any rename;
// a staging given up leaves nothing behind.
TEST(FolderStaging, OneTargetInTheWayPutsNothingInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.png"), "old a"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("b.png")).constData(), 0600), 0);
    {
        FolderStaging staging(dir.path());
        ASSERT_TRUE(staging.Open().Ok());
        ASSERT_TRUE(staging.Add("a.png", "new a").Ok());
        ASSERT_TRUE(staging.Add("b.png", "new b").Ok());
        QString failed;
        const FileResult committed = staging.Commit(&failed);
        EXPECT_EQ(committed.error, FileError::NotRegular);
        EXPECT_EQ(failed, dir.filePath("b.png"));
        EXPECT_EQ(staging.Placed(), 0);
    }
    EXPECT_EQ(ReadBytes(dir.filePath("a.png")), QByteArray("old a"));
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"a.png", "b.png"}));
    {
        FolderStaging given(dir.path());
        ASSERT_TRUE(given.Open().Ok());
        ASSERT_TRUE(given.Add("c.png", "never").Ok());
    }
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{"a.png", "b.png"}));
}

// What killed writers left: a staging killed before its renames is thrown
// away, one killed during them is finished; a live one (locked) is left.
TEST(FolderStaging, KilledStagingsAreThrownAwayOrFinished)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteBytes(dir.filePath("a.png"), "old a"));
    ASSERT_TRUE(WriteBytes(dir.filePath("b.png"), "old b"));
    const auto staged = [&](const char* name, bool committing, const QByteArray& a, const QByteArray& b) {
        const QString staging = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(QDir(dir.path()).mkdir(QLatin1String(name)));
        EXPECT_TRUE(WriteBytes(staging + "/.lock", {}));
        if (committing) {
            EXPECT_TRUE(WriteBytes(staging + "/.commit", {}));
        }
        if (!a.isEmpty()) {
            EXPECT_TRUE(WriteBytes(staging + "/a.png", a));
        }
        if (!b.isEmpty()) {
            EXPECT_TRUE(WriteBytes(staging + "/b.png", b));
        }
        return staging;
    };
    staged(".staging-AAAAAA.partial", false, "before a", "before b");
    // Killed after putting a.png in place: b.png is still staged.
    staged(".staging-BBBBBB.partial", true, {}, "new b");
    const QString live = staged(".staging-CCCCCC.partial", false, "live a", {});
    const int lock = ::open(QFile::encodeName(live + "/.lock").constData(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    EXPECT_EQ(FolderStaging::RemoveStaleStagings(dir.path()), 2);
    EXPECT_EQ(ReadBytes(dir.filePath("a.png")), QByteArray("old a"));
    EXPECT_EQ(ReadBytes(dir.filePath("b.png")), QByteArray("new b")) << "the interrupted commit is finished";
    EXPECT_EQ(FolderEntries(dir.path()), (QStringList{".staging-CCCCCC.partial", "a.png", "b.png"}));
    ::close(lock);
    FolderStaging next(dir.path());
    ASSERT_TRUE(next.Open().Ok()) << "removes the one whose writer is gone now";
    EXPECT_FALSE(QFile::exists(live));
}

}  // namespace
}  // namespace frameloom
