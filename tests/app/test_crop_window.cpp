// Marking crop rectangles on the source viewer of the real window.

#include "test_generate_fixture.h"

#include "generate/crop_geometry.h"
#include "ui/bevel_panel.h"

#include <QScrollBar>
#include <QtTest/QTest>

namespace frameloom::test {
namespace {

class CropWindow : public GenerateWindow {
protected:
    void Zoom200()
    {
        Combo(*form, "cbScale")->setCurrentText("200");
        // setCurrentText does not send activated, the signal of a user's own choice, so the zoom
        // change is run directly.
        form->Parts().source.ZoomChanged(true);
    }
};

// The crop frame drawn once: four lines and four handles, each a dark edge
// under the rectangle's colour.
constexpr int kFrameShapes = 16;

// Follows one edit from the first press through a drag to the second press, which commits it.
TEST_F(CropWindow, MarkingShowsTheFrameThePreviewAndTheLabels)
{
    ImportMovie({Still(640, 480)});
    Click(Button(*form, "abbCutS"));
    ASSERT_TRUE(Button(*form, "abbCutS")->isChecked());
    // A reference to the editor's own rectangle, so the checks after the drag and the commit see
    // its later state.
    const CropRect& r = form->Parts().crop.Editor().StartRect;
    EXPECT_TRUE(r.Shown);
    EXPECT_FALSE(Label(*form, "StartPosLbl")->isHidden());
    // The first pair is the top left corner, the second the size: after the drag below only the
    // first pair differs.
    EXPECT_EQ(Label(*form, "StartPosLbl")->text(), QStringLiteral("Start 1:(0,0)-(256,64)"));
    // The frame: four lines and four handles on the viewer.
    ASSERT_TRUE(form->Parts().viewer.DrawnCropFrame().has_value());
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), kFrameShapes);
    // Rendered includes the frame drawn over the picture and Picture does not, so the two differ
    // on the frame's right line.
    EXPECT_NE(View(*form, "LeadIn")->Rendered().pixel(form->Parts().viewer.DrawnCropFrame()->R, 30),
              View(*form, "LeadIn")->Picture().pixel(255, 30));
    // The output display shows the crop.
    EXPECT_EQ(View(*form, "LeadLarge")->Picture().convertToFormat(QImage::Format_RGB888),
              Cut(r, 1).scaled(View(*form, "LeadLarge")->Picture().size()).convertToFormat(QImage::Format_RGB888));
    // Cleared here so that the last check counts just what the drag and the commit bring up.
    seam->ClearHistory();

    // Drag the inside by (20, 10).
    const CropFrameShape shape = *form->Parts().viewer.DrawnCropFrame();
    // The middle of the frame is clear of its lines and handles, so the pointer counts as inside
    // and the drag moves the rectangle instead of resizing it.
    const int x = (shape.L + shape.R) / 2, y = (shape.T + shape.B) / 2;
    // The move before the press is what sets Hit and the cursor.
    form->Parts().crop.ViewerMoved(x, y);
    EXPECT_EQ(form->Parts().crop.Editor().Hit, HitCode::Inside);
    EXPECT_EQ(View(*form, "LeadIn")->cursor().shape(), Qt::SizeAllCursor);
    form->Parts().crop.ViewerPressed(x, y);
    form->Parts().crop.ViewerMoved(x + 20, y + 10);
    form->Parts().crop.ViewerReleased();
    EXPECT_EQ(Label(*form, "StartPosLbl")->text(), QStringLiteral("Start 1:(20,10)-(256,64)"));
    // Still one frame's worth of shapes: the drag must replace the old frame, not add to it.
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), kFrameShapes);

    // Commit.
    Click(Button(*form, "abbCutS"));
    // Committing hides the rectangle but keeps it marked, together with the width and zoom of the
    // picture it was marked on.
    EXPECT_FALSE(r.Shown);
    EXPECT_TRUE(r.Marked);
    EXPECT_EQ(r.ImageWidth, 640);
    EXPECT_EQ(r.Zoom, 100);
    EXPECT_TRUE(Label(*form, "StartPosLbl")->isHidden());
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), 0);
    EXPECT_EQ(seam->History().size(), 0u);
}

// The viewer's pixels across the bottom line and across the right line of
// the drawn frame, from outside the dark edge on one side to outside it on
// the other: picture, edge, colour, colour, edge, picture.
std::vector<QRgb> AcrossBottom(PictureView* view, const CropFrameShape& s)
{
    const QImage shown = view->Rendered();
    // The middle column stays clear of the handle at the corner, which would hide the line.
    const int x = (s.L + s.R) / 2;
    std::vector<QRgb> pixels;
    // With B = 63 this reads rows 60 to 65: the line's colour is on 62 and 63, its dark edge on 61
    // and 64. The alpha bits are set so that the values compare equal to those of qRgb.
    for (int y = s.B - 3; y <= s.B + 2; ++y)
        pixels.push_back(shown.pixel(x, y) | 0xff000000u);
    return pixels;
}
std::vector<QRgb> AcrossRight(PictureView* view, const CropFrameShape& s)
{
    const QImage shown = view->Rendered();
    const int y = (s.T + s.B) / 2;
    std::vector<QRgb> pixels;
    // The same six steps across: with R = 255, columns 252 to 257.
    for (int x = s.R - 3; x <= s.R + 2; ++x)
        pixels.push_back(shown.pixel(x, y) | 0xff000000u);
    return pixels;
}

// A frame in the picture's own colour would vanish without its dark edge, so two of the pictures
// have exactly the colours of the two frames.
TEST_F(CropWindow, StartFrameIsBlueEndFrameRedWithADarkEdgeOnAnyPicture)
{
    // Pictures of the start frame's own colour, of the end frame's, and white.
    const QColor pictures[] = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(255, 255, 255)};
    QStringList files;
    for (const QColor& colour : pictures) {
        QImage picture(300, 200, QImage::Format_RGB888);
        picture.fill(colour);
        files << dir.filePath(QString("solid-%1.png").arg(files.size()));
        ASSERT_TRUE(fixtures::WriteStill(files.back(), picture, "PNG"));
    }
    ImportMovie(files);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb dark = qRgb(0, 0, 0);
    // Frames count from 1, the array of pictures from 0.
    for (int k = 1; k <= 3; ++k) {
        const QRgb p = pictures[k - 1].rgb();
        SCOPED_TRACE(k);
        form->Parts().source.GoToFrame(k);
        seam->QueueConfirm(true);  // the rectangles move here from the frame before
        seam->QueueConfirm(true);
        for (const auto& [button, colour] : {std::pair{"abbCutS", blue}, std::pair{"abbCutE", red}}) {
            Click(Button(*form, button));
            ASSERT_TRUE(form->Parts().viewer.DrawnCropFrame().has_value());
            const CropFrameShape s = *form->Parts().viewer.DrawnCropFrame();
            // The new frame is 256 by 64 at the top left, so in a picture of 300 by 200 there is
            // picture beyond its right and bottom lines to compare with.
            ASSERT_EQ(s.B, 63);
            ASSERT_EQ(s.R, 255);
            const std::vector<QRgb> expected = {p, dark, colour, colour, dark, p};
            EXPECT_EQ(AcrossBottom(View(*form, "LeadIn"), s), expected) << button;
            EXPECT_EQ(AcrossRight(View(*form, "LeadIn"), s), expected) << button;
            // A handle: the colour ringed by the dark edge.
            const QImage shown = View(*form, "LeadIn")->Rendered();
            // Two columns right of R the plain line has already given way to the picture, while
            // the handle still shows its colour there and ends in its edge at R + 4.
            EXPECT_EQ(shown.pixel(s.R + 2, s.B) | 0xff000000u, colour) << button;
            EXPECT_EQ(shown.pixel(s.R + 4, s.B) | 0xff000000u, dark) << button;
            // The second press commits and removes the frame, so the other button's frame is drawn
            // alone.
            Click(Button(*form, button));
            EXPECT_FALSE(form->Parts().viewer.DrawnCropFrame().has_value());
        }
    }
}

TEST_F(CropWindow, MovingAgainstTheRightBorderScrollsTheViewerAndStopsAtTheEdge)
{
    ImportMovie({Still(900, 300)});
    Click(Button(*form, "abbCutS"));
    // Without a picture wider than its panel there would be nothing to scroll.
    ASSERT_GT(View(*form, "LeadIn")->DstWidth(), Panel(*form, "PanelIn")->width());
    const CropFrameShape start = *form->Parts().viewer.DrawnCropFrame();
    int x = (start.L + start.R) / 2;
    const int y = (start.T + start.B) / 2;
    form->Parts().crop.ViewerMoved(x, y);
    form->Parts().crop.ViewerPressed(x, y);
    // 60 steps of 20 make 1200 pixels, more than the picture's 900, so the drag is sure to run
    // into the edge.
    for (int i = 0; i < 60; ++i) {
        x += 20;
        form->Parts().crop.ViewerMoved(x, y);
    }
    form->Parts().crop.ViewerReleased();
    const CropRect& r = form->Parts().crop.Editor().StartRect;
    EXPECT_EQ(r.Right, 899);  // the picture's last column
    // Right is inclusive, so 255 means a width of 256: the rectangle stops at the edge whole and
    // is not squeezed against it.
    EXPECT_EQ(r.Right - r.Left, 255);
    EXPECT_LT(View(*form, "LeadIn")->DstLeft(), 0);
    // The scroll bar's thumb moved with the picture.
    const QScrollBar* across = nullptr;
    for (const QScrollBar* bar : View(*form, "LeadIn")->findChildren<QScrollBar*>())
        if (bar->orientation() == Qt::Horizontal)
            across = bar;
    ASSERT_NE(across, nullptr);
    // DstLeft is the picture's left in the viewer and goes negative as it scrolls; the bar holds
    // the same distance as a positive number.
    EXPECT_EQ(across->value(), -View(*form, "LeadIn")->DstLeft());
    // The frame stays in sight, clear of the margin kept for the scroll bar.
    ASSERT_TRUE(form->Parts().viewer.DrawnCropFrame().has_value());
    EXPECT_LE(form->Parts().viewer.DrawnCropFrame()->R, View(*form, "LeadIn")->width() - 16);
    EXPECT_GT(form->Parts().viewer.DrawnCropFrame()->L, 0);
}

TEST_F(CropWindow, ANarrowPictureStartsWithAFrameAsWideAsThePicture)
{
    ImportMovie({Still(200, 100)});
    Click(Button(*form, "abbCutS"));
    // The usual 256 by 64 is cut to the picture's width of 200, and the height follows in
    // proportion: 200 * 64 / 256 = 50.
    EXPECT_EQ(Label(*form, "StartPosLbl")->text(), QStringLiteral("Start 1:(0,0)-(200,50)"));
}

TEST_F(CropWindow, MarkingOnAnotherFrameAsksAndCancelGoesBackToTheRectanglesFrame)
{
    ImportMovie({Clip()});
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));  // committed on frame 1
    form->Parts().source.GoToFrame(120);
    ASSERT_EQ(Slider(*form, "tbInFrame")->value(), 120);
    // The answer is queued before the press, which asks its question at once.
    seam->QueueConfirm(false);
    Click(Button(*form, "abbCutS"));
    ASSERT_EQ(seam->CountOf(ModalKind::Confirm), 1);
    EXPECT_EQ(*seam->Last<QString>(ModalKind::Confirm), QStringLiteral("Caption/StartPos"));
    // Cancel leaves the rectangle on frame 1 and takes the viewer back there, with editing under
    // way.
    EXPECT_EQ(Slider(*form, "tbInFrame")->value(), 1);
    EXPECT_EQ(form->Parts().crop.Editor().StartRect.Frame, 1);
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), kFrameShapes);

    // Commits on frame 1 again, so that the next press on frame 120 asks a second time.
    Click(Button(*form, "abbCutS"));
    form->Parts().source.GoToFrame(120);
    seam->QueueConfirm(true);
    Click(Button(*form, "abbCutS"));
    // OK does the reverse: the viewer stays and the rectangle moves to frame 120.
    EXPECT_EQ(Slider(*form, "tbInFrame")->value(), 120);
    EXPECT_EQ(form->Parts().crop.Editor().StartRect.Frame, 120);
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), kFrameShapes);
}

TEST_F(CropWindow, StepingTheViewerWhileEditingTakesTheFrameAlong)
{
    ImportMovie({Clip()});
    Click(Button(*form, "abbCutS"));
    form->Parts().source.GoToFrame(40);
    EXPECT_EQ(form->Parts().crop.Editor().StartRect.Frame, 40);
    // The first 9 characters are the name and the frame number; the rectangle after them is not
    // what this test is about.
    EXPECT_EQ(Label(*form, "StartPosLbl")->text().left(9), QStringLiteral("Start 40:"));
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), kFrameShapes);  // drawn once, not toggled away
}

TEST_F(CropWindow, PressingEndCommitsStartWithoutAskingAboutTheEnd)
{
    ImportMovie({Clip()});
    Click(Button(*form, "abbCutS"));
    form->Parts().source.GoToFrame(30);
    // One press does two things: it commits Start on frame 30 and opens End there. End has no
    // earlier mark, so there is nothing to ask.
    Click(Button(*form, "abbCutE"));
    EXPECT_FALSE(Button(*form, "abbCutS")->isChecked());
    EXPECT_TRUE(Button(*form, "abbCutE")->isChecked());
    EXPECT_EQ(form->Parts().crop.Editor().StartRect.Frame, 30);
    EXPECT_TRUE(form->Parts().crop.Editor().EndRect.Shown);
    EXPECT_EQ(seam->CountOf(ModalKind::Confirm), 0);
    EXPECT_FALSE(Label(*form, "EndPosLbl")->isHidden());
    // One frame's worth of shapes: Start's frame has gone before End's is drawn.
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), kFrameShapes);
}

TEST_F(CropWindow, ARectangleNotMarkedYetIsLabelledWithTheFrameCreateTakesItOn)
{
    ImportMovie({Clip()});
    form->Parts().source.GoToFrame(40);
    Click(Button(*form, "abbCutE"));  // End first: Start is not marked
    EXPECT_EQ(Label(*form, "StartPosLbl")->text().left(9), QStringLiteral("Start 40:"));
    // The unmarked Start follows the frame shown, just as End does while it is edited.
    form->Parts().source.GoToFrame(70);
    EXPECT_EQ(Label(*form, "StartPosLbl")->text().left(9), QStringLiteral("Start 70:"));
    EXPECT_EQ(Label(*form, "EndPosLbl")->text().left(7), QStringLiteral("End 70:"));
    Click(Button(*form, "abbCutE"));
    Field(*form, "MkFrm")->setText("2");
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 2);
    // With Start unmarked, the first frame made is cut from frame 70, the one shown, with End's
    // rectangle.
    EXPECT_EQ(Large().EditedFrame(0), Cut(form->Parts().crop.Editor().EndRect, 70));
}

TEST_F(CropWindow, TheFrameIsDraggedWithAnyMouseButton)
{
    form->show();  // mouse events reach shown widgets
    ImportMovie({Still(640, 480)});
    Click(Button(*form, "abbCutS"));
    PictureView* view = View(*form, "LeadIn");
    const CropRect& r = form->Parts().crop.Editor().StartRect;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(button));
        // Read anew for each button, because the drags add up: Left goes from 0 to 12, 24 and 36.
        // The frame's place in the viewer is read again for the same reason.
        const int left = r.Left;
        const CropFrameShape s = *form->Parts().viewer.DrawnCropFrame();
        const QPoint inside((s.L + s.R) / 2, (s.T + s.B) / 2);
        QTest::mouseMove(view, inside);
        QTest::mousePress(view, button, Qt::NoModifier, inside);
        QTest::mouseMove(view, inside + QPoint(12, 0));
        QTest::mouseRelease(view, button, Qt::NoModifier, inside + QPoint(12, 0));
        EXPECT_EQ(r.Left, left + 12);
    }
}

// A second source is imported so that one remains after the delete. The committed mark belonged to
// the deleted one, so the next press starts afresh without a question.
TEST_F(CropWindow, DeletingTheSourceDropsEditingAndTheNextPressDoesNotAsk)
{
    ImportMovie({Clip(), Still(320, 240)});
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    form->Parts().sourceCommands.DeleteSource();
    EXPECT_EQ(View(*form, "LeadIn")->OverlayShapeCount(), 0);
    EXPECT_TRUE(form->Parts().crop.Editor().StartFresh);
    Click(Button(*form, "abbCutS"));
    EXPECT_EQ(seam->CountOf(ModalKind::Confirm), 0);
    EXPECT_TRUE(form->Parts().crop.Editor().StartRect.Shown);
}

TEST_F(CropWindow, TakingTheFrameShownKeepsAPictureThatFitsTheViewerInPlace)
{
    // A picture smaller than the viewer has nothing to scroll: centring on a
    // rectangle at its bottom right must not shift it and leave a grey void.
    ImportMovie({Clip()});
    Zoom200();
    // At most as wide as the viewer, the case in which the picture must stay at 0.
    ASSERT_LT(View(*form, "LeadIn")->DstWidth(), View(*form, "LeadIn")->width() + 1);
    Click(Button(*form, "abbCutS"));
    DragFrameBy(400, 400);  // to the bottom right
    Click(Button(*form, "abbCutS"));
    const CropRect& r = form->Parts().crop.Editor().StartRect;
    // The drag has to have moved the rectangle both ways, or centring on it would not try to shift
    // the picture.
    ASSERT_GT(r.Left, 0);
    ASSERT_GT(r.Top, 0);
    const QRect marked(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));

    // OK first takes the rectangle to frame 100; Cancel then comes from frame 50 and returns the
    // viewer to 100. The rectangle keeps its place in both rounds.
    for (bool move : {true, false}) {
        SCOPED_TRACE(move ? "OK" : "Cancel");
        form->Parts().source.GoToFrame(move ? 100 : 50);
        seam->QueueConfirm(move);
        Click(Button(*form, "abbCutS"));
        // The count runs on over the rounds, since the history is not cleared between them.
        ASSERT_EQ(seam->CountOf(ModalKind::Confirm), move ? 1 : 2);
        const PictureView* view = View(*form, "LeadIn");
        EXPECT_EQ(view->DstLeft(), 0);
        EXPECT_EQ(view->DstTop(), 0);
        const CropFrameShape shape = *form->Parts().viewer.DrawnCropFrame();
        // The rectangle is in pixels of the zoomed picture, so with the picture at 0, 0 its
        // numbers are those of the frame in the viewer.
        EXPECT_EQ(QRect(QPoint(shape.L, shape.T), QPoint(shape.R, shape.B)), marked);
        // The picture's corners away from the frame are drawn at their place.
        const QImage shown = view->Rendered();
        const QImage zoomed = view->Picture().scaled(view->DstWidth(), view->DstHeight());
        for (const QPoint corner : {QPoint(view->DstWidth() - 1, 0), QPoint(0, view->DstHeight() - 1)})
            EXPECT_EQ(shown.pixel(corner) | 0xff000000u, zoomed.pixel(corner) | 0xff000000u);
        // Left in editing, the rectangle would be committed by the next round's press instead of
        // asked about.
        Click(Button(*form, "abbCutS"));  // commit again
    }
}

TEST_F(CropWindow, ACutClipsEndFollowsTheFrameShownAndCreateNamesTheFrameThatCannotBeDecoded)
{
    const QString cut = dir.filePath("cut.avi");
    ASSERT_TRUE(QFile::copy(Clip(), cut));
    // Cutting the copy to 60 % of its bytes leaves the early frames readable and the late ones
    // not.
    ASSERT_TRUE(fixtures::TruncateFile(cut, QFile(Clip()).size() * 6 / 10));
    form->Work().catalog.undecodedFrameText = "Frame %1 could not be decoded.";
    ImportMovie({cut});
    PictureButton* end = Button(*form, "abbCutE");
    const int past = 250;  // beyond the 60 % that decodes
    const int inside = 50;

    // End follows the frame shown, whatever came before it.
    for (int round = 0; round < 2; ++round) {
        // The second round shows that the button, once enabled again, is also disabled again.
        form->Parts().source.GoToFrame(past);
        ASSERT_FALSE(View(*form, "LeadIn")->HasPicture());
        EXPECT_FALSE(end->isEnabled()) << "a frame that cannot be decoded cannot be marked";
        form->Parts().source.GoToFrame(inside);
        ASSERT_TRUE(View(*form, "LeadIn")->HasPicture());
        EXPECT_TRUE(end->isEnabled()) << round;
    }

    // A rectangle being edited keeps its size across a frame without a picture.
    Click(end);
    const CropRect& r = form->Parts().crop.Editor().EndRect;
    const QRect marked(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
    // A rectangle already shrunk to one pixel would make the comparison below worthless.
    ASSERT_GT(marked.width(), 1);
    form->Parts().source.GoToFrame(past);
    // The next frame, not the same one, so the rectangle has to survive a newly shown picture as
    // well.
    form->Parts().source.GoToFrame(inside + 1);
    EXPECT_EQ(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)), marked);
    Click(end);

    // A start on a frame that cannot be decoded: Create names it, not the file.
    form->Parts().source.GoToFrame(past);
    // The first press puts Start on the frame without a picture, the second commits it there.
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    // Messages is compared as a whole below, so what came up before Create has to go.
    seam->ClearHistory();
    Button(*form, "abbExecute")->click();
    EXPECT_EQ(Messages(), QStringList{QString("Frame %1 could not be decoded.").arg(past)});
    // Create stops at that frame and leaves no frames behind.
    EXPECT_EQ(Large().Count(), 0);
}

}  // namespace
}  // namespace frameloom::test
