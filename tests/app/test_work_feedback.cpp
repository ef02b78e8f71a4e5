// What the window tells the user about save, load and bulk save: the status
// line's message, the numbers of a file over its limit, the reason of a
// failed write, a panel file read only in part, and a save cancelled from
// its progress, which must leave the files and the work as they were.

#include "test_output_fixture.h"

#include "app/status_band.h"
#include "appcore/report_texts.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <numeric>

namespace frameloom::test {
namespace {

using WorkFeedback = OutputWindow;

QByteArray Bytes(const QString& path)
{
    // A file that cannot be opened and an empty file both give an empty array, so two missing
    // files would compare equal. The cancel tests therefore assert that the bytes they saved first
    // are not empty before they compare against them.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The would-be size and the limit the writer names for these lists.
struct OverLimit : SizeLimitReporter {
    // Keeps the numbers only when the writer reports them. Both fields start at 0, so the check
    // that bytes is greater than limit also fails if this was never called.
    void ReportSizeLimit(PanelFileKind, qint64 fileSize, qint64 kindLimit) override
    {
        bytes = fileSize;
        limit = kindLimit;
    }
    qint64 bytes = 0;
    qint64 limit = 0;
};

TEST(ReportTexts, DigitsAreGroupedInThrees)
{
    // Digits are grouped from the right, so 1234567 becomes "1 234 567", and a number below 1000
    // gets no separator. The minus sign stands outside the groups: -1024 gives "-1 024".
    const struct {
        qint64 value;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {150786, "150 786"},
        {939008, "939 008"},
        {1234567, "1 234 567"},
        {-1024, "-1 024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupedDigits(c.value), QString(c.shown)) << c.value;
}

TEST(ReportTexts, ImportFailuresAreListedOneLineEachAndCutWhenLong)
{
    MessageCatalog catalog;
    std::vector<ImportFailure> failures;
    // Three more failures than the text lists, so the cut is reached whatever the constant's value
    // is. The first has an empty reason, which must drop the brackets as well and not leave "()"
    // behind.
    for (int i = 0; i < kImportFailuresShown + 3; ++i)
        failures.push_back({QString("/a/b/f%1.png").arg(i), "Errors/3", i == 0 ? QString() : QString("why %1").arg(i)});
    const QStringList lines = ImportFailuresText(catalog, failures, 20).split('\n');
    // One heading, kImportFailuresShown file lines and one closing line. Were the constant 5,
    // there would be 8 failures and 7 lines. The heading counts all failures, not just the listed
    // ones, against the 20 files given as the total.
    ASSERT_EQ(lines.size(), kImportFailuresShown + 2);
    EXPECT_EQ(lines.front(), QString("%1 of 20 files could not be imported:").arg(kImportFailuresShown + 3));
    EXPECT_EQ(lines[1], "f0.png: Errors/3");
    EXPECT_EQ(lines[2], "f1.png: Errors/3 (why 1)");
    // The heading takes index 0, so the line at index kImportFailuresShown belongs to failure
    // number kImportFailuresShown - 1, the last one listed by name.
    EXPECT_EQ(lines[kImportFailuresShown], QString("f%1.png: Errors/3 (why %1)").arg(kImportFailuresShown - 1));
    EXPECT_EQ(lines.back(), "... and 3 more");

    // One file chosen: its message as ever, with the file and the reason below.
    EXPECT_EQ(ImportFailuresText(catalog, {{"/a/x.jpg", "Errors/6", "too wide"}}, 1), "Errors/6\nx.jpg: too wide");
    // Without a reason the colon goes too. With no failures at all, as in the next check, the text
    // is empty whatever the total is.
    EXPECT_EQ(ImportFailuresText(catalog, {{"/a/x.jpg", "Errors/6", ""}}, 1), "Errors/6\nx.jpg");
    EXPECT_EQ(ImportFailuresText(catalog, {}, 3), "");
}

TEST_F(WorkFeedback, SaveLeavesItsMessageInTheStatusLine)
{
    QTemporaryDir dir;
    StatusBand& status = form->Parts().status;
    SetMode(WorkMode::Movie);
    AddFrames(3);
    const QString anim = dir.filePath("leaf.qpa");
    // The file dialog's answer has to be queued before Save runs, since Save asks for the name
    // while it is working.
    seam->QueueSaveFile(anim);
    form->Parts().files.Save();
    ASSERT_TRUE(QFileInfo::exists(anim));
    // The byte count is taken from the file on disk, so the message must agree with what was
    // really written and not with an estimate.
    EXPECT_EQ(status.MessageText(),
              QString("Saved leaf.qpa, 3 frames, %1 bytes").arg(GroupedDigits(QFileInfo(anim).size())));
    // The save ran off the interface thread, with progress that may stop it.
    ASSERT_EQ(seam->Progresses().size(), 1u);
    EXPECT_EQ(seam->Progresses()[0]->request.title, "Saving leaf.qpa...");
    // Comparing the whole list shows both that the work ran on the worker and that it ran just
    // once.
    EXPECT_EQ(seam->Progresses()[0]->runs, std::vector<WorkThread>{WorkThread::Worker});
    EXPECT_TRUE(seam->Progresses()[0]->stepOffInterfaceThread);

    form->Work().outputSequences.ClearSequence(FrameSize::Large, WorkMode::Still, nullptr);
    SetMode(WorkMode::Still);
    AddFrames(1);
    const QString still = dir.filePath("one.qpl");
    seam->QueueSaveFile(still);
    form->Parts().files.Save();
    // A still's message carries no frame count, unlike the movie's above. The check after it
    // covers both saves, because the history was not cleared between them.
    EXPECT_EQ(status.MessageText(), QString("Saved one.qpl, %1 bytes").arg(GroupedDigits(QFileInfo(still).size())));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(", ").toStdString();
}

TEST_F(WorkFeedback, CancelledSaveLeavesTheFileAndTheWorkAsTheyWere)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Movie);
    AddFrames(4);
    const QString file = dir.filePath("keep.qpa");
    seam->QueueSaveFile(file);
    form->Parts().files.Save();
    // These bytes and the status text below are the reference for the loop. They must be taken
    // after the one save that succeeds and before any cancelled one.
    const QByteArray saved = Bytes(file);
    ASSERT_FALSE(saved.isEmpty());
    const QString savedMessage = form->Parts().status.MessageText();

    // Other frames, saved over the same file, cancelled at each of the first steps.
    form->Work().outputSequences.Current().InsertFrame(-1, Noise(256, 64, 5));
    // The frame went straight into the sequence, past the window, so the window's frame range is
    // brought up to date by hand. The added frame also makes the work differ from the saved file:
    // a cancelled save that still wrote would change the bytes.
    form->Parts().output.UpdateFrameRange();
    for (int step = 1; step <= 3; ++step) {
        // The history adds up over saves. Without clearing it, the second round would find two
        // progresses and fail the size check below.
        seam->ClearHistory();
        seam->QueueSaveFile(file);
        seam->QueueProgressCancel(step);
        form->Parts().files.Save();
        ASSERT_EQ(seam->Progresses().size(), 1u);
        EXPECT_TRUE(seam->Progresses()[0]->Cancelled()) << step;
        EXPECT_EQ(Bytes(file), saved) << step;
        // Listing the whole folder, and not just looking for the file, also catches a temporary
        // file left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.qpa"}) << step;
        EXPECT_TRUE(Messages().isEmpty()) << step;
        EXPECT_EQ(form->Parts().status.MessageText(), savedMessage) << step;
        // The four frames first added and the one inserted afterwards: cancelling the save must
        // not drop the unsaved frame.
        EXPECT_EQ(form->Work().outputSequences.Large().Count(), 5);
    }
}

TEST_F(WorkFeedback, OverLimitRefusalGivesTheNumbers)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Still);
    // Noise is what pushes this still over its limit. The test proves that below by writing the
    // same frame itself, so it holds no fixed sizes.
    const QImage noise = Noise(256, 64, 3);
    form->Work().outputSequences.Current().InsertFrame(-1, noise);
    form->Parts().output.UpdateFrameRange();
    const QString path = dir.filePath("big.qpl");
    seam->QueueSaveFile(path);
    form->Parts().files.Save();

    ImagingEngine large, small;
    // The same frame goes through the writer directly, under another name, to learn the numbers
    // the window should show. The small engine stays empty.
    large.InsertBitmapListItem(-1, form->Work().outputSequences.Large().EditedFrame(0));
    OverLimit expected;
    ASSERT_NE(WritePanelFile(dir.filePath("other.qpl"), large, small, &expected), PanelFileStatus::Ok);
    ASSERT_GT(expected.bytes, expected.limit);
    // The box has two lines: the caution, in the key form NameMessagesByKey gives the texts, and
    // then the file's name with its would-be size and limit. Comparing the whole list also shows
    // that no second box came up.
    EXPECT_EQ(Messages(), (QStringList{QString("Cautions/4\nbig.qpl would be %1 bytes, over the limit of %2.")
                                           .arg(GroupedDigits(expected.bytes), GroupedDigits(expected.limit))}));
    // A refused save leaves no file under the chosen name, and the status line must not claim one
    // was saved.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(form->Parts().status.MessageText().isEmpty());
}

TEST_F(WorkFeedback, FailedWriteSaysWhy)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Movie);
    AddFrames(2);
    // The folder does not exist, so the file cannot be created there and the write fails for a
    // reason other than its size.
    seam->QueueSaveFile(dir.filePath("no-such-folder/x.qpa"));
    form->Parts().files.Save();
    ASSERT_EQ(Messages().size(), 1);
    const QStringList lines = Messages().front().split('\n');
    // The first line is the general error and the second the reason. The reason is only required
    // to name the file, so its wording may change without breaking this test.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Errors/1");
    EXPECT_TRUE(lines[1].contains("x.qpa")) << lines[1].toStdString();
    EXPECT_TRUE(form->Parts().status.MessageText().isEmpty());
}

TEST_F(WorkFeedback, LoadOfADamagedFileTellsHowManyPicturesWereRead)
{
    QTemporaryDir dir;
    ImagingEngine large, small;
    for (int i = 0; i < 40; ++i)
        large.InsertBitmapListItem(-1, Noise(256, 64, 100 + unsigned(i)));
    const QString file = dir.filePath("forty.qpa");
    ASSERT_EQ(WritePanelFile(file, large, small, nullptr), PanelFileStatus::Ok);
    // Picture 12's record spoiled in its middle; the pictures after it stay.
    const PanelFileContents whole = ReadPanelContents(file);
    // All 40 pictures must lie in one run, because the offset worked out below uses the record
    // sizes of that run alone.
    ASSERT_EQ(whole.runs.size(), 1u);
    const std::vector<qint64>& records = whole.runs[0].recordBytes;
    ASSERT_EQ(records.size(), 40u);
    // Counts back from the end of the file over records 12 to 40 (indexes 11 to 39), which relies
    // on the records being the last thing in it. If the file had 10000 bytes and those 29 records
    // took 7000, picture 12 would start at offset 3000.
    const qint64 recordStart = whole.fileBytes - std::accumulate(records.begin() + 11, records.end(), qint64(0));
    QByteArray bytes = Bytes(file);
    // The first and last two bytes of the record are left alone: in a record of 100 bytes, offsets
    // 2 to 97 are overwritten. The file keeps its length, so the records after it do not move.
    for (qint64 i = recordStart + 2; i < recordStart + records[11] - 2; ++i)
        bytes[i] = char(0x5a);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // Makes sure the damage works before the window is tried. Reading stops at the spoiled record,
    // so the 28 intact pictures behind it are not returned either.
    ASSERT_EQ(ReadPanelContents(file).runs[0].pictures.size(), 11u);

    SetMode(WorkMode::Movie);
    seam->QueueOpenFiles({file});
    form->Parts().files.Load();
    EXPECT_EQ(form->Work().outputSequences.Large().Count(), 11);
    // The pictures before the damage are kept and the loss is told in a box, with the 40 the file
    // should hold. The status line below counts only the 11 frames that came in.
    EXPECT_EQ(Messages(), QStringList{"forty.qpa is damaged: 11 of 40 pictures read."});
    EXPECT_EQ(form->Parts().status.OutputText(), "frame 11 / 11");
    EXPECT_EQ(form->Parts().status.MessageText(), "Loaded forty.qpa, 11 frames");

    // A whole file says nothing but the status line.
    const QString good = dir.filePath("two.qpa");
    ImagingEngine two;
    two.InsertBitmapListItem(-1, Stripes(256, 64, 1));
    two.InsertBitmapListItem(-1, Stripes(256, 64, 2));
    ASSERT_EQ(WritePanelFile(good, two, small, nullptr), PanelFileStatus::Ok);
    // Drops the damage message of the first load, so that the empty message list below speaks for
    // the second load alone.
    seam->ClearHistory();
    seam->QueueOpenFiles({good});
    // The work now holds 11 frames, so the load needs to know where to put the new ones. The first
    // load went into an empty sequence and had no such answer queued.
    seam->QueueInsertPosition(InsertPosition::After);
    form->Parts().files.Load();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(", ").toStdString();
    EXPECT_EQ(form->Parts().status.MessageText(), "Loaded two.qpa, 2 frames");
    // 11 frames from the damaged file and 2 from this one.
    EXPECT_EQ(form->Work().outputSequences.Large().Count(), 13);
}

TEST_F(WorkFeedback, CancelledLoadLeavesTheWorkAsItWas)
{
    QTemporaryDir dir;
    ImagingEngine four, none;
    for (int i = 0; i < 4; ++i)
        four.InsertBitmapListItem(-1, Stripes(256, 64, 3 + i));
    const QString file = dir.filePath("four.qpa");
    ASSERT_EQ(WritePanelFile(file, four, none, nullptr), PanelFileStatus::Ok);
    SetMode(WorkMode::Movie);
    AddFrames(3);
    // Frame numbers count from 1, so this is the frame at index 1, and loading "after" it puts the
    // new pictures at index 2.
    form->Parts().output.SetCurrentFrame(2);
    const QString savedMessage = form->Parts().status.MessageText();
    // This reference is used after every load below, so a load must change the sequence in place
    // and not put another object there.
    OutputSequence& frames = form->Work().outputSequences.Large();
    std::vector<QImage> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(frames.EditedFrame(i));

    // The file holds four pictures and its load has four steps, as the full run below shows, so
    // each step is cancelled once, the last one included.
    for (int step = 1; step <= 4; ++step) {
        seam->ClearHistory();
        seam->QueueOpenFiles({file});
        seam->QueueInsertPosition(InsertPosition::After);
        seam->QueueProgressCancel(step);
        form->Parts().files.Load();
        ASSERT_EQ(seam->Progresses().size(), 1u);
        EXPECT_TRUE(seam->Progresses()[0]->Cancelled()) << step;
        // Stops the test here on a wrong count, since the loop below reads three frames by index.
        ASSERT_EQ(frames.Count(), 3) << step;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frames.EditedFrame(i), before[std::size_t(i)]) << step << " frame " << i;
        // The shown frame and the separate frame count must stay in line with the sequence, so
        // they are checked besides its pictures.
        EXPECT_EQ(form->Work().CurrentFrame(), 2) << step;
        EXPECT_EQ(form->Work().largeFrameCount, 3) << step;
        EXPECT_TRUE(Messages().isEmpty()) << step << ": " << Messages().join(", ").toStdString();
        EXPECT_EQ(form->Parts().status.MessageText(), savedMessage) << step;
    }

    // Run to its end: read off the interface thread, one step a picture.
    seam->ClearHistory();
    seam->QueueOpenFiles({file});
    seam->QueueInsertPosition(InsertPosition::After);
    form->Parts().files.Load();
    ASSERT_EQ(seam->Progresses().size(), 1u);
    EXPECT_EQ(seam->Progresses()[0]->request.title, "Loading four.qpa...");
    EXPECT_EQ(seam->Progresses()[0]->runs, std::vector<WorkThread>{WorkThread::Worker});
    // Each pair is the step's number and the total. The first number runs from 0 to 3, so a report
    // of {4, 4} at the end would fail this check.
    const std::vector<std::pair<std::int64_t, std::int64_t>> steps{{0, 4}, {1, 4}, {2, 4}, {3, 4}};
    EXPECT_EQ(seam->Progresses()[0]->steps, steps);
    // Three old frames and four new ones. Indexes 0 and 1 keep their pictures, 2 to 5 hold the
    // file's, and the old third frame moves from index 2 to 6.
    ASSERT_EQ(frames.Count(), 7);
    EXPECT_EQ(frames.EditedFrame(1), before[1]);
    const PanelFileContents read = ReadPanelContents(file);
    ASSERT_EQ(read.runs.size(), 1u);
    ASSERT_EQ(read.runs[0].pictures.size(), 4u);
    // The frames are compared with what the reader gives for the file, not with the stripes drawn
    // above. QImage's comparison also takes the format into account, hence the conversion to
    // RGB888.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frames.EditedFrame(2 + i),
                  read.runs[0].pictures[std::size_t(i)].convertToFormat(QImage::Format_RGB888))
            << i;
    EXPECT_EQ(frames.EditedFrame(6), before[2]);
    EXPECT_EQ(form->Parts().status.MessageText(), "Loaded four.qpa, 4 frames");
}

TEST_F(WorkFeedback, CancelledBulkSaveWritesNothingAndAFullOneIsUnchanged)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Still);
    AddFrames(3);
    // Stills saved before, which a cancelled save must leave as they are.
    seam->QueueBulkSave({true, dir.path(), "ab"});
    form->Parts().files.SaveAllStills();
    std::vector<QByteArray> saved;
    for (int i = 1; i <= 3; ++i)
        saved.push_back(Bytes(dir.filePath(QString("ab/ab0%1.qpl").arg(i))));
    // Bytes gives nothing for a missing file, so this shows that the third still was really
    // written.
    ASSERT_FALSE(saved[2].isEmpty());
    const QString savedMessage = form->Parts().status.MessageText();
    // Index 1 is the second frame and so ab02.qpl. With it changed, a cancelled save that replaced
    // that still would show in its bytes.
    form->Work().outputSequences.Current().SetEditedFrame(1, Stripes(256, 64, 40));

    for (int step = 1; step <= 3; ++step) {
        seam->ClearHistory();
        seam->QueueBulkSave({true, dir.path(), "ab"});
        seam->QueueProgressCancel(step);
        form->Parts().files.SaveAllStills();
        ASSERT_EQ(seam->Progresses().size(), 1u);
        EXPECT_TRUE(seam->Progresses()[0]->Cancelled()) << step;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(Bytes(dir.filePath(QString("ab/ab0%1.qpl").arg(i))), saved[std::size_t(i - 1)]) << step;
        EXPECT_EQ(QDir(dir.filePath("ab")).entryList(QDir::Files).size(), 3) << step << ": no temporary file left";
        EXPECT_TRUE(Messages().isEmpty()) << step;
        EXPECT_EQ(form->Parts().status.MessageText(), savedMessage) << step;
    }

    // Run to its end, off the interface thread: one step a still, and the
    // changed frame's still is the one the writer makes of it.
    seam->ClearHistory();
    seam->QueueBulkSave({true, dir.path(), "ab"});
    form->Parts().files.SaveAllStills();
    ASSERT_EQ(seam->Progresses().size(), 1u);
    EXPECT_EQ(seam->Progresses()[0]->request.title, form->Work().catalog.progressBulkSave);
    EXPECT_EQ(seam->Progresses()[0]->runs, std::vector<WorkThread>{WorkThread::Worker});
    const std::vector<std::pair<std::int64_t, std::int64_t>> steps{{0, 3}, {1, 3}, {2, 3}};
    EXPECT_EQ(seam->Progresses()[0]->steps, steps);
    EXPECT_EQ(Bytes(dir.filePath("ab/ab01.qpl")), saved[0]);
    // Being different is not enough to show that the still is right, so the same frame is written
    // alone below and the two files must match byte for byte.
    EXPECT_NE(Bytes(dir.filePath("ab/ab02.qpl")), saved[1]);
    EXPECT_EQ(Bytes(dir.filePath("ab/ab03.qpl")), saved[2]);
    ImagingEngine second;
    second.SetBitmap(form->Work().outputSequences.Current().EditedFrame(1));
    const QString alone = dir.filePath("alone.qpl");
    ASSERT_EQ(WritePanelFile(alone, second, ImagingEngine(), nullptr), PanelFileStatus::Ok);
    EXPECT_EQ(Bytes(dir.filePath("ab/ab02.qpl")), Bytes(alone));
}

TEST_F(WorkFeedback, BulkSaveNamesItsFilesAndBytes)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Still);
    AddFrames(3);
    seam->QueueBulkSave({true, dir.path(), "ab"});
    form->Parts().files.SaveAllStills();
    qint64 bytes = 0;
    // The message gives one sum for all three stills, so their sizes on disk are added up here.
    for (int i = 1; i <= 3; ++i)
        bytes += QFileInfo(dir.filePath(QString("ab/ab0%1.qpl").arg(i))).size();
    ASSERT_GT(bytes, 0);
    EXPECT_EQ(form->Parts().status.MessageText(),
              QString("Saved ab01.qpl to ab03.qpl, 3 files, %1 bytes").arg(GroupedDigits(bytes)));
}

TEST_F(WorkFeedback, BulkSaveOverTheLimitNamesTheStill)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Still);
    OutputSequence& s = form->Work().outputSequences.Current();
    // The striped frame fits its limit and the noise frame does not. Stills are numbered from 1,
    // so the message must name ab02.qpl, the second.
    s.InsertFrame(-1, Stripes(256, 64, 0));
    s.InsertFrame(-1, Noise(256, 64, 1));
    form->Parts().output.UpdateFrameRange();
    seam->QueueBulkSave({true, dir.path(), "ab"});
    form->Parts().files.SaveAllStills();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().front().startsWith("Cautions/4\nab02.qpl would be ")) << Messages().front().toStdString();
    EXPECT_TRUE(form->Parts().status.MessageText().isEmpty());
}

TEST_F(WorkFeedback, OutputPartFollowsTheShownFrame)
{
    StatusBand& status = form->Parts().status;
    SetMode(WorkMode::Movie);
    EXPECT_TRUE(status.OutputText().isEmpty());
    AddFrames(5);
    // Moving the slider is what a user would do, and the text must follow it. Its value is the
    // frame number counted from 1.
    Slider(*form, "tbOutPre")->setValue(3);
    EXPECT_EQ(status.OutputText(), "frame 3 / 5");
    form->Parts().output.ClearSequence(FrameSize::Large);
    EXPECT_TRUE(status.OutputText().isEmpty());
}

TEST_F(WorkFeedback, TheFilePartShowsShortNamesWholeAndLongOnesCut)
{
    StatusBand& status = form->Parts().status;
    struct Case {
        QString name;
        bool whole;  // shown as it is
    };
    const Case cases[] = {
        {"b.png", true},
        {"a.j", true},
        {"sunset-over-the-harbour.jpg", true},
        {QString("x").repeated(300) + ".png", false},  // longer than the band: cut in the middle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        // The signal is sent by hand, so no such picture needs to exist. The band must show the
        // name without its folder.
        emit form->Work().sourceFrameShown(1, 1, "/some/folder/" + c.name);
        EXPECT_EQ(status.SourceText(), "1 / 1");
        if (c.whole) {
            EXPECT_EQ(status.FileText(), c.name);
        } else {
            EXPECT_FALSE(status.FileText().isEmpty());
            // The long name has 304 characters. Cut in the middle it must be shorter, yet still
            // end in ".png", so that the kind of file stays readable.
            EXPECT_LT(status.FileText().size(), c.name.size());
            EXPECT_TRUE(status.FileText().endsWith(".png"));
        }
    }
}

}  // namespace
}  // namespace frameloom::test
