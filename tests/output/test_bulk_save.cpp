/*
 * Tests SaveAllStills(), which writes the frames of a sequence as numbered files into a folder
 * named like the files. Stills() builds the sequence, the save goes to a temporary folder, and the
 * tests then look at the result, the bytes on disk and the sequence itself. The rule behind most
 * failure cases is all or nothing: a frame that cannot be encoded or a file that cannot be written
 * leaves no still of that save behind.
 */
#include "output/bulk_save.h"
#include "panelfile/panel_file_reader.h"
#include "support/files.h"
#include "support/output_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// Counts the reports and ignores their details, so a test can tell one report from none or
// several.
struct CountingReporter : SizeLimitReporter {
    int calls = 0;
    void ReportSizeLimit(PanelFileKind, qint64, qint64) override { ++calls; }
};

OutputSequence Stills(std::initializer_list<QImage> frames)
{
    OutputSequence s;
    for (const QImage& f : frames)
        s.InsertFrame(-1, f);
    // A place that is neither the first nor the last of three frames, so a save that moved the
    // sequence to either end would be noticed.
    s.SetCurrentIndex(1);
    return s;
}

TEST(BulkSave, ThreeLargeStills)
{
    QTemporaryDir dir;
    OutputSequence s = Stills({test::Stripes(256, 64, 0), test::Stripes(256, 64, 1), test::Stripes(256, 64, 2)});
    const BulkSaveResult r = SaveAllStills(s, FrameSize::Large, dir.path(), "ab", nullptr);
    ASSERT_EQ(r.status, BulkSaveStatus::Saved) << r.error.toStdString();
    ASSERT_EQ(r.written.size(), 3);
    EXPECT_EQ(s.CurrentIndex(), 1);  // reading the frames does not move the sequence
    for (int i = 0; i < 3; ++i) {
        // Numbers start at 1 and have two digits: i = 0 gives ab/ab01.qpl.
        const QString path = dir.filePath(QString("ab/ab0%1.qpl").arg(i + 1));
        const QByteArray bytes = ReadBytes(path);
        // Ends the test on a short file before the bytes from 516 on are read.
        ASSERT_GT(bytes.size(), 528) << path.toStdString();
        EXPECT_EQ(bytes.left(4), QByteArray("pl\0\1", 4));
        // 528 + N: header, palette, chunk length field, type, data, CRC.
        const quint32 n =
            (quint8(bytes[516]) << 24) | (quint8(bytes[517]) << 16) | (quint8(bytes[518]) << 8) | quint8(bytes[519]);
        // Nothing may follow the chunk: 516 bytes before it, 4 each for length, type and CRC make
        // 528, so a data length of 1000 means a file of 1528 bytes.
        EXPECT_EQ(bytes.size(), 528 + qint64(n));
        ImagingEngine large, small;
        ASSERT_EQ(ReadPanelFile(path, large, small), PanelFileStatus::Ok);
        EXPECT_EQ(large.BitmapListCount(), 1);
    }
}

TEST(BulkSave, SmallStillsAreFixedSize)
{
    QTemporaryDir dir;
    OutputSequence s = Stills({test::Stripes(64, 64, 0), test::Stripes(64, 64, 3)});
    const BulkSaveResult r = SaveAllStills(s, FrameSize::Small, dir.path(), "sm", nullptr);
    ASSERT_EQ(r.status, BulkSaveStatus::Saved) << r.error.toStdString();
    // The size does not depend on the picture: another stripe pattern gives the same 4616 bytes in
    // a later test.
    EXPECT_EQ(QFileInfo(dir.filePath("sm/sm02.qpm")).size(), 4616);
}

TEST(BulkSave, SecondOverLimitWritesNothing)
{
    QTemporaryDir dir;
    // Noise hardly compresses, so the middle frame goes over the limit while its striped
    // neighbours fit.
    OutputSequence s = Stills({test::Stripes(256, 64, 0), test::Noise(256, 64, 7), test::Stripes(256, 64, 2)});
    CountingReporter reporter;
    const BulkSaveResult r = SaveAllStills(s, FrameSize::Large, dir.path(), "ab", &reporter);
    EXPECT_EQ(r.status, BulkSaveStatus::EncodeFailed);
    // Counted from 0, unlike the numbers in the file names.
    EXPECT_EQ(r.failedFrame, 1);
    EXPECT_EQ(reporter.calls, 1);
    // The first frame could be encoded, yet not even the folder exists, so the encoding of the
    // frames has to come before the first write.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ab")));
    EXPECT_EQ(s.Count(), 3);
}

TEST(BulkSave, ExistingFolderKeepsOtherFilesAndReplacesStills)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("ab"));
    QFile other(dir.filePath("ab/notes.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    other.close();
    QFile old(dir.filePath("ab/ab01.qpm"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    OutputSequence s = Stills({test::Stripes(64, 64, 0)});
    ASSERT_EQ(SaveAllStills(s, FrameSize::Small, dir.path(), "ab", nullptr).status, BulkSaveStatus::Saved);
    EXPECT_EQ(ReadBytes(dir.filePath("ab/notes.txt")), "keep");
    EXPECT_EQ(QFileInfo(dir.filePath("ab/ab01.qpm")).size(), 4616);
    // The two are notes.txt and the replaced ab01.qpm.
    EXPECT_EQ(QDir(dir.filePath("ab")).entryList(QDir::Files).size(), 2);  // no temporaries left
}

TEST(BulkSave, FolderThatCannotBeCreatedIsReportedNotFatal)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("ab"));  // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OutputSequence s = Stills({test::Stripes(64, 64, 0), test::Stripes(64, 64, 1)});
    const BulkSaveResult r = SaveAllStills(s, FrameSize::Small, dir.path(), "ab", nullptr);
    EXPECT_EQ(r.status, BulkSaveStatus::WriteFailed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(s.Count(), 2);
    // The file in the way is left as it was, not written over.
    EXPECT_EQ(QFileInfo(dir.filePath("ab")).size(), 0);
}

TEST(BulkSave, FileThatCannotBeWrittenLeavesNoStill)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("ab"));
    // A folder where the second still should go: that file cannot be created.
    ASSERT_TRUE(QDir(dir.filePath("ab")).mkdir("ab02.qpm"));
    OutputSequence s = Stills({test::Stripes(64, 64, 0), test::Stripes(64, 64, 1)});
    const BulkSaveResult r = SaveAllStills(s, FrameSize::Small, dir.path(), "ab", nullptr);
    EXPECT_EQ(r.status, BulkSaveStatus::WriteFailed);
    // The first still had no obstacle of its own, but it must not remain once the second fails.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ab/ab01.qpm")));
}

TEST(BulkSave, NothingToSaveAndUnusableName)
{
    QTemporaryDir dir;
    OutputSequence empty;
    EXPECT_EQ(SaveAllStills(empty, FrameSize::Large, dir.path(), "ab", nullptr).status, BulkSaveStatus::NothingToSave);
    OutputSequence s = Stills({test::Stripes(64, 64, 0)});
    // As a folder name ".." would lead out of the chosen folder into its parent.
    EXPECT_EQ(SaveAllStills(s, FrameSize::Small, dir.path(), "..", nullptr).status, BulkSaveStatus::WriteFailed);
    // The folder to save into has to exist already; the save does not create it.
    EXPECT_EQ(SaveAllStills(s, FrameSize::Small, dir.filePath("missing"), "ab", nullptr).status,
              BulkSaveStatus::WriteFailed);
}

}  // namespace
}  // namespace frameloom
