/*
 * Checks the rules that files pass on their way into a source list: the limits on their number and
 * total size, the order they are inserted in, the wait for a loader and the trial load. Sizes come
 * from lambdas, so totals of several gigabytes need no files on disk. FakeClock replaces the
 * system clock and moves only when it is paused, so waiting takes no real time. The trial load
 * runs on small pictures and junk written to a temporary directory, first one file at a time, then
 * as a list with progress and announcements.
 */
#include "source/import_rules.h"
#include "source/source_list.h"
#include "support/source_fixtures.h"
#include "support/stopping_progress.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// 99 names pass and the hundredth is refused. The size function counts its calls, which shows
// whether any file was measured.
TEST(ImportLimitsTest, FileCountIsJudgedBeforeSizes)
{
    int measured = 0;
    auto small = [&](const QString&) {
        ++measured;
        return qint64(10);
    };
    QStringList names;
    for (int i = 0; i < 99; ++i)
        names << QStringLiteral("f%1.jpg").arg(i);
    EXPECT_EQ(CheckImportLimits(names, small), ImportLimit::Ok);
    names << QStringLiteral("last.jpg");
    // The accepted run above may have measured files, so the count starts again. Staying at 0
    // proves that too many names are refused before a size is asked for.
    measured = 0;
    EXPECT_EQ(CheckImportLimits(names, small), ImportLimit::TooManyFiles);
    EXPECT_EQ(measured, 0);
}

TEST(ImportLimitsTest, SizesAreSummedIn64Bits)
{
    const qint64 gib = 1LL << 30;
    auto sizes = [](qint64 each) { return [each](const QString&) { return each; }; };
    // Two files of 536,870,911 bytes make 1,073,741,822, just under 1 GiB, and pass. One byte more
    // each makes exactly 1 GiB, which is already too large.
    EXPECT_EQ(CheckImportLimits({"a", "b"}, sizes(gib / 2 - 1)), ImportLimit::Ok);
    EXPECT_EQ(CheckImportLimits({"a", "b"}, sizes(gib / 2)), ImportLimit::TooLarge);
    EXPECT_EQ(CheckImportLimits({"a"}, sizes(5 * gib)), ImportLimit::TooLarge) << "not taken for small";
    // Three times 1.5 GiB is 4.5 GiB. A total wrapped to 32 bits would be 0.5 GiB and pass.
    EXPECT_EQ(CheckImportLimits({"a", "b", "c"}, sizes(3 * gib / 2)), ImportLimit::TooLarge);
}

// The parameter is true for inserting before the existing item and false for inserting after it.
class ImportOrderTest : public ::testing::TestWithParam<bool> {};

TEST_P(ImportOrderTest, FilesKeepNameOrderBeforeAndAfter)
{
    QTemporaryDir dir;
    const auto path = [&](const char* n) { return dir.filePath(n); };
    for (const char* n : {"a.jpg", "B.jpg", "c.jpg", "x.jpg"})
        ASSERT_TRUE(fixtures::WriteStill(path(n), fixtures::TestPattern(8, 8), "JPG"));
    SourceList list;
    list.InsertAfter(path("x.jpg"), 100);
    const bool before = GetParam();
    // The names arrive out of order on purpose. Sorted by character code, B.jpg would come before
    // a.jpg, and the path with the leading space before both. The loop inserts in the order
    // ImportSequence returns, so the sequence and the insert calls are judged together by the
    // final list.
    for (const QString& name :
         ImportSequence({path("B.jpg"), path("a.jpg"), QStringLiteral(" ") + path("c.jpg")}, before)) {
        if (before)
            list.InsertBefore(name, 100);
        else
            list.InsertAfter(name, 100);
    }
    QStringList order;
    for (int i = 0; i < list.ItemCount(); ++i)
        order << QFileInfo(list.Item(i).FileName).fileName();
    EXPECT_EQ(order, before ? QStringList({"a.jpg", "B.jpg", "c.jpg", "x.jpg"})
                            : QStringList({"x.jpg", "a.jpg", "B.jpg", "c.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(BeforeAfter, ImportOrderTest, ::testing::Bool());

// Each Pause moves the time on by one second and is counted. Code that waits without pausing would
// never see its deadline pass.
class FakeClock final : public ImportClock {
public:
    qint64 NowSeconds() override { return now; }
    void Pause() override
    {
        ++now;
        ++pauses;
    }
    qint64 now = 1000;
    int pauses = 0;
};

TEST(LoaderWaitTest, GivesTheLoaderTwoSecondsToComplete)
{
    FakeClock clock;
    int stuck = 40;
    // Loading stays at 40, so only the clock can end the wait. From 1000 with two seconds allowed
    // the deadline is 1002; at 1002 the wait still goes on, and at 1003 it gives up.
    EXPECT_EQ(WaitForLoader(stuck, clock, clock.now + kLoaderWaitSeconds), kImportUnreadable);
    EXPECT_EQ(clock.now, 1003) << "gives up once the clock passes the deadline";
    int done = 100;
    clock.pauses = 0;
    // A loader already at 100 is accepted without a single pause.
    EXPECT_EQ(WaitForLoader(done, clock, clock.now + kLoaderWaitSeconds), kImportOk);
    EXPECT_EQ(clock.pauses, 0);
}

TEST(TestLoadSourceTest, DecodersFirstThenTheEngine)
{
    QTemporaryDir dir;
    FakeClock clock;
    ImagingEngine work;
    ASSERT_TRUE(fixtures::WriteStill(dir.filePath("p.jpg"), fixtures::TestPattern(8, 8), "JPG"));
    EXPECT_EQ(TestLoadSource(work, dir.filePath("p.jpg"), clock), kImportOk);
    EXPECT_EQ(work.BitmapWidth(), 8);

    QFile junk(dir.filePath("junk.jpeg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("definitely not a picture");
    // Closing flushes the buffered text, so the loader finds the junk on disk and not an empty
    // file.
    junk.close();
    EXPECT_NE(TestLoadSource(work, dir.filePath("junk.jpeg"), clock), kImportOk);
    EXPECT_NE(TestLoadSource(work, dir.filePath("missing.png"), clock), kImportOk);
}

// Three files, the middle one no picture: a.png, b.jpeg, c.png.
class TestLoadSourcesTest : public ::testing::Test {
protected:
    // The bad file sits between two good ones, so a run that goes on after a failure gives a
    // different result from one that stops there.
    void SetUp() override
    {
        ASSERT_TRUE(fixtures::WriteStill(dir_.filePath("a.png"), fixtures::TestPattern(8, 8), "PNG"));
        QFile junk(dir_.filePath("b.jpeg"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("definitely not a picture");
        junk.close();
        ASSERT_TRUE(fixtures::WriteStill(dir_.filePath("c.png"), fixtures::TestPattern(8, 8), "PNG"));
        files_ = {dir_.filePath("a.png"), dir_.filePath("b.jpeg"), dir_.filePath("c.png")};
    }
    QTemporaryDir dir_;
    FakeClock clock_;
    QStringList files_;
};

TEST_F(TestLoadSourcesTest, EveryFileIsTriedAndEachAcceptedOneAnnouncedInOrder)
{
    StoppingProgress progress(0);
    QStringList announced;
    const ImportTrial trial = TestLoadSources(files_, clock_, &progress, [&](const QString& f) { announced << f; });
    EXPECT_FALSE(trial.cancelled);
    EXPECT_EQ(trial.accepted, (QStringList{files_[0], files_[2]}));
    EXPECT_EQ(announced, trial.accepted);
    // Has to hold before failures[0] is read below.
    ASSERT_EQ(trial.failures.size(), 1u);
    EXPECT_EQ(trial.failures[0].file, files_[1]);
    EXPECT_NE(trial.failures[0].code, kImportOk);
    // One step before each file and one at the end.
    EXPECT_EQ(progress.steps, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(TestLoadSourcesTest, StopsAtTheFirstFailureWhenAskedAndWhenProgressSaysSo)
{
    // Runs without a progress object or an announcement callback. Stopping at b.jpeg because of
    // its failure does not count as cancelled, and a.png stays accepted.
    const ImportTrial first = TestLoadSources(files_, clock_, nullptr, {}, true);
    EXPECT_FALSE(first.cancelled);
    EXPECT_EQ(first.accepted, QStringList{files_[0]});
    EXPECT_EQ(first.failures.size(), 1u);

    // The first progress step comes before a.png and the second before b.jpeg. Stopping at the
    // second keeps a.png, and the empty failure list shows that b.jpeg was not tried.
    StoppingProgress stopAtSecond(2);
    QStringList announced;
    const ImportTrial cancelled =
        TestLoadSources(files_, clock_, &stopAtSecond, [&](const QString& f) { announced << f; });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.accepted, QStringList{files_[0]});
    EXPECT_TRUE(cancelled.failures.empty());
    EXPECT_EQ(announced, QStringList{files_[0]});
}

}  // namespace
}  // namespace frameloom
