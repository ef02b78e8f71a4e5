// The source page of the real main window driven through its handlers, with
// the dialogs answered by a scripted modal seam.

#include "source/fixtures/source_fixtures.h"
#include "support/window_test.h"
#include "ui/picture_view.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace frameloom::test {
namespace {

using fixtures::ReadClipFrameIndex;

class SourceWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        MessageCatalog& c = form->catalog;
        NameMessagesByKey(c);
        c.frameLimitPrefix = "Limit ";
        UseShippedZoomList();
        form->importClock = &clock;
        seam->ClearHistory();
    }

    QString Still(const char* name, int w = 20, int h = 10)
    {
        const QString file = dir.filePath(name);
        if (!QFileInfo::exists(file)) {
            EXPECT_TRUE(fixtures::WriteStill(file, fixtures::TestPattern(w, h), "PNG"));
        }
        return file;
    }
    const QString& Clip() { return fixtures::SharedClip(fixtures::ClipCodec::Mjpeg); }

    // Chooses a mode with its button and answers the open dialog with files.
    void Press(PictureButton* button, const QStringList& files)
    {
        seam->QueueOpenFiles(files);
        button->click();
    }
    QStringList SourceNames() const
    {
        QStringList names;
        for (int i = 0; i < form->FrameControl.ItemCount(); ++i)
            names << QFileInfo(form->FrameControl.Item(i).FileName).fileName();
        return names;
    }
    int ShownIndex() const { return ReadClipFrameIndex(form->LeadIn->Picture()); }

    QTemporaryDir dir;
    FixedClock clock;
};

TEST_F(SourceWindow, MovieModeImportsAClipAndShowsItsFirstFrame)
{
    Press(form->abbInPic, {Clip()});
    EXPECT_EQ(form->workMode, WorkMode::Movie);
    EXPECT_TRUE(form->abbInPic->isChecked());
    EXPECT_EQ(form->frameLimit, 60);
    EXPECT_EQ(form->MkFrm->text(), "55");
    EXPECT_EQ(form->Label10->text(), "Limit 60");
    const FileDialogRequest* asked = seam->Last<FileDialogRequest>(ModalKind::OpenFiles);
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->multiple);
    EXPECT_TRUE(asked->picturePreview);
    EXPECT_TRUE(asked->filter.contains("*.jpg;*.jpeg;*.png;*.bmp;*.avi"));

    EXPECT_EQ(form->FrameControl.TotalFrames(), fixtures::kSharedClipFrames);
    EXPECT_EQ(form->tbInFrame->maximum(), fixtures::kSharedClipFrames);
    EXPECT_EQ(form->FrmNo->text(), "1");
    EXPECT_EQ(ShownIndex(), 0);
    EXPECT_EQ(form->TimerIn->interval(), 66);
    EXPECT_EQ(form->SourceFolder, QFileInfo(Clip()).absolutePath());
    EXPECT_TRUE(form->abbDelPic->isEnabled());
    EXPECT_EQ(seam->Unanswered(), 0);
}

TEST_F(SourceWindow, StillsKeepNameOrderAfterAndBeforeTheCurrentFrame)
{
    Press(form->PictBtn, {Still("x.png")});
    EXPECT_EQ(seam->CountOf(ModalKind::InsertPosition), 0) << "the first import does not ask";

    seam->QueueInsertPosition(InsertPosition::After);
    Press(form->PictBtn, {Still("b.png"), Still("a.png"), Still("c.png")});
    EXPECT_EQ(SourceNames(), QStringList({"x.png", "a.png", "b.png", "c.png"}));
    const auto* question = seam->Last<InsertPositionRequest>(ModalKind::InsertPosition);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->frameCount, 3);

    form->GoToSourceFrame(1);
    seam->QueueInsertPosition(InsertPosition::Before);
    Press(form->PictBtn, {Still("f.png"), Still("d.png"), Still("e.png")});
    EXPECT_EQ(SourceNames(), QStringList({"d.png", "e.png", "f.png", "x.png", "a.png", "b.png", "c.png"}));

    seam->QueueInsertPosition(InsertPosition::Cancel);
    Press(form->PictBtn, {Still("g.png")});
    EXPECT_EQ(form->FrameControl.ItemCount(), 7) << "cancelling the question imports nothing";
    EXPECT_EQ(seam->CountOf(ModalKind::Confirm), 0) << "the current mode's button never asks";
    EXPECT_EQ(form->workMode, WorkMode::Still);
}

TEST_F(SourceWindow, TooManyFilesWarnAndImportNothing)
{
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names << dir.filePath(QString("n%1.png").arg(i));  // never opened
    Press(form->PictBtn, names);
    EXPECT_EQ(Messages(), QStringList({"Cautions/9"}));
    EXPECT_EQ(form->FrameControl.ItemCount(), 0);
}

TEST_F(SourceWindow, DamagedFilesAreReportedAndSkipped)
{
    const QString cut = Still("cut.png", 64, 64);
    ASSERT_TRUE(fixtures::TruncateFile(cut, 60));
    QFile junk(dir.filePath("junk.jpeg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture at all");
    junk.close();
    Press(form->PictBtn, {cut, Still("good.png"), junk.fileName()});
    EXPECT_EQ(SourceNames(), QStringList({"good.png"}));
    EXPECT_EQ(Messages().size(), 2);
    EXPECT_TRUE(form->LeadIn->HasPicture());
}

TEST_F(SourceWindow, SwitchingModesWithOutputFramesAsksFirst)
{
    Press(form->PictBtn, {Still("a.png")});
    form->largeFrameCount = 1;  // as if a frame had been generated

    seam->QueueConfirm(false);
    form->abbInPic->click();
    EXPECT_EQ(seam->LastConfirm() ? *seam->LastConfirm() : QString(), "Cautions/2");
    EXPECT_EQ(form->workMode, WorkMode::Still);
    EXPECT_TRUE(form->PictBtn->isChecked());
    EXPECT_FALSE(form->abbInPic->isChecked());
    EXPECT_EQ(form->FrameControl.ItemCount(), 1);

    seam->QueueConfirm(true);
    Press(form->abbInPic, {Clip()});
    EXPECT_EQ(form->workMode, WorkMode::Movie);
    EXPECT_EQ(SourceNames(), QStringList({QFileInfo(Clip()).fileName()})) << "the still was thrown away";
}

TEST_F(SourceWindow, CancellingWithNothingLoadedReturnsToNoMode)
{
    seam->QueueOpenFiles({});
    form->LinkBtn->click();
    EXPECT_EQ(form->workMode, WorkMode::None);
    EXPECT_FALSE(form->LinkBtn->isChecked());
    EXPECT_FALSE(form->Lumi3->isVisible());
}

TEST_F(SourceWindow, ViewerCentresSmallPicturesAndScrollsWideOnes)
{
    Press(form->PictBtn, {Still("small.png", 200, 100)});
    EXPECT_EQ(form->Panel10->pos(), QPoint(129, 92));
    EXPECT_EQ(form->LeadIn->size(), QSize(200, 100));

    seam->QueueInsertPosition(InsertPosition::After);
    Press(form->PictBtn, {Still("wide.png", 600, 200)});
    EXPECT_EQ(form->Panel10->pos(), QPoint(1, 33));
    EXPECT_EQ(form->LeadIn->size(), QSize(459, 217));
}

TEST_F(SourceWindow, EachFileKeepsItsZoom)
{
    Press(form->PictBtn, {Still("a.png", 40, 20)});
    seam->QueueInsertPosition(InsertPosition::After);
    Press(form->PictBtn, {Still("b.png", 40, 20)});
    form->cbScale->setCurrentIndex(0);   // 400 on b
    form->ZoomChanged(form->cbScale);
    EXPECT_EQ(form->LeadIn->DstWidth(), 160);

    form->GoToSourceFrame(1);
    EXPECT_EQ(form->cbScale->currentText(), "100");
    EXPECT_EQ(form->LeadIn->DstWidth(), 40);
    form->GoToSourceFrame(2);
    EXPECT_EQ(form->cbScale->currentText(), "400");

    form->SelectZoomNearest(60);
    EXPECT_EQ(form->cbScale->currentText(), "50");
    EXPECT_EQ(form->LeadIn->DstWidth(), 20);
}

TEST_F(SourceWindow, SteppingPlayingAndTheFrameField)
{
    Press(form->abbInPic, {Clip()});
    form->abbInFrameBack->click();
    EXPECT_EQ(form->tbInFrame->value(), 1) << "no frame before the first";
    form->abbInFrameNext->click();
    EXPECT_EQ(ShownIndex(), 1);

    form->FrmNo->setText("007");
    form->FrmNoKeyUp();
    EXPECT_EQ(form->FrmNo->text(), "7");
    EXPECT_EQ(ShownIndex(), 6);
    form->FrmNo->setText("-");
    form->FrmNoKeyUp();
    EXPECT_EQ(ShownIndex(), 6) << "ignored while typing";
    form->frmNoExit();
    EXPECT_EQ(form->FrmNo->text(), "7");
    form->FrmNoUpDnClick(true);
    EXPECT_EQ(ShownIndex(), 7);

    form->GoToSourceFrame(fixtures::kSharedClipFrames);
    form->abbInFramePlay->click();
    EXPECT_TRUE(form->abbInFramePlay->isChecked());
    EXPECT_TRUE(form->TimerIn->isActive());
    EXPECT_EQ(form->tbInFrame->value(), 1) << "play on the last frame starts again at 1";
    form->timerInOnTimer();
    EXPECT_EQ(ShownIndex(), 1);
    EXPECT_FALSE(form->abbInPic->isEnabled()) << "modes are locked while playing";
    form->abbInFrameStop->click();
    EXPECT_FALSE(form->TimerIn->isActive());
    EXPECT_FALSE(form->abbInFramePlay->isChecked());

    form->GoToSourceFrame(fixtures::kSharedClipFrames - 1);
    form->abbInFramePlay->click();
    form->timerInOnTimer();
    EXPECT_EQ(form->tbInFrame->value(), fixtures::kSharedClipFrames);
    form->timerInOnTimer();
    EXPECT_FALSE(form->TimerIn->isActive()) << "playback does not loop";
    EXPECT_FALSE(form->abbInFramePlay->isChecked());
}

TEST_F(SourceWindow, DeletingAndClearingSources)
{
    Press(form->PictBtn, {Still("a.png"), Still("b.png")});
    ASSERT_EQ(form->FrameControl.TotalFrames(), 2);
    EXPECT_EQ(form->tbInFrame->maximum(), 2);
    form->abbDelPic->click();   // b, the current and last
    EXPECT_EQ(SourceNames(), QStringList({"a.png"}));
    EXPECT_EQ(form->tbInFrame->maximum(), 1);
    EXPECT_TRUE(form->LeadIn->HasPicture());
    form->largeFrameCount = 1;  // keeps the mode when the sources run out
    form->abbInClr->click();
    EXPECT_EQ(form->FrameControl.TotalFrames(), 0);
    EXPECT_FALSE(form->LeadIn->HasPicture());
    EXPECT_FALSE(form->abbDelPic->isEnabled());
}

TEST_F(SourceWindow, ChangingModeWithoutOutputFramesLeavesTheOutputCommandsOff)
{
    // Every mode change stops the output preview; that stop must not enable
    // delete, clear, apply or save for frames that do not exist.
    form->SmallBtn->click();
    Press(form->LinkBtn, {Still("a.png", 300, 200)});
    ASSERT_EQ(form->workMode, WorkMode::Link);
    for (QWidget* w : std::initializer_list<QWidget*>{form->abbOutPreDel, form->abbOutPreClr, form->SmlDelBtn,
                                                      form->SmlClrBtn, form->abbFSave, form->abbDesideEfA,
                                                      form->abbInsFont})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    form->abbOutPreStopClick();
    EXPECT_FALSE(form->abbOutPreDel->isEnabled());
    EXPECT_FALSE(form->abbFSave->isEnabled());
}

}  // namespace
}  // namespace frameloom::test
