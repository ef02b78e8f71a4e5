// Readers open regular files only: a FIFO is refused at once instead of
// waiting for a writer, and every refusal says what the file is or why it
// could not be read.

#include "fileio/regular_file.h"

#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace frameloom {
namespace {

// A regression would block forever in open(); the alarm ends the test instead.
class RegularFile : public ::testing::Test {
protected:
    // SIGALRM keeps its default action here, which kills the whole test process, so a reader stuck
    // in open() shows up as a crash after 20 seconds and the remaining tests do not run.
    void SetUp() override { ::alarm(20); }
    // Cancels the pending alarm. Without this the countdown would run on after the test and could
    // kill a later, unrelated one.
    void TearDown() override { ::alarm(0); }
    QTemporaryDir dir_;
};

TEST_F(RegularFile, FifoIsRefusedWithoutWaiting)
{
    const QString fifo = dir_.filePath("pipe.qpa");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FileResult result;
    EXPECT_EQ(OpenRegularFile(fifo, &result), -1);
    EXPECT_EQ(result.error, FileError::NotRegular);
    EXPECT_EQ(result.reason, QStringLiteral("not a regular file (a FIFO)"));

    // The same FIFO goes through the other ways of reading: the overload taking a QFile must leave
    // it closed, the stream must come back null, and the bounded read must refuse too.
    QFile file(fifo);
    EXPECT_EQ(OpenRegularFile(file).error, FileError::NotRegular);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(OpenRegularStream(fifo), nullptr);
    QByteArray bytes;
    EXPECT_EQ(ReadRegularFile(fifo, 100, &bytes).error, FileError::NotRegular);
}

// One path that cannot be opened, with the error and the exact reason text expected for it.
struct OpenCase {
    const char* name;
    FileError error;
    const char* reason;
};

TEST_F(RegularFile, EveryRefusalSaysWhy)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.jpg"));
    const OpenCase cases[] = {
        {"folder.jpg", FileError::NotRegular, "not a regular file (a folder)"},
        {"missing.png", FileError::Missing, "No such file or directory"},
        {"", FileError::Missing, "no file name"},
    };
    for (const OpenCase& c : cases) {
        // The empty name becomes a null path. Joining it with filePath() would give the temporary
        // folder itself and merely repeat the folder case.
        const QString path = *c.name ? dir_.filePath(c.name) : QString();
        FileResult result;
        EXPECT_EQ(OpenRegularFile(path, &result), -1) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_EQ(result.reason, QString::fromLatin1(c.reason)) << c.name;
    }
    EXPECT_EQ(OpenRegularStream("/dev/zero"), nullptr) << "a device never ends";
}

TEST_F(RegularFile, UnreadableFileIsPermissionDeniedAlsoUnderRoot)
{
    const QString path = dir_.filePath("secret.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8 not really");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    // QTemporaryDir creates its folder for the owner alone. Without opening it to others, the
    // unprivileged caller would be stopped at the folder, and the file's own mode 0 would never be
    // tested.
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
    // Root ignores permission bits, so the check has to run without that privilege. The number
    // returned tells which check failed: 1 the open succeeded, 2 wrong error, 3 wrong reason.
    const int status = test::RunUnprivileged([&] {
        FileResult result;
        if (OpenRegularFile(path, &result) != -1)
            return 1;
        if (result.error != FileError::PermissionDenied)
            return 2;
        return result.reason == QLatin1String("Permission denied") ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(RegularFile, ReadingStopsAtTheLimit)
{
    const QString path = dir_.filePath("big.INI");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1001, 'x'));
    file.close();
    // Starts with old content so that the refusal is seen to empty the buffer. The limit is
    // inclusive: 1001 bytes are refused at 1000 and read whole at 1001.
    QByteArray bytes("stale");
    EXPECT_EQ(ReadRegularFile(path, 1000, &bytes).error, FileError::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    ASSERT_TRUE(ReadRegularFile(path, 1001, &bytes).Ok());
    EXPECT_EQ(bytes, QByteArray(1001, 'x'));
}

}  // namespace
}  // namespace frameloom
