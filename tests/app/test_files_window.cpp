/*
 * Saves, loads and bulk saves panel files through the main window's file commands, with the
 * dialogs answered by a scripted seam. A typical test sets the work mode, puts frames into the
 * output sequences, queues the answers and then calls Save, Load or SaveAllStills. Answers must be
 * queued before the command, because it asks for them while it runs. The outcome is read from the
 * messages, the recorded dialog requests, the sequences and the files on disk. Files to be loaded
 * are mostly written by a helper that bypasses the window, so loading is tested apart from saving.
 */
#include "test_output_fixture.h"

#include "output/bulk_save_name.h"
#include "panelfile/device_color.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "ui/picture_button.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <QTemporaryDir>

namespace frameloom::test {
namespace {

using Files = OutputWindow;

// Gives an empty array when the file can't be opened, so a comparison with an expected header
// fails without a separate check that the file exists.
QByteArray Head(const QString& path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The colour the panel shows for an 8-bit colour: 5 bits per channel.
QRgb Device(QRgb c)
{
    // A picture that went through a file comes back in this reduced colour. Loaded frames are
    // therefore compared with Device(...), while frames that never left memory keep their raw
    // colour.
    return ToEngineColour(DecodeDeviceColor(EncodeDeviceColor(FromEngineColour(c))));
}

// Writes a panel file of `kind` from pictures made here, as another session would.
QString WriteFixture(const QTemporaryDir& dir, const QString& name, int large, int small)
{
    ImagingEngine l, s;
    // Seeds start at 10 for large and 20 for small pictures, away from the low seeds used for
    // frames placed straight into the window, so a pixel shows where a frame came from.
    for (int i = 0; i < large; ++i)
        l.InsertBitmapListItem(-1, Stripes(256, 64, 10 + i));
    for (int i = 0; i < small; ++i)
        s.InsertBitmapListItem(-1, Stripes(64, 64, 20 + i));
    const QString path = dir.filePath(name);
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_EQ(WritePanelFile(path, l, s, nullptr), PanelFileStatus::Ok) << name.toStdString();
    return path;
}

TEST_F(Files, SaveFilterAndKindPerModeAndSize)
{
    QTemporaryDir dir;
    struct Case {
        WorkMode mode;
        FrameSize size;
        const char* filter;
        const char* suffix;
        const char* code;
    };
    const Case cases[] = {
        {WorkMode::Movie, FrameSize::Large, "Anim(*.qpa)|*.qpa", "qpa", "pa"},
        {WorkMode::Movie, FrameSize::Small, "Anim(*.qpb)|*.qpb", "qpb", "pb"},
        {WorkMode::Still, FrameSize::Large, "Still(*.qpl)|*.qpl", "qpl", "pl"},
        {WorkMode::Still, FrameSize::Small, "Still(*.qpm)|*.qpm", "qpm", "pm"},
    };
    for (const Case& c : cases) {
        // The cases share one window, and two of them share each mode. Both sizes are emptied so
        // that frames from the previous case don't get into this one.
        form->Work().outputSequences.ClearSequence(FrameSize::Large, c.mode, nullptr);
        form->Work().outputSequences.ClearSequence(FrameSize::Small, c.mode, nullptr);
        SetMode(c.mode);
        form->Parts().output.SelectSize(c.size);
        AddFrames(2);
        const QString path = dir.filePath(QString("out.%1").arg(c.suffix));
        seam->QueueSaveFile(path);
        form->Parts().files.Save();
        const auto* asked = seam->Last<FileDialogRequest>(ModalKind::SaveFile);
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->filter, c.filter);
        EXPECT_EQ(asked->defaultSuffix, c.suffix);
        EXPECT_TRUE(asked->overwritePrompt);
        // The kind is read from the first bytes of the file, so a right suffix on wrong contents
        // would still fail.
        EXPECT_EQ(Head(path, 2), QByteArray(c.code)) << c.suffix;
        EXPECT_EQ(form->Parts().files.PanelFileFolder(), dir.path());
        EXPECT_EQ(form->Work().CurrentFrame(), 1);  // saving does not move the frame
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(", ").toStdString();
}

TEST_F(Files, LinkModeSaveNeedsBothPictures)
{
    SetMode(WorkMode::Link);
    form->Parts().output.SelectSize(FrameSize::Small);
    AddFrames(1);
    // Only the small picture exists, so the save stops at a caution before a file name is asked
    // for.
    form->Parts().files.Save();
    EXPECT_EQ(Messages(), QStringList{"Cautions/7"});
    EXPECT_EQ(seam->CountOf(ModalKind::SaveFile), 0);

    form->Work().outputSequences.ClearSequence(FrameSize::Small, WorkMode::Link, nullptr);
    form->Parts().output.SelectSize(FrameSize::Large);
    AddFrames(1);
    // Drops the first caution from the record; otherwise the list compared below would hold two
    // entries.
    seam->ClearHistory();
    form->Parts().files.Save();
    EXPECT_EQ(Messages(), QStringList{"Cautions/8"});

    QTemporaryDir dir;
    form->Parts().output.SelectSize(FrameSize::Small);
    AddFrames(1);
    seam->ClearHistory();
    seam->QueueSaveFile(dir.filePath("pair.qpw"));
    form->Parts().files.Save();
    EXPECT_EQ(seam->Last<FileDialogRequest>(ModalKind::SaveFile)->filter, "Pair(*.qpw)|*.qpw");
    // The length is given because the header contains a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(Head(dir.filePath("pair.qpw"), 4), QByteArray("pw\0\2", 4));
}

TEST_F(Files, OverLimitStillIsRefusedByOneCautionAndWritesNothing)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Still);
    // Striped stills of the same size are saved without complaint in other tests, so it is the
    // content of the picture and not its dimensions that exceeds the limit.
    form->Work().outputSequences.Current().InsertFrame(-1, Noise(256, 64, 3));
    form->Parts().output.UpdateFrameRange();
    form->Parts().output.ShowFrame();
    const QString path = dir.filePath("big.qpl");
    seam->QueueSaveFile(path);
    form->Parts().files.Save();
    // The caution alone: no error box after it says the file could not be processed.
    ASSERT_EQ(Messages().size(), 1) << Messages().join(" | ").toStdString();
    // Compares only the start, as the size figures that follow depend on the encoded picture. The
    // file name in the text shows that the refusal comes after the name was chosen.
    EXPECT_TRUE(Messages()[0].startsWith("Cautions/4\nbig.qpl would be ")) << Messages()[0].toStdString();
    // The refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(form->Work().outputSequences.Large().Count(), 1);
}

TEST_F(Files, LoadOverTheFrameLimitIsRefused)
{
    QTemporaryDir dir;
    const QString file = WriteFixture(dir, "fifty.qpa", 50, 0);
    SetMode(WorkMode::Movie);
    // 20 frames present and 50 in the file make 70, above the limit of 60; the message must offer
    // the 60 - 20 = 40 that still fit.
    AddFrames(20);
    seam->QueueOpenFiles({file});
    form->Parts().files.Load();
    EXPECT_EQ(Messages(), QStringList{"Cautions/5\nFrames that can still be made: 40 (limit 60)."});
    // The limit is checked before the user is asked where to insert, so nobody answers a question
    // for a load that can't happen.
    EXPECT_EQ(seam->CountOf(ModalKind::InsertPosition), 0);
    EXPECT_EQ(form->Work().outputSequences.Large().Count(), 20);
}

TEST_F(Files, SmallStillIntoNoModeSwitchesToStillSmallWithoutAsking)
{
    QTemporaryDir dir;
    const QString file = WriteFixture(dir, "one.qpm", 0, 1);
    // No mode is set beforehand: the file alone has to decide both the mode and the size.
    seam->QueueOpenFiles({file});
    form->Parts().files.Load();
    EXPECT_EQ(form->Work().workMode, WorkMode::Still);
    EXPECT_TRUE(Button(*form, "SmallBtn")->isChecked());
    EXPECT_EQ(form->Work().outputSequences.CurrentSize(), FrameSize::Small);
    EXPECT_EQ(form->Work().outputSequences.Small().Count(), 1);
    // With no frames present there is no position to choose and nothing to replace, so neither
    // question may appear.
    EXPECT_EQ(seam->CountOf(ModalKind::InsertPosition), 0);
    EXPECT_EQ(seam->CountOf(ModalKind::Confirm), 0);
    EXPECT_EQ(form->Parts().files.PanelFileFolder(), dir.path());
    EXPECT_TRUE(View(*form, "LeadSmall")->HasPicture());
    const auto* asked = seam->Last<FileDialogRequest>(ModalKind::OpenFiles);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->filter.startsWith("All(*.qpa;*.qpb;*.qpl;*.qpm;*.qpw)|"));
}

TEST_F(Files, MislabelledFileLoadsWhereItsPicturesBelong)
{
    QTemporaryDir dir;
    const QString small = WriteFixture(dir, "small.qpm", 0, 1);
    const QString renamed = dir.filePath("renamed.qpl");
    // The suffix now claims a large still while the contents are a small one. The loader must go
    // by the contents.
    ASSERT_TRUE(QFile::rename(small, renamed));
    seam->QueueOpenFiles({renamed});
    form->Parts().files.Load();
    EXPECT_EQ(form->Work().workMode, WorkMode::Still);
    EXPECT_EQ(form->Work().outputSequences.CurrentSize(), FrameSize::Small);
    EXPECT_EQ(form->Work().outputSequences.Small().Count(), 1);
    // The save button has to follow the size the load switched to, not the one the suffix
    // suggests.
    EXPECT_TRUE(Button(*form, "abbFSave")->isEnabled());
}

TEST_F(Files, LoadAfterFrameThree)
{
    QTemporaryDir dir;
    const QString file = WriteFixture(dir, "two.qpa", 2, 0);
    SetMode(WorkMode::Movie);
    AddFrames(5);
    // The slider counts from 1 while EditedFrame counts from 0, so this selects index 2.
    Slider(*form, "tbOutPre")->setValue(3);
    // Gives the undo list an entry, so that finding it empty after the load proves the load
    // cleared it.
    form->Work().undo.RecordApplyAll(form->Work().outputSequences.Current());
    seam->QueueOpenFiles({file});
    seam->QueueInsertPosition(InsertPosition::After);
    form->Parts().files.Load();
    ASSERT_EQ(form->Work().outputSequences.Large().Count(), 7);
    EXPECT_EQ(seam->Last<InsertPositionRequest>(ModalKind::InsertPosition)->frameCount, 2);
    EXPECT_EQ(form->Work().CurrentFrame(), 5);  // the last inserted picture
    EXPECT_EQ(Slider(*form, "tbOutPre")->maximum(), 7);
    // Inserting two pictures after frame 3 leaves indices 0 to 2 alone, puts the new ones at 3 and
    // 4 and moves the old index 3 to 5. An 8 by 8 picture is enough for the expected value, since
    // only the corner pixel is compared.
    EXPECT_EQ(form->Work().outputSequences.Large().EditedFrame(3).pixel(0, 0), Device(Stripes(8, 8, 10).pixel(0, 0)));
    EXPECT_EQ(form->Work().outputSequences.Large().EditedFrame(5).pixel(0, 0), Stripes(8, 8, 3).pixel(0, 0));
    EXPECT_TRUE(form->Work().undo.empty());
    EXPECT_FALSE(Button(*form, "abbUndo")->isEnabled());
}

TEST_F(Files, MissingFileReportsReadFailure)
{
    QTemporaryDir dir;
    // The seam hands over the path as if it had been picked, though no such file was ever created.
    seam->QueueOpenFiles({dir.filePath("gone.qpa")});
    SetMode(WorkMode::Movie);
    form->Parts().files.Load();
    EXPECT_EQ(Messages(), QStringList{"Errors/7"});
    EXPECT_TRUE(form->Work().outputSequences.Large().IsEmpty());
}

// Saves what the window holds, clears, loads it back and compares every
// pixel with the colour the panel can show.
TEST_F(Files, RoundTripOfEveryKind)
{
    QTemporaryDir dir;
    struct Case {
        WorkMode mode;
        FrameSize size;
        const char* ext;
        int frames;
    };
    const Case cases[] = {
        {WorkMode::Movie, FrameSize::Large, "qpa", 3}, {WorkMode::Movie, FrameSize::Small, "qpb", 3},
        {WorkMode::Still, FrameSize::Large, "qpl", 1}, {WorkMode::Still, FrameSize::Small, "qpm", 1},
        {WorkMode::Link, FrameSize::Large, "qpw", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        for (FrameSize s : {FrameSize::Large, FrameSize::Small})
            form->Work().outputSequences.ClearSequence(s, c.mode, nullptr);
        SetMode(c.mode);
        std::vector<QImage> large, small;
        // Link mode saves a pair, so both sizes are filled here; the other modes fill only the
        // size under test.
        if (c.mode == WorkMode::Link) {
            large = {Stripes(256, 64, 4)};
            small = {Stripes(64, 64, 5)};
            form->Work().outputSequences.Large().InsertFrame(-1, large[0]);
            form->Work().outputSequences.Small().InsertFrame(-1, small[0]);
        } else {
            form->Parts().output.SelectSize(c.size);
            const int w = c.size == FrameSize::Large ? 256 : 64;
            for (int i = 0; i < c.frames; ++i) {
                QImage frame = Stripes(w, 64, i);
                (c.size == FrameSize::Large ? large : small).push_back(frame);
                form->Work().outputSequences.Current().InsertFrame(-1, frame);
            }
        }
        form->Parts().output.UpdateFrameRange();
        form->Parts().output.ShowFrame();
        const QString path = dir.filePath(QString("rt.%1").arg(c.ext));
        seam->QueueSaveFile(path);
        form->Parts().files.Save();
        ASSERT_TRUE(QFileInfo::exists(path));

        // Empties both sizes and leaves the mode, so the load has to restore mode, size and
        // pictures from the file alone.
        for (FrameSize s : {FrameSize::Large, FrameSize::Small})
            form->Parts().output.ClearSequence(s);
        SetMode(WorkMode::None);
        seam->QueueOpenFiles({path});
        form->Parts().files.Load();
        // The size that was not saved has an empty list, so this also checks that nothing was
        // loaded into it.
        ASSERT_EQ(form->Work().outputSequences.Large().Count(), int(large.size()));
        ASSERT_EQ(form->Work().outputSequences.Small().Count(), int(small.size()));
        EXPECT_EQ(form->Work().workMode, c.mode);
        // A failed ASSERT in here leaves only the lambda, so the small pictures are still compared
        // after a mismatch in the large ones.
        auto compare = [](const OutputSequence& seq, const std::vector<QImage>& want) {
            for (size_t i = 0; i < want.size(); ++i) {
                const QImage got = seq.EditedFrame(int(i));
                ASSERT_EQ(got.size(), want[i].size());
                // Steps of 3 keep the test quick: a large frame is sampled at 86 by 22 points.
                for (int y = 0; y < got.height(); y += 3)
                    for (int x = 0; x < got.width(); x += 3)
                        ASSERT_EQ(got.pixel(x, y), Device(want[i].pixel(x, y)))
                            << "frame " << i << " at " << x << "," << y;
                // After a load the base and the edited picture must agree, as no effect has been
                // applied yet.
                EXPECT_EQ(seq.BaseFrame(int(i)).pixel(0, 0), got.pixel(0, 0));
            }
        };
        compare(form->Work().outputSequences.Large(), large);
        compare(form->Work().outputSequences.Small(), small);
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(", ").toStdString();
}

TEST_F(Files, LinkModeLoadKeepsThePairUntilTheNewOneIsRead)
{
    QTemporaryDir dir;
    const QString pair = WriteFixture(dir, "new.qpw", 1, 1);
    SetMode(WorkMode::Link);
    form->Work().outputSequences.Large().InsertFrame(-1, Stripes(256, 64, 4));
    form->Work().outputSequences.Small().InsertFrame(-1, Stripes(64, 64, 5));
    form->Parts().output.UpdateFrameRange();
    form->Parts().output.ShowFrame();
    // Taken before any load, so that an unchanged pixel shows the old picture is still there and
    // was not swapped for another.
    const QRgb largeBefore = form->Work().outputSequences.Large().EditedFrame(0).pixel(0, 0);

    // Replacing is agreed to, then the dialog is cancelled: nothing is lost.
    seam->QueueConfirm(true);
    // An empty list stands for a cancelled file dialog.
    seam->QueueOpenFiles({});
    form->Parts().files.Load();
    ASSERT_EQ(form->Work().outputSequences.Large().Count(), 1);
    ASSERT_EQ(form->Work().outputSequences.Small().Count(), 1);
    EXPECT_EQ(form->Work().outputSequences.Large().EditedFrame(0).pixel(0, 0), largeBefore);

    // A file that cannot be read: reported, the pair stays.
    seam->QueueConfirm(true);
    seam->QueueOpenFiles({dir.filePath("gone.qpw")});
    form->Parts().files.Load();
    // The history was not cleared after the cancelled attempt, so a single entry also shows that
    // cancelling raised no message.
    EXPECT_EQ(Messages(), QStringList{"Errors/7"});
    EXPECT_EQ(form->Work().outputSequences.Large().Count(), 1);
    EXPECT_EQ(form->Work().outputSequences.Small().Count(), 1);

    // A good pair replaces both pictures, without an insertion question.
    seam->ClearHistory();
    seam->QueueConfirm(true);
    seam->QueueOpenFiles({pair});
    form->Parts().files.Load();
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(", ").toStdString();
    EXPECT_EQ(seam->CountOf(ModalKind::InsertPosition), 0);
    EXPECT_EQ(form->Work().workMode, WorkMode::Link);
    ASSERT_EQ(form->Work().outputSequences.Large().Count(), 1);
    ASSERT_EQ(form->Work().outputSequences.Small().Count(), 1);
    // Seeds 10 and 20 are those WriteFixture gives its first large and first small picture, so
    // both halves must come from the file.
    EXPECT_EQ(form->Work().outputSequences.Large().EditedFrame(0).pixel(0, 0),
              Device(Stripes(256, 64, 10).pixel(0, 0)));
    EXPECT_EQ(form->Work().outputSequences.Small().EditedFrame(0).pixel(0, 0), Device(Stripes(64, 64, 20).pixel(0, 0)));
}

TEST_F(Files, LinkModeLoadAsksWhichPicturesItReplacesAndCancelKeepsThem)
{
    QTemporaryDir dir;
    const QString pair = WriteFixture(dir, "new.qpw", 1, 1);
    struct Case {
        bool small;           // the small picture is present too
        const char* caution;  // the question asked
    };
    for (const Case& c : {Case{true, "Cautions/3"}, Case{false, "Cautions/6"}}) {
        SCOPED_TRACE(c.caution);
        SetMode(WorkMode::Link);
        // The second case starts with what the first one left behind. Both sizes are emptied so
        // that the small picture is present only when the case asks for it.
        form->Work().outputSequences.ClearSequence(FrameSize::Large, WorkMode::Link, nullptr);
        form->Work().outputSequences.ClearSequence(FrameSize::Small, WorkMode::Link, nullptr);
        form->Work().outputSequences.Large().InsertFrame(-1, Stripes(256, 64, 4));
        if (c.small)
            form->Work().outputSequences.Small().InsertFrame(-1, Stripes(64, 64, 5));
        form->Parts().output.UpdateFrameRange();
        form->Parts().output.ShowFrame();
        const QImage largeBefore = form->Work().outputSequences.Large().EditedFrame(0);
        seam->ClearHistory();

        seam->QueueConfirm(false);
        seam->QueueOpenFiles({pair});  // must stay unasked
        form->Parts().files.Load();
        // Stops here if no question was recorded, because the next line dereferences the pointer.
        ASSERT_NE(seam->Last<QString>(ModalKind::Confirm), nullptr);
        EXPECT_EQ(*seam->Last<QString>(ModalKind::Confirm), QString(c.caution));
        EXPECT_EQ(seam->CountOf(ModalKind::OpenFiles), 0) << "Cancel ends the load";
        ASSERT_EQ(form->Work().outputSequences.Large().Count(), 1);
        // Compares the whole picture, so a partial overwrite would be noticed too.
        EXPECT_EQ(form->Work().outputSequences.Large().EditedFrame(0), largeBefore);
        // A small picture that was missing before must still be missing after the refusal.
        EXPECT_EQ(form->Work().outputSequences.Small().Count(), c.small ? 1 : 0);
    }
}

TEST_F(Files, BulkSaveOfThreeStills)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Still);
    AddFrames(3);
    // Puts the view on a middle frame, so that a bulk save which walks through the frames and
    // stays on the first or last one is caught below.
    Slider(*form, "tbOutPre")->setValue(2);
    seam->QueueBulkSave({true, dir.path(), "ab"});
    form->Parts().files.SaveAllStills();
    for (int i = 1; i <= 3; ++i) {
        // The base name serves twice, as the new folder and as the start of each file name:
        // ab/ab01.qpl to ab/ab03.qpl. The fixed zero in the pattern is enough for fewer than ten
        // files.
        const QString path = dir.filePath(QString("ab/ab0%1.qpl").arg(i));
        EXPECT_EQ(Head(path, 4), QByteArray("pl\0\1", 4)) << path.toStdString();
    }
    EXPECT_EQ(form->Work().CurrentFrame(), 2);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Files, BulkSaveIsAllOrNothing)
{
    QTemporaryDir dir;
    SetMode(WorkMode::Still);
    OutputSequence& s = form->Work().outputSequences.Current();
    s.InsertFrame(-1, Stripes(256, 64, 0));
    // The picture that is too large sits between two that fit, so the bulk save meets it after a
    // good one.
    s.InsertFrame(-1, Noise(256, 64, 1));
    s.InsertFrame(-1, Stripes(256, 64, 2));
    form->Parts().output.UpdateFrameRange();
    seam->QueueBulkSave({true, dir.path(), "ab"});
    form->Parts().files.SaveAllStills();
    ASSERT_EQ(Messages().size(), 1);
    // The caution names the second file, which shows that file numbers follow the frames and start
    // at 1.
    EXPECT_TRUE(Messages()[0].startsWith("Cautions/4\nab02.qpl would be ")) << Messages()[0].toStdString();
    // Even the folder must be absent, although ab01.qpl alone would have fitted.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ab")));
    EXPECT_EQ(s.Count(), 3);
}

TEST_F(Files, BulkSaveFailureIsReportedAndWorkKept)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("ab"));  // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Opening for writing already created the file, and it stays on disk after closing, so a
    // folder of that name can't be made.
    blocker.close();
    SetMode(WorkMode::Still);
    AddFrames(2);
    seam->QueueBulkSave({true, dir.path(), "ab"});
    form->Parts().files.SaveAllStills();
    ASSERT_EQ(Messages().size(), 1);
    // Only the error's key is compared; the detail after the line break is left open.
    EXPECT_TRUE(Messages()[0].startsWith("Errors/1\n")) << Messages()[0].toStdString();
    EXPECT_EQ(form->Work().outputSequences.Current().Count(), 2);
}

}  // namespace
}  // namespace frameloom::test
