// The source page of the real main window driven through its handlers, with
// the dialogs answered by a scripted modal seam.

#include "app/status_band.h"
#include "support/source_fixtures.h"
#include "support/window_test.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

using fixtures::ReadClipFrameIndex;

// Tests queue the answers to dialogs before the click that opens them, then look at the requests
// the seam has kept. Sources are stills written into a temporary folder or the shared clip, whose
// pictures carry their frame index.
class SourceWindow : public WindowTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because the lines below already use the form and the seam.
        WindowTest::SetUp();
        MessageCatalog& c = form->Work().catalog;
        // Messages then read as their own keys, such as "Cautions/9", so a test can tell which
        // message appeared whatever the wording.
        NameMessagesByKey(c);
        c.frameLimitPrefix = "Limit ";
        UseShippedZoomList();
        form->Parts().sourceCommands.SetImportClock(&clock);
        // Drops what was recorded during the set-up, so counts of dialogs start at zero in each
        // test.
        seam->ClearHistory();
    }

    QString Still(const char* name, int w = 20, int h = 10)
    {
        const QString file = dir.filePath(name);
        // A name is written once and then reused, so w and h have no effect when the file already
        // exists. Use a new name for another size.
        if (!QFileInfo::exists(file)) {
            EXPECT_TRUE(fixtures::WriteStill(file, fixtures::TestPattern(w, h), "PNG"));
        }
        return file;
    }
    const QString& Clip() { return fixtures::SharedClip(fixtures::ClipCodec::Mjpeg); }

    // Chooses a mode with its button and answers the open dialog with files.
    void Press(PictureButton* button, const QStringList& files)
    {
        // The click asks for the files before it returns, so the answer must already be queued.
        seam->QueueOpenFiles(files);
        button->click();
    }
    QStringList SourceNames() const
    {
        QStringList names;
        for (int i = 0; i < form->Work().sources.ItemCount(); ++i)
            names << QFileInfo(form->Work().sources.Item(i).FileName).fileName();
        return names;
    }
    // The index drawn into the clip counts from 0 and the controls count from 1, so frame n shows
    // index n - 1.
    int ShownIndex() const { return ReadClipFrameIndex(View(*form, "LeadIn")->Picture()); }

    QTemporaryDir dir;
    FixedClock clock;
};

TEST_F(SourceWindow, MovieModeImportsAClipAndShowsItsFirstFrame)
{
    Press(Button(*form, "abbInPic"), {Clip()});
    EXPECT_EQ(form->Work().workMode, WorkMode::Movie);
    EXPECT_TRUE(Button(*form, "abbInPic")->isChecked());
    EXPECT_EQ(form->Work().frameLimit, 60);
    EXPECT_EQ(Field(*form, "MkFrm")->text(), "55");
    EXPECT_EQ(Label(*form, "Label10")->text(), "Limit 60");
    const FileDialogRequest* asked = seam->Last<FileDialogRequest>(ModalKind::OpenFiles);
    // Last gives null when no such dialog was asked for, so this must stop the test before the
    // request is read.
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->multiple);
    EXPECT_TRUE(asked->picturePreview);
    EXPECT_TRUE(asked->filter.contains("*.jpg;*.jpeg;*.png;*.bmp;*.avi"));

    EXPECT_EQ(form->Work().sources.TotalFrames(), fixtures::kSharedClipFrames);
    EXPECT_EQ(Slider(*form, "tbInFrame")->maximum(), fixtures::kSharedClipFrames);
    EXPECT_EQ(Field(*form, "FrmNo")->text(), "1");
    EXPECT_EQ(ShownIndex(), 0);
    EXPECT_EQ(Timer(*form, "TimerIn")->interval(), 66);
    EXPECT_EQ(form->Parts().sourceCommands.SourceFolder(), QFileInfo(Clip()).absolutePath());
    EXPECT_TRUE(Button(*form, "abbDelPic")->isEnabled());
    // No answer is left over, so the import asked for everything that was queued.
    EXPECT_EQ(seam->Unanswered(), 0);
}

TEST_F(SourceWindow, TheOpenDialogStartsInTheFolderOfTheLastImportedFile)
{
    // The stills are written into these folders, so the folders must exist before Still is called.
    ASSERT_TRUE(QDir(dir.path()).mkpath("one") && QDir(dir.path()).mkpath("two"));
    const QString documents = form->Work().startFolder;
    Press(Button(*form, "PictBtn"), {Still("one/a.png")});
    EXPECT_EQ(seam->Last<FileDialogRequest>(ModalKind::OpenFiles)->folder, documents);
    EXPECT_EQ(form->Work().settings.dirPicIn, dir.filePath("one")) << "what the close handler writes";

    // From the second import on, the window asks where to insert, and that question needs an
    // answer as well.
    seam->QueueInsertPosition(InsertPosition::After);
    Press(Button(*form, "PictBtn"), {Still("two/b.png")});
    EXPECT_EQ(seam->Last<FileDialogRequest>(ModalKind::OpenFiles)->folder, dir.filePath("one"));
    EXPECT_EQ(form->Work().settings.dirPicIn, dir.filePath("two"));

    // A file that could not be read leaves the folder where it was.
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is no picture, so the file is offered like the others
    // and fails only when it is read.
    junk.write("not a picture");
    junk.close();
    seam->QueueInsertPosition(InsertPosition::After);
    Press(Button(*form, "PictBtn"), {junk.fileName()});
    // The dialog opens in the folder of the last successful import. The failed file lies in the
    // parent folder, so a wrong update would be seen in the next line.
    EXPECT_EQ(seam->Last<FileDialogRequest>(ModalKind::OpenFiles)->folder, dir.filePath("two"));
    EXPECT_EQ(form->Work().settings.dirPicIn, dir.filePath("two"));
}

TEST_F(SourceWindow, TheOpenDialogListsEveryClipKindAllTogetherThenEachAlone)
{
    form->Work().catalog.fileTypes = {"Sources", "Pictures", "Animations", ""};
    form->Work().catalog.clipFilesText = "Clips";  // "Animations" are panel files
    Press(Button(*form, "abbInPic"), {Clip()});
    const FileDialogRequest* asked = seam->Last<FileDialogRequest>(ModalKind::OpenFiles);
    ASSERT_NE(asked, nullptr);
    // The filter alternates description and patterns, separated by bars. The number of parts is
    // therefore even, and the patterns stand at the odd indexes.
    const QStringList parts = asked->filter.split('|');
    ASSERT_EQ(parts.size() % 2, 0) << asked->filter.toStdString();
    QStringList patterns;
    for (int i = 1; i < parts.size(); i += 2)
        patterns << parts[i];
    const QString movies = "*.avi;*.mp4;*.m4v;*.mov;*.mkv;*.webm;*.gif;*.apng;*.webp";
    // Twelve patterns are expected: all kinds together, the pictures, the movies, and then each of
    // the nine movie kinds alone.
    EXPECT_EQ(patterns, QStringList({"*.jpg;*.jpeg;*.png;*.bmp;" + movies, "*.jpg;*.jpeg;*.png;*.bmp", movies, "*.avi",
                                     "*.mp4", "*.m4v", "*.mov", "*.mkv", "*.webm", "*.gif", "*.apng", "*.webp"}));
    // Each description names its patterns, as the dialog shows them.
    EXPECT_EQ(parts[0], "Sources(*.jpg,*.jpeg,*.png,*.bmp," + QString(movies).replace(';', ',') + ")");
    EXPECT_EQ(parts[4], "Clips(" + QString(movies).replace(';', ',') + ")");
    // Part 16 is the description of the ninth pair, since pair n counted from 0 starts at part 2n;
    // pair 8 is *.webm.
    EXPECT_EQ(parts[16], "WEBM (*.webm)");
}

TEST_F(SourceWindow, AFrameThatCouldNotBeDecodedShowsEmptyWithItsNumber)
{
    const QString cut = dir.filePath("cut.avi");
    ASSERT_TRUE(QFile::copy(Clip(), cut));
    // Cuts the file at 60 % of its length. The clip still reports all of its frames, so the later
    // ones have a number but no picture.
    ASSERT_TRUE(fixtures::TruncateFile(cut, QFile(Clip()).size() * 6 / 10));
    form->Work().catalog.undecodedFrameText = "Frame %1 could not be decoded.";
    Press(Button(*form, "abbInPic"), {cut});
    ASSERT_EQ(form->Work().sources.TotalFrames(), fixtures::kSharedClipFrames);
    QLabel* notice = form->findChild<QLabel*>("undecodedFrameNotice");
    ASSERT_NE(notice, nullptr);

    int firstMissing = 0;
    // Looks for the first frame without a picture and checks on the way that each earlier frame
    // shows its own index. If none is missing up to 200, firstMissing stays 0 and the check below
    // fails.
    for (int n = 1; n <= 200 && firstMissing == 0; ++n) {
        form->Parts().source.GoToFrame(n);
        if (!View(*form, "LeadIn")->HasPicture())
            firstMissing = n;
        else
            ASSERT_EQ(ShownIndex(), n - 1);
    }
    ASSERT_GT(firstMissing, 150) << "60 % of the clip decodes";
    // Tries the first missing frame, two neighbours, a distant one and the very last, jumping
    // between them. A picture kept from an earlier position would be noticed.
    for (int n : {firstMissing, 199, 200, 250, int(fixtures::kSharedClipFrames)}) {
        SCOPED_TRACE(n);
        form->Parts().source.GoToFrame(n);
        EXPECT_FALSE(View(*form, "LeadIn")->HasPicture()) << "never another frame";
        EXPECT_TRUE(notice->isVisibleTo(form.get()));
        EXPECT_EQ(notice->text(), QString("Frame %1 could not be decoded.").arg(n));
    }
    // Back on a decoded frame the notice goes.
    form->Parts().source.GoToFrame(firstMissing - 1);
    // The frame is firstMissing - 1 and indexes start at 0, so the index is one less again: if 181
    // were the first missing, frame 180 would show index 179.
    EXPECT_EQ(ShownIndex(), firstMissing - 2);
    EXPECT_FALSE(notice->isVisibleTo(form.get()));
}

TEST_F(SourceWindow, StillsKeepNameOrderAfterAndBeforeTheCurrentFrame)
{
    Press(Button(*form, "PictBtn"), {Still("x.png")});
    EXPECT_EQ(seam->CountOf(ModalKind::InsertPosition), 0) << "the first import does not ask";

    seam->QueueInsertPosition(InsertPosition::After);
    // The files are chosen out of order to show that they are sorted by name before they are
    // inserted after x.png.
    Press(Button(*form, "PictBtn"), {Still("b.png"), Still("a.png"), Still("c.png")});
    EXPECT_EQ(SourceNames(), QStringList({"x.png", "a.png", "b.png", "c.png"}));
    const auto* question = seam->Last<InsertPositionRequest>(ModalKind::InsertPosition);
    ASSERT_NE(question, nullptr);
    // The question speaks of the three frames about to be added, not of those already present.
    EXPECT_EQ(question->frameCount, 3);

    // Goes to x.png, the first frame, so that Before puts the new files at the very start.
    form->Parts().source.GoToFrame(1);
    seam->QueueInsertPosition(InsertPosition::Before);
    Press(Button(*form, "PictBtn"), {Still("f.png"), Still("d.png"), Still("e.png")});
    EXPECT_EQ(SourceNames(), QStringList({"d.png", "e.png", "f.png", "x.png", "a.png", "b.png", "c.png"}));

    seam->QueueInsertPosition(InsertPosition::Cancel);
    Press(Button(*form, "PictBtn"), {Still("g.png")});
    EXPECT_EQ(form->Work().sources.ItemCount(), 7) << "cancelling the question imports nothing";
    EXPECT_EQ(seam->CountOf(ModalKind::Confirm), 0) << "the current mode's button never asks";
    EXPECT_EQ(form->Work().workMode, WorkMode::Still);
}

// Cancel while the chosen files are read: the source list, the frame shown
// and the status line stay as they were, and nothing is reported.
TEST_F(SourceWindow, CancelledImportLeavesTheSourcesAsTheyWere)
{
    Press(Button(*form, "PictBtn"), {Still("x.png"), Still("y.png")});
    // The second of two frames is current, so an import that moved the position or reset it to 1
    // would be noticed.
    form->Parts().source.GoToFrame(2);
    const QString status = form->Parts().status.SourceText();
    EXPECT_EQ(status, "2 / 2");
    // Three files report four steps, 0 to 3 of 3, and the cancel comes at each in turn. Even at
    // the last step, with all files read, nothing may be added.
    for (int step = 1; step <= 4; ++step) {
        // Leaves only the progress of this round in the history, so the check for exactly one
        // stays valid in each pass.
        seam->ClearHistory();
        seam->QueueInsertPosition(InsertPosition::After);
        seam->QueueProgressCancel(step);
        Press(Button(*form, "PictBtn"), {Still("a.png"), Still("b.png"), Still("c.png")});
        ASSERT_EQ(seam->Progresses().size(), 1u) << step;
        EXPECT_TRUE(seam->Progresses()[0]->Cancelled()) << step;
        EXPECT_EQ(SourceNames(), QStringList({"x.png", "y.png"})) << step;
        EXPECT_EQ(form->Parts().source.SliderPosition(), 2) << step;
        EXPECT_EQ(form->Parts().status.SourceText(), status) << step;
        EXPECT_TRUE(Messages().isEmpty()) << step;
        EXPECT_EQ(form->Work().workMode, WorkMode::Still);
    }
    // Run to its end, the same import adds the files, one progress step each.
    seam->ClearHistory();
    seam->QueueInsertPosition(InsertPosition::After);
    Press(Button(*form, "PictBtn"), {Still("a.png"), Still("b.png"), Still("c.png")});
    EXPECT_EQ(SourceNames(), QStringList({"x.png", "y.png", "a.png", "b.png", "c.png"}));
    ASSERT_EQ(seam->Progresses().size(), 1u);
    EXPECT_EQ(seam->Progresses()[0]->steps.size(), 4u);
    EXPECT_EQ(seam->Progresses()[0]->steps.back(), std::make_pair(std::int64_t(3), std::int64_t(3)));

    // The first import of a mode, cancelled, goes back to no mode as the open dialog's Cancel does.
    seam->QueueProgressCancel(1);
    // The change from stills to a movie discards the five stills before the clip is read, so the
    // cancelled import leaves no sources at all.
    Press(Button(*form, "abbInPic"), {Clip()});
    EXPECT_EQ(form->Work().workMode, WorkMode::None);
    EXPECT_EQ(form->Work().sources.ItemCount(), 0);
}

TEST_F(SourceWindow, TooManyFilesWarnAndImportNothing)
{
    QStringList names;
    // None of these files exists. If any were opened there would be reports about reading them, so
    // the single message shows that the number is checked first.
    for (int i = 0; i < 100; ++i)
        names << dir.filePath(QString("n%1.png").arg(i));  // never opened
    Press(Button(*form, "PictBtn"), names);
    EXPECT_EQ(Messages(), QStringList({"Cautions/9"}));
    EXPECT_EQ(form->Work().sources.ItemCount(), 0);
}

TEST_F(SourceWindow, DamagedFilesAreReportedAndSkipped)
{
    const QString cut = Still("cut.png", 64, 64);
    // Sixty bytes keep the PNG header but cannot hold the data of a 64 x 64 picture, so the file
    // is recognised and then fails while it is decoded.
    ASSERT_TRUE(fixtures::TruncateFile(cut, 60));
    QFile junk(dir.filePath("junk.jpeg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    // The good file stands between two damaged ones, so the import has to go on after a failure.
    Press(Button(*form, "PictBtn"), {cut, Still("good.png"), junk.fileName()});
    EXPECT_EQ(SourceNames(), QStringList({"good.png"}));
    // One box at the end names each file that failed, with its reason.
    ASSERT_EQ(Messages().size(), 1);
    const QStringList lines = Messages().front().split('\n');
    // One line for the summary and one for each of the two failed files, in the order in which
    // they were chosen.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "2 of 3 files could not be imported:");
    EXPECT_TRUE(lines[1].startsWith("cut.png: Errors/")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains('(')) << "the reason in words: " << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("junk.jpeg: Errors/")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains('(')) << "the reason in words: " << lines[2].toStdString();
    EXPECT_TRUE(View(*form, "LeadIn")->HasPicture());
}

TEST_F(SourceWindow, SwitchingModesWithOutputFramesAsksFirst)
{
    Press(Button(*form, "PictBtn"), {Still("a.png")});
    form->Work().largeFrameCount = 1;  // as if a frame had been generated

    seam->QueueConfirm(false);
    // No files are queued, because a refused switch must end before the open dialog.
    Button(*form, "abbInPic")->click();
    // LastConfirm may give null; the empty text then makes the comparison fail instead of ending
    // the test run.
    EXPECT_EQ(seam->LastConfirm() ? *seam->LastConfirm() : QString(), "Cautions/2");
    EXPECT_EQ(form->Work().workMode, WorkMode::Still);
    // The click has already moved the checked state to the other button, so a refusal has to move
    // it back.
    EXPECT_TRUE(Button(*form, "PictBtn")->isChecked());
    EXPECT_FALSE(Button(*form, "abbInPic")->isChecked());
    EXPECT_EQ(form->Work().sources.ItemCount(), 1);

    seam->QueueConfirm(true);
    Press(Button(*form, "abbInPic"), {Clip()});
    EXPECT_EQ(form->Work().workMode, WorkMode::Movie);
    EXPECT_EQ(SourceNames(), QStringList({QFileInfo(Clip()).fileName()})) << "the still was thrown away";
}

TEST_F(SourceWindow, CancellingWithNothingLoadedReturnsToNoMode)
{
    // An empty list is the answer of an open dialog that was cancelled.
    seam->QueueOpenFiles({});
    Button(*form, "LinkBtn")->click();
    EXPECT_EQ(form->Work().workMode, WorkMode::None);
    EXPECT_FALSE(Button(*form, "LinkBtn")->isChecked());
    EXPECT_FALSE(Label(*form, "Lumi3")->isVisible());
}

TEST_F(SourceWindow, ViewerCentresSmallPicturesAndScrollsWideOnes)
{
    Press(Button(*form, "PictBtn"), {Still("small.png", 200, 100)});
    EXPECT_EQ(Panel(*form, "Panel10")->pos(), QPoint(129, 92));
    EXPECT_EQ(View(*form, "LeadIn")->size(), QSize(200, 100));

    seam->QueueInsertPosition(InsertPosition::After);
    Press(Button(*form, "PictBtn"), {Still("wide.png", 600, 200)});
    EXPECT_EQ(Panel(*form, "Panel10")->pos(), QPoint(1, 33));
    // The picture is 600 wide and the viewer has room for 459, so the view takes the whole area,
    // including the full height of 217 although the picture is only 200 high.
    EXPECT_EQ(View(*form, "LeadIn")->size(), QSize(459, 217));
}

TEST_F(SourceWindow, EachFileKeepsItsZoom)
{
    Press(Button(*form, "PictBtn"), {Still("a.png", 40, 20)});
    seam->QueueInsertPosition(InsertPosition::After);
    Press(Button(*form, "PictBtn"), {Still("b.png", 40, 20)});
    Combo(*form, "cbScale")->setCurrentIndex(0);  // 400 on b
    // The index was set by the program and not chosen by a user, so the handler is called by hand.
    // The picture is 40 wide, and 400 % makes it 160.
    form->Parts().source.ZoomChanged(true);
    EXPECT_EQ(View(*form, "LeadIn")->DstWidth(), 160);

    // The first file has kept 100 %, so its width is 40 again, and going back to b.png restores
    // 400.
    form->Parts().source.GoToFrame(1);
    EXPECT_EQ(Combo(*form, "cbScale")->currentText(), "100");
    EXPECT_EQ(View(*form, "LeadIn")->DstWidth(), 40);
    form->Parts().source.GoToFrame(2);
    EXPECT_EQ(Combo(*form, "cbScale")->currentText(), "400");

    // 60 is not offered, so the nearest entry, 50, is taken and the width becomes 20.
    form->Parts().source.SelectZoomNearest(60);
    EXPECT_EQ(Combo(*form, "cbScale")->currentText(), "50");
    EXPECT_EQ(View(*form, "LeadIn")->DstWidth(), 20);
}

// The frame typed is shown, and the field's own Ctrl+Z takes the typing back.
TEST_F(SourceWindow, TheFrameFieldsOwnUndoTakesTheTypedNumberBack)
{
    Press(Button(*form, "abbInPic"), {Clip()});
    // The field can take the focus and the typed keys only in a window that is shown.
    form->show();
    QLineEdit* field = Field(*form, "FrmNo");
    field->setFocus();
    // Selects the old number so that the typed 3 replaces it and is not added to it.
    field->selectAll();
    QTest::keyClicks(field, "3");
    ASSERT_EQ(ShownIndex(), 2);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // Which text the undo brings back is left open; what counts is that the 3 is gone and that the
    // slider agrees with the field.
    EXPECT_NE(field->text(), "3");
    EXPECT_EQ(Slider(*form, "tbInFrame")->value(), field->text().toInt()) << "the viewer follows the field";
}

TEST_F(SourceWindow, SteppingPlayingAndTheFrameField)
{
    Press(Button(*form, "abbInPic"), {Clip()});
    Button(*form, "abbInFrameBack")->click();
    EXPECT_EQ(Slider(*form, "tbInFrame")->value(), 1) << "no frame before the first";
    Button(*form, "abbInFrameNext")->click();
    EXPECT_EQ(ShownIndex(), 1);

    // The number is read without its leading zeros and written back as 7, which is index 6 in the
    // clip.
    Field(*form, "FrmNo")->setText("007");
    form->Parts().source.FrameFieldKeyUp();
    EXPECT_EQ(Field(*form, "FrmNo")->text(), "7");
    EXPECT_EQ(ShownIndex(), 6);
    Field(*form, "FrmNo")->setText("-");
    form->Parts().source.FrameFieldKeyUp();
    EXPECT_EQ(ShownIndex(), 6) << "ignored while typing";
    // Leaving the field puts the current number back in place of the text that was ignored.
    form->Parts().source.FrameFieldLeft();
    EXPECT_EQ(Field(*form, "FrmNo")->text(), "7");
    // Spins one frame forward, from 7 to 8, which is index 7.
    form->Parts().source.Spin(true);
    EXPECT_EQ(ShownIndex(), 7);

    form->Parts().source.GoToFrame(fixtures::kSharedClipFrames);
    Button(*form, "abbInFramePlay")->click();
    EXPECT_TRUE(Button(*form, "abbInFramePlay")->isChecked());
    EXPECT_TRUE(Timer(*form, "TimerIn")->isActive());
    EXPECT_EQ(Slider(*form, "tbInFrame")->value(), 1) << "play on the last frame starts again at 1";
    // The tick is given by hand, so playback moves on by exactly one frame, from 1 to 2.
    form->Parts().source.PlaybackTick();
    EXPECT_EQ(ShownIndex(), 1);
    EXPECT_FALSE(Button(*form, "abbInPic")->isEnabled()) << "modes are locked while playing";
    Button(*form, "abbInFrameStop")->click();
    EXPECT_FALSE(Timer(*form, "TimerIn")->isActive());
    EXPECT_FALSE(Button(*form, "abbInFramePlay")->isChecked());

    // One frame before the end, the first tick shows the last frame and the second finds nothing
    // further and stops.
    form->Parts().source.GoToFrame(fixtures::kSharedClipFrames - 1);
    Button(*form, "abbInFramePlay")->click();
    form->Parts().source.PlaybackTick();
    EXPECT_EQ(Slider(*form, "tbInFrame")->value(), fixtures::kSharedClipFrames);
    form->Parts().source.PlaybackTick();
    EXPECT_FALSE(Timer(*form, "TimerIn")->isActive()) << "playback does not loop";
    EXPECT_FALSE(Button(*form, "abbInFramePlay")->isChecked());
}

TEST_F(SourceWindow, DeletingAndClearingSources)
{
    Press(Button(*form, "PictBtn"), {Still("a.png"), Still("b.png")});
    ASSERT_EQ(form->Work().sources.TotalFrames(), 2);
    EXPECT_EQ(Slider(*form, "tbInFrame")->maximum(), 2);
    Button(*form, "abbDelPic")->click();  // b, the current and last
    EXPECT_EQ(SourceNames(), QStringList({"a.png"}));
    // The deleted frame was the last one, so the range shrinks to 1 and the view goes back to
    // a.png.
    EXPECT_EQ(Slider(*form, "tbInFrame")->maximum(), 1);
    EXPECT_TRUE(View(*form, "LeadIn")->HasPicture());
    form->Work().largeFrameCount = 1;  // keeps the mode when the sources run out
    Button(*form, "abbInClr")->click();
    EXPECT_EQ(form->Work().sources.TotalFrames(), 0);
    EXPECT_FALSE(View(*form, "LeadIn")->HasPicture());
    EXPECT_FALSE(Button(*form, "abbDelPic")->isEnabled());
}

TEST_F(SourceWindow, ChangingModeWithoutOutputFramesLeavesTheOutputCommandsOff)
{
    // Every mode change stops the output preview; that stop must not enable
    // delete, clear, apply or save for frames that do not exist.
    Button(*form, "SmallBtn")->click();
    Press(Button(*form, "LinkBtn"), {Still("a.png", 300, 200)});
    // The checks below mean something only if the mode has really changed, so the test ends here
    // if it has not.
    ASSERT_EQ(form->Work().workMode, WorkMode::Link);
    // Covers the delete and clear buttons of both sizes as well as the shared save, apply and
    // insert commands.
    for (QWidget* w : std::initializer_list<QWidget*>{Button(*form, "abbOutPreDel"), Button(*form, "abbOutPreClr"),
                                                      Button(*form, "SmlDelBtn"), Button(*form, "SmlClrBtn"),
                                                      Button(*form, "abbFSave"), Button(*form, "abbDesideEfA"),
                                                      Button(*form, "abbInsFont")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Stops once more although nothing is playing, which must not enable the commands either.
    form->Parts().player.Stop();
    EXPECT_FALSE(Button(*form, "abbOutPreDel")->isEnabled());
    EXPECT_FALSE(Button(*form, "abbFSave")->isEnabled());
}

}  // namespace
}  // namespace frameloom::test
