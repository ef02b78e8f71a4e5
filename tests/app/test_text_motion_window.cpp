// The text tab's moving text and dot fonts in the real window: the frames it
// makes are the ones the text library makes for the same text, motion and
// frames (as make does), the preview plays the motion and the unit view
// follows it, and a dot font's size field takes its pixel sizes.

#include "test_effects_fixture.h"

#include "support/packaged_fonts.h"
#include "text/text_insertion.h"
#include "text/text_motion.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include <vector>

namespace frameloom::test {
namespace {

enum MotionItem : int { kStill = 0, kTravel = 1, kScrollLeft = 2, kScrollUp = 4 };

class TextMotionPage : public PageWindow {
protected:
    void SetUp() override
    {
        PageWindow::SetUp();
        Fill(Combo(*form, "cbFMotion"), kTextMotionCount);
        face = PackagedFontFamily(kMisakiGothic);
        ASSERT_FALSE(face.isEmpty());
    }

    // The font list's row of family, or -1.
    int FontRow(const QString& family)
    {
        const QList<QListWidgetItem*> items = ListBox(*form, "FontList")->findItems(family, Qt::MatchExactly);
        return items.isEmpty() ? -1 : ListBox(*form, "FontList")->row(items.first());
    }

    // A yellow 16-pixel Misaki text in the memo.
    void DotText(const QString& text)
    {
        ASSERT_GE(FontRow(face), 0) << "the font list does not offer " << face.toStdString();
        ListBox(*form, "FontList")->setCurrentRow(FontRow(face));
        Spinner(*form, "udFont")->SetPosition(16);
        Combo(*form, "cbFontColor")->setCurrentIndex(13);
        Memo(*form, "Memo1")->setPlainText(text);
    }

    std::vector<QImage> Frames()
    {
        std::vector<QImage> frames;
        for (int i = 0; i < Sequence().Count(); ++i)
            frames.push_back(Sequence().EditedFrame(i));
        return frames;
    }

    // frames with the text the page draws inserted by the text library
    // alone: frames first..last (0-based), moving as motion says from start.
    std::vector<QImage> LibraryInsert(std::vector<QImage> frames, int first, int last, QPointF start,
                                      const TextMotion& motion)
    {
        OutputSequence copy;
        for (const QImage& frame : frames)
            copy.InsertFrame(-1, frame);
        const TextLayer layer =
            PrepareTextLayer(form->Parts().text.TextLines(), form->Parts().text.CurrentStyle(), false);
        InsertMovingText(copy.Base(), copy.Edited(), first, last, layer, start, motion, 0);
        for (std::size_t i = 0; i < frames.size(); ++i)
            frames[i] = copy.EditedFrame(int(i));
        return frames;
    }

    TextPreview& Preview() { return form->Parts().text.Preview(); }

    QString face;
};

TEST_F(TextMotionPage, AScrollIntoChosenFramesIsTheLibrarysScrollAndOneUndoStep)
{
    AddFrames(6);
    DotText("Go on");
    Preview().SetTextOrigin(0, 30);
    Combo(*form, "cbFMotion")->setCurrentIndex(kScrollLeft);
    const std::vector<QImage> before = Frames();
    const std::vector<QImage> expected =
        LibraryInsert(before, 1, 4, Preview().FramePosition(), {TextMotionKind::ScrollLeft, {}});

    // The question proposes the motion's frames (all, the fields being
    // empty); the frames chosen become the motion's.
    seam->QueueFrameRange({FrameRangeResult::Range, 2, 5});
    Button(*form, "abbInsFontA")->click();
    const auto& asked = std::get<FrameRangeRequest>(seam->History().back().request);
    EXPECT_EQ(asked.proposedStart, 1);
    EXPECT_EQ(asked.proposedEnd, 6);
    EXPECT_EQ(Field(*form, "EditMotionStart")->text(), QStringLiteral("2"));
    EXPECT_EQ(Field(*form, "EditMotionEnd")->text(), QStringLiteral("5"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Sequence().EditedFrame(i), expected[std::size_t(i)]) << i;
    EXPECT_NE(expected[1], before[1]);

    // Asked again, it proposes them; one undo takes the whole motion back.
    seam->QueueFrameRange({FrameRangeResult::Cancel, 0, 0});
    Button(*form, "abbInsFontA")->click();
    const auto& again = std::get<FrameRangeRequest>(seam->History().back().request);
    EXPECT_EQ(again.proposedStart, 2);
    EXPECT_EQ(again.proposedEnd, 5);
    EXPECT_EQ(form->Work().undo.count(), 1);
    Button(*form, "abbUndo2")->click();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Sequence().EditedFrame(i), before[std::size_t(i)]) << i;

    // A still text keeps the question as it was: the current frame to the last.
    Combo(*form, "cbFMotion")->setCurrentIndex(kStill);
    seam->QueueFrameRange({FrameRangeResult::Cancel, 0, 0});
    Button(*form, "abbInsFontA")->click();
    const auto& still = std::get<FrameRangeRequest>(seam->History().back().request);
    EXPECT_EQ(still.proposedStart, 0);
    EXPECT_EQ(still.proposedEnd, 0);
}

TEST_F(TextMotionPage, TheTravelsEndIsAnOutlinedCopyDraggedAsTheTextIs)
{
    AddFrames(5);
    DotText("Go");
    form->Parts().pages.Select(SelectedTabIndex::Text);
    QImage toUnit;
    QObject::connect(&form->Work(), &Workspace::previewChanged,
                     [&toUnit](SelectedTabIndex, const QImage& picture) { toUnit = picture; });
    Combo(*form, "cbFMotion")->setCurrentIndex(kTravel);
    const TextRect start = Preview().Placement();
    const TextRect end = Preview().EndPlacement();
    EXPECT_EQ(end.top, start.top);
    EXPECT_EQ(end.left, start.left + View(*form, "LeadFont")->width() / 2);

    // Taken within its rectangle and dragged 40 right and 20 down.
    const QPoint grip(end.left + 3, end.top + 3);
    Preview().MouseMoved(grip.x(), grip.y());
    EXPECT_TRUE(Preview().ShowsMoveCursor());
    Preview().MousePressed(grip.x(), grip.y());
    Preview().MouseMoved(grip.x() + 40, grip.y() + 20);
    Preview().MouseReleased();
    EXPECT_EQ(Preview().Placement(), start);
    EXPECT_EQ(Preview().EndPlacement().left, end.left + 40);
    EXPECT_EQ(Preview().EndPlacement().top, end.top + 20);
    const QPointF to = TextFramePosition(Preview().EndPlacement(), QSize(256, 64), View(*form, "LeadFont")->size());
    EXPECT_EQ(Preview().Motion().to, QPoint(int(to.x()), int(to.y())));

    // The unit view gets the first frame as the motion makes it; the preview
    // shows more: the outlines of the two places.
    const std::vector<QImage> made = LibraryInsert(Frames(), 0, 4, Preview().FramePosition(), Preview().Motion());
    EXPECT_EQ(toUnit, made[0]);
    ImagingEngine scaled;
    scaled.SetBitmap(made[0]);
    EXPECT_EQ(scaled.Size(View(*form, "LeadFont")->width(), View(*form, "LeadFont")->height()), kEngineOk);
    EXPECT_NE(View(*form, "LeadFont")->Picture(), scaled.Bitmap());

    // Insert into all frames: each is the library's travel.
    seam->QueueFrameRange({FrameRangeResult::AllFrames, 0, 0});
    Button(*form, "abbInsFontA")->click();
    EXPECT_EQ(Frames(), made);
}

TEST_F(TextMotionPage, PlayingTheMotionStepsThroughItsFramesAndTheUnitViewFollows)
{
    AddFrames(6);
    DotText("Up");
    form->Parts().pages.Select(SelectedTabIndex::Text);
    Preview().SetTextOrigin(40, 0);
    Combo(*form, "cbFMotion")->setCurrentIndex(kScrollUp);
    Field(*form, "EditMotionStart")->setText("2");
    Field(*form, "EditMotionEnd")->setText("4");
    const std::vector<QImage> before = Frames();
    const std::vector<QImage> made =
        LibraryInsert(before, 1, 3, Preview().FramePosition(), {TextMotionKind::ScrollUp, {}});
    std::vector<QImage> toUnit;
    QObject::connect(&form->Work(), &Workspace::previewChanged,
                     [&toUnit](SelectedTabIndex, const QImage& picture) { toUnit.push_back(picture); });

    PictureButton* play = Button(*form, "abbMotionPlay");
    play->click();
    EXPECT_TRUE(play->isChecked());
    EXPECT_TRUE(form->Parts().text.Motion().Plays());
    std::vector<int> shown{form->Work().CurrentFrame()};
    for (int tick = 0; tick < 3; ++tick) {
        form->Parts().text.Motion().Tick();
        shown.push_back(form->Work().CurrentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 2}));
    // Each frame shown went to the unit view as the motion makes it.
    ASSERT_FALSE(toUnit.empty());
    EXPECT_EQ(toUnit.back(), made[1]);
    bool sawLast = false;
    for (const QImage& picture : toUnit)
        sawLast = sawLast || picture == made[3];
    EXPECT_TRUE(sawLast);

    // Another tab stops it; the frames were only shown, not changed.
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    EXPECT_FALSE(form->Parts().text.Motion().Plays());
    EXPECT_FALSE(play->isChecked());
    EXPECT_EQ(Frames(), before);

    // Frames that are no run do not play.
    form->Parts().pages.Select(SelectedTabIndex::Text);
    Field(*form, "EditMotionStart")->setText("5");
    play->click();
    EXPECT_FALSE(form->Parts().text.Motion().Plays());
    EXPECT_FALSE(play->isChecked());
}

TEST_F(TextMotionPage, InsertHereWithAMotionPutsTheTextWhereThePreviewShowsItOnThatFrame)
{
    AddFrames(5);
    DotText("Go");
    form->Parts().pages.Select(SelectedTabIndex::Text);
    Combo(*form, "cbFMotion")->setCurrentIndex(kScrollLeft);
    form->Parts().output.SetCurrentFrame(3);
    const std::vector<QImage> before = Frames();
    const std::vector<QImage> run =
        LibraryInsert(before, 0, 4, Preview().FramePosition(), {TextMotionKind::ScrollLeft, {}});
    Button(*form, "abbInsFont")->click();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Sequence().EditedFrame(i), i == 2 ? run[2] : before[std::size_t(i)]) << i;
}

TEST_F(TextMotionPage, ADotFontTakesItsOwnSizeAndWholeMultiplesInPixels)
{
    AddFrames(1);
    const QString points = form->Work().catalog.fontSizePoints;
    const QString pixels = form->Work().catalog.fontSizePixels;
    QLineEdit* size = Field(*form, "FontSize");
    UpDown* spinner = Spinner(*form, "udFont");
    QListWidget* fonts = ListBox(*form, "FontList");
    int outline = -1;
    for (int row = 0; row < fonts->count() && outline < 0; ++row)
        if (DotFontPixels(fonts->item(row)->text()) == 0)
            outline = row;
    ASSERT_GE(outline, 0);
    fonts->setCurrentRow(outline);
    size->setText("14");
    EXPECT_EQ(Label(*form, "lblFontSizeUnit")->text(), points);

    ASSERT_GE(FontRow(face), 0);
    fonts->setCurrentRow(FontRow(face));
    EXPECT_EQ(Label(*form, "lblFontSizeUnit")->text(), pixels);
    EXPECT_EQ(size->text(), QStringLiteral("8"));
    EXPECT_EQ(form->Parts().text.CurrentStyle().pixelSize, 8);
    EXPECT_EQ(spinner->Minimum(), 8);
    EXPECT_EQ(spinner->Maximum(), 64);
    EXPECT_EQ(spinner->Step(), 8);
    // Typed: a size that is no multiple is ignored and put back on leaving.
    size->setText("12");
    EXPECT_EQ(form->Parts().text.CurrentStyle().pixelSize, 8);
    form->Parts().text.SizeFieldLeft();
    EXPECT_EQ(size->text(), QStringLiteral("8"));
    size->setText("24");
    EXPECT_EQ(form->Parts().text.CurrentStyle().pixelSize, 24);

    // Back on an outline face the points come back.
    fonts->setCurrentRow(outline);
    EXPECT_EQ(size->text(), QStringLiteral("14"));
    EXPECT_EQ(form->Parts().text.CurrentStyle().pixelSize, 0);
    EXPECT_EQ(form->Parts().text.CurrentStyle().pointSize, 14);
    EXPECT_EQ(spinner->Step(), 1);
    EXPECT_EQ(Label(*form, "lblFontSizeUnit")->text(), points);
}

}  // namespace
}  // namespace frameloom::test
