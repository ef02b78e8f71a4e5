/*
 * Drives a CropEditor through a FakeCropHost and checks the rectangles it keeps and what it makes
 * the host show, ask and draw. A test sets the host's slider, zoom or limits, then presses a
 * button: the press that puts the button down opens a rectangle for editing, and the press that
 * lets it up commits it. Mouse tests open the start rectangle first and then hover, push and drag
 * on it. The host's counters add up over a whole test, so later expectations include earlier
 * presses.
 */
#include "fake_crop_host.h"

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using test::FakeCropHost;

class CropEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ShowPicture(host);
        host.editor = &editor;
    }
    // Toggles the button before calling the editor, as a checkable button would, so the editor
    // reads the new state: down means open for editing, up means commit. Calling in the other
    // order would swap the two.
    void Press(CropButton which)
    {
        host.down[int(which)] = !host.down[int(which)];
        which == CropButton::Start ? editor.MarkStart(host) : editor.MarkEnd(host);
    }

    FakeCropHost host;
    CropEditor editor;
};

TEST_F(CropEditorTest, FirstPressShowsTheRectangleOnTheCurrentFrameWithoutAsking)
{
    host.sliderPosition = 4;
    Press(CropButton::Start);
    EXPECT_TRUE(editor.StartRect.Shown);
    EXPECT_TRUE(editor.StartRect.Marked);
    EXPECT_EQ(editor.StartRect.Frame, 4);
    EXPECT_EQ(host.confirms, 0);
    EXPECT_EQ(host.previews, 1);
    EXPECT_EQ(host.VisibleFrames().size(), 1u);
    EXPECT_TRUE(host.startLabelVisible);
    EXPECT_TRUE(host.endLabelVisible);  // movie mode
    // The label gives width and height, not the right and bottom edges: 255 - 0 + 1 = 256 and 63 -
    // 0 + 1 = 64.
    EXPECT_EQ(host.startLabel, QStringLiteral("Start 4:(0,0)-(256,64)"));
    // The aspect is kept as differences between edges, one less than the size in the label.
    EXPECT_EQ(editor.AspectWidth, 255);
    EXPECT_EQ(editor.AspectHeight, 63);
    EXPECT_FALSE(editor.StartFresh);
}

TEST_F(CropEditorTest, CommitRecordsFrameZoomAndPictureAndErasesTheFrame)
{
    Press(CropButton::Start);
    host.sliderPosition = 9;
    host.zoomChoice = 0;  // cbScale text not a number
    Press(CropButton::Start);
    EXPECT_FALSE(editor.StartRect.Shown);
    // The commit takes the slider's frame at that moment, so the move to 9 after the first press
    // counts.
    EXPECT_EQ(editor.StartRect.Frame, 9);
    // A zoom choice of 0 is stored as 1.
    EXPECT_EQ(editor.StartRect.Zoom, 1);
    EXPECT_EQ(editor.StartRect.ImageWidth, 640);
    EXPECT_EQ(editor.StartRect.ImageHeight, 480);
    EXPECT_TRUE(host.VisibleFrames().empty());
    EXPECT_FALSE(host.startLabelVisible);
    EXPECT_EQ(host.outputShows, 1);
    EXPECT_EQ(host.sequenceClears, 0);
}

TEST_F(CropEditorTest, PressingAgainOnTheCommittedFrameOnlyRestoresTheZoom)
{
    Press(CropButton::Start);
    host.zoomChoice = 50;
    Press(CropButton::Start);  // committed at 50 % on frame 1
    host.zoomChoice = 200;
    Press(CropButton::Start);
    // The slider still stands on the committed frame, so there is no question; the viewer goes
    // from 200 back to the 50 stored at the commit.
    EXPECT_EQ(host.zoomSelections, std::vector<int>{50});
    EXPECT_EQ(host.confirms, 0);
}

TEST_F(CropEditorTest, PressingOnAnotherFrameAsksWhetherToTakeIt)
{
    Press(CropButton::Start);
    Press(CropButton::Start);  // committed on frame 1
    host.sliderPosition = 30;
    host.confirmAnswer = true;
    Press(CropButton::Start);
    EXPECT_EQ(host.confirms, 1);
    // A yes moves the rectangle to frame 30 at the press itself, before the commit.
    EXPECT_EQ(editor.StartRect.Frame, 30);
    EXPECT_EQ(host.VisibleFrames().size(), 1u);

    Press(CropButton::Start);  // committed on frame 30
    host.sliderPosition = 40;
    host.confirmAnswer = false;
    Press(CropButton::Start);
    EXPECT_EQ(host.confirms, 2);
    EXPECT_EQ(host.sliderMoves, std::vector<int>{30});  // the viewer goes back to its frame
    EXPECT_EQ(editor.StartRect.Frame, 30);
}

TEST_F(CropEditorTest, MarkingIsRefusedWhenAnotherBatchWouldPassTheLimit)
{
    host.editedCount = 6;  // 6 + 55 > 60
    Press(CropButton::Start);
    // The editor lets the button up again. Left down, it would make the next press look like a
    // commit.
    EXPECT_FALSE(host.down[int(CropButton::Start)]);
    EXPECT_EQ(host.warnings, 1);
    EXPECT_FALSE(editor.StartRect.Shown);
    EXPECT_TRUE(host.VisibleFrames().empty());
}

TEST_F(CropEditorTest, PressingEndCommitsStartAndKeepsEndEditing)
{
    Press(CropButton::Start);
    host.sliderPosition = 12;
    Press(CropButton::End);  // EndFresh: shows at once
    EXPECT_FALSE(host.down[int(CropButton::Start)]);
    EXPECT_TRUE(host.down[int(CropButton::End)]);
    EXPECT_FALSE(editor.StartRect.Shown);
    // The start was marked on another frame, but pressing End commits it where the slider stands
    // now.
    EXPECT_EQ(editor.StartRect.Frame, 12);
    EXPECT_TRUE(editor.EndRect.Shown);
    // Showing the output frame during the start's commit must not commit the
    // end rectangle being pressed.
    EXPECT_EQ(host.sequenceClears, 0);
    EXPECT_EQ(host.VisibleFrames().size(), 1u);
    EXPECT_EQ(host.sizeButtons.back(), CropSizeButtons::CurrentOnly);

    Press(CropButton::End);
    // Committing the end rectangle clears the sequence, which the start's commit did not do.
    EXPECT_EQ(host.sequenceClears, 1);
    EXPECT_EQ(host.sizeButtons.back(), CropSizeButtons::AllOn);
}

TEST_F(CropEditorTest, HoverSetsThePointerAndADragOnTheLeftEdgeStopsShortOfTheRight)
{
    Press(CropButton::Start);  // (0,0)-(255,63), viewer at (0, 0)
    editor.MouseMove(1, 30, host);
    EXPECT_EQ(editor.Hit, HitCode::Left);
    EXPECT_EQ(host.pointer, PointerShape::SizeWe);
    editor.MouseDown(1, 30, host);
    editor.MouseMove(251, 30, host);  // Left + 250 would pass Right − 10
    // The drag is 251 - 1 = 250 pixels, which would put Left at 250; it is held at 255 - 10 = 245.
    EXPECT_EQ(editor.StartRect.Left, 245);
    EXPECT_EQ(editor.StartRect.Right, 255);
    // Passing the right edge is refused; the position still follows.
    editor.MouseMove(800, 30, host);
    EXPECT_EQ(editor.StartRect.Left, 245);
    EXPECT_EQ(editor.LastX, 800);
    editor.MouseUp(host);
    EXPECT_FALSE(editor.Dragging);
    EXPECT_EQ(host.VisibleFrames().size(), 1u);
    // Both edge columns count: 255 - 245 + 1 = 11.
    EXPECT_EQ(host.startLabel, QStringLiteral("Start 1:(245,0)-(11,64)"));
}

TEST_F(CropEditorTest, ADragThatBeganOutsideTheFrameDoesNothing)
{
    Press(CropButton::Start);
    editor.MouseMove(350, 200, host);
    EXPECT_EQ(host.pointer, PointerShape::Default);
    const CropRect before = editor.StartRect;
    editor.MouseDown(350, 200, host);
    editor.MouseMove(10, 10, host);  // over the frame now, but the drag began outside
    // Compares the whole rectangle, so a change to its other fields would show as well.
    EXPECT_EQ(editor.StartRect, before);
}

TEST_F(CropEditorTest, MovingAgainstTheRightBorderStopsAtThePictureEdge)
{
    Press(CropButton::Start);
    editor.MouseMove(100, 30, host);
    ASSERT_EQ(editor.Hit, HitCode::Inside);
    editor.MouseDown(100, 30, host);
    editor.MouseMove(1100, 30, host);
    // Right stops on the picture's last column: the rectangle cuts its
    // right column too, and column 640 is not the picture's.
    EXPECT_EQ(editor.StartRect.Right, 639);
    // The width is kept while the move is cut short: 639 - 255 = 384.
    EXPECT_EQ(editor.StartRect.Left, 384);
    // The viewer scrolled to keep the frame in sight.
    EXPECT_LT(host.viewer.DstLeft, 0);
}

TEST_F(CropEditorTest, DroppingEditingMakesTheNextPressFresh)
{
    Press(CropButton::Start);
    Press(CropButton::Start);
    host.sliderPosition = 5;
    editor.DropEditing(host);
    EXPECT_TRUE(editor.StartFresh);
    Press(CropButton::Start);
    EXPECT_EQ(host.confirms, 0);
    // The rectangle was committed on frame 1, so a press on frame 5 would normally ask. After
    // DropEditing it takes the new frame silently.
    EXPECT_EQ(editor.StartRect.Frame, 5);
}

TEST_F(CropEditorTest, ResetFrameSizeMakesARectangleOfTheFramesSizeInPixels)
{
    // The frame's size at the zoom, counted with its last column and row, so
    // that the cut is an exact copy: 256 x 64 pixels at 100, 512 x 128 at 200.
    host.viewArea = QSize(256, 64);
    struct Case {
        int zoom, right, bottom;
    };
    for (const Case& c : {Case{100, 255, 63}, Case{200, 511, 127}, Case{50, 127, 31}}) {
        host.zoomChoice = c.zoom;
        // The displayed size has to follow the zoom, as the viewer would scale it: at 50 the
        // picture is 320 x 240.
        host.viewer.DstWidth = 640 * c.zoom / 100;
        host.viewer.DstHeight = 480 * c.zoom / 100;
        Press(CropButton::Start);
        editor.ResetFrameSize(host);
        EXPECT_EQ(editor.StartRect.Left, 0) << c.zoom;
        EXPECT_EQ(editor.StartRect.Right, c.right) << c.zoom;
        EXPECT_EQ(editor.StartRect.Bottom, c.bottom) << c.zoom;
        EXPECT_EQ(editor.AspectWidth, c.right);
        EXPECT_EQ(editor.AspectHeight, c.bottom);
        // Commits the rectangle, so that the press at the top of the next round opens it again.
        Press(CropButton::Start);
    }
}

TEST_F(CropEditorTest, ResetCropRectsFitsThePictureAndCopiesToTheEnd)
{
    host.viewer.BitmapWidth = 200;
    host.viewer.BitmapHeight = 100;
    editor.ResetCropRects(host);
    // The default 256 x 64 is too wide for 200 columns, so it shrinks in proportion: 200 x 50,
    // with last column 199 and last row 49.
    EXPECT_EQ(editor.StartRect.Right, 199);
    EXPECT_EQ(editor.StartRect.Bottom, 49);
    EXPECT_EQ(editor.EndRect, editor.StartRect);
    host.large = false;
    host.hasPictures = false;
    editor.ResetCropRects(host);
    // Without pictures the small format gets its full 64 x 64, although the viewer still holds 200
    // x 100.
    EXPECT_EQ(editor.StartRect.Right, 63);
    EXPECT_EQ(editor.StartRect.Bottom, 63);
}

}  // namespace
}  // namespace frameloom
