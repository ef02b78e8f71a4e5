// The create button on the real window: a travelling crop through a clip,
// the frame limit and the insertion position.

#include "test_generate_fixture.h"

#include "generate/crop_geometry.h"
#include "source/movie_reader.h"

#include <QToolButton>

namespace frameloom::test {
namespace {

// Each test imports stills or a clip into the real window, marks crop rectangles with abbCutS and
// abbCutE, presses abbExecute and compares the frames in Large() with pictures cut independently
// from the source. The rectangles, the output and the current frame live in the form and carry
// over from one batch to the next, so the order of steps within a test matters. Answers to dialogs
// are queued on the seam before the click that raises them. Frame numbers shown to the user count
// from 1, while indices into Large() count from 0.
TEST_F(GenerateWindow, MakesFiftyFiveFramesFromStartToEnd)
{
    ImportMovie({Clip()});
    EXPECT_EQ(Spinner(*form, "udGetFrm")->Position(), 55);
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    form->Parts().source.GoToFrame(300);
    Click(Button(*form, "abbCutE"));
    Click(Button(*form, "abbCutE"));
    const CropRect start = form->Parts().crop.Editor().StartRect;
    const CropRect end = form->Parts().crop.Editor().EndRect;
    ASSERT_EQ(start.Frame, 1);
    ASSERT_EQ(end.Frame, 300);

    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 55);
    EXPECT_EQ(Large().EditedFrame(0), Cut(start, 1));
    EXPECT_EQ(Large().EditedFrame(54), Cut(end, 300));
    EXPECT_EQ(Large().BaseFrame(30), Large().EditedFrame(30));
    EXPECT_EQ(form->Work().CurrentFrame(), 55);
    EXPECT_EQ(form->Work().largeFrameCount, 55);
    EXPECT_FALSE(form->Work().undoAvailable);
    EXPECT_TRUE(Messages().isEmpty());
    // The next batch continues from the end rectangle.
    EXPECT_EQ(form->Parts().crop.Editor().StartRect, form->Parts().crop.Editor().EndRect);
}

// Compares the reader's seek counter before and after one batch, so a change in the order of
// reading shows up even when the pictures stay right.
TEST_F(GenerateWindow, CreateReadsTheClipInOnePass)
{
    // Key frames every 12 frames: cutting the ends first and the frames
    // between them afterwards seeks back from the end frame.
    ImportMovie({fixtures::SharedClip(fixtures::ClipCodec::Mpeg4)});
    form->Parts().source.GoToFrame(20);
    // The first press starts marking and the second one takes the rectangle, together with the
    // number of the source frame shown at that moment. GoToFrame therefore has to come before the
    // pair.
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    form->Parts().source.GoToFrame(290);
    Click(Button(*form, "abbCutE"));
    Click(Button(*form, "abbCutE"));
    form->Parts().source.GoToFrame(150);  // the viewer's block holds neither end
    ASSERT_TRUE(form->Work().sources.Current()->Movie);
    // Taken only now, because the moves to frames 20, 290 and 150 may seek as well and must not
    // count towards the batch.
    const MovieReadCounts before = form->Work().sources.Current()->Movie->Counts();

    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 55);
    const MovieReadCounts after = form->Work().sources.Current()->Movie->Counts();
    // One seek to the key frame before frame 20 and one past the viewer's
    // block (frames 100 .. 199 come from it); cutting the ends first takes
    // four.
    EXPECT_EQ(after.seeks - before.seeks, 2);
    EXPECT_EQ(form->Work().sources.Current()->CacheBase, 100) << "the viewer's block stays";
    EXPECT_EQ(Large().EditedFrame(0), Cut(form->Parts().crop.Editor().StartRect, 20));
}

TEST_F(GenerateWindow, AFrameMovedAgainstTheRightBorderCutsThePicturesLastColumnsExactly)
{
    const QString wide = Picture("wide.png", 900, 100, 4);
    ImportStills({wide});
    Click(Button(*form, "abbCutS"));
    // The crop frame is drawn only while marking is under way, so the press on abbCutS has to come
    // before this dereference.
    const CropFrameShape start = *form->Parts().viewer.DrawnCropFrame();
    // The middle of the frame is the grab point, so the drag moves the whole frame and leaves its
    // size alone.
    int x = (start.L + start.R) / 2;
    const int y = (start.T + start.B) / 2;
    form->Parts().crop.ViewerMoved(x, y);
    form->Parts().crop.ViewerPressed(x, y);
    // 60 moves of 20 make 1200 pixels of pointer travel. The frame has to stop at the border while
    // the pointer goes on.
    for (int i = 0; i < 60; ++i) {
        x += 20;
        form->Parts().crop.ViewerMoved(x, y);
    }
    form->Parts().crop.ViewerReleased();
    Click(Button(*form, "abbCutS"));
    // Right is inclusive: column 899 is the last of 900. A cut 256 wide then starts at 899 - 255 =
    // 644, which is the 900 - 256 used below.
    ASSERT_EQ(form->Parts().crop.Editor().StartRect.Right, 899);
    seam->QueueInsertPosition(InsertPosition::After);
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 1);
    // The last 256 columns, pixel for pixel: no column past the picture is
    // cut and none is stretched in.
    EXPECT_EQ(Rgb(Large().EditedFrame(0)), Rgb(QImage(wide).copy(900 - 256, 0, 256, 64)));
}

TEST_F(GenerateWindow, StillModeCutsEachFrameFromThePictureShown)
{
    // The sizes shrink on purpose. A 256 x 64 rectangle at (40,30) ends before column 296 and row
    // 94, so it fits 300 x 100 but not 280 x 80.
    const QString a = Picture("a.png", 320, 120, 1);
    const QString b = Picture("b.png", 300, 100, 2);
    const QString c = Picture("c.png", 280, 80, 3);
    ImportStills({a, b, c});
    // Loaded straight from the files, so the expected pixels do not pass through the window's own
    // reading or cutting.
    const QImage pictures[] = {QImage(a), QImage(b), QImage(c)};
    auto create = [&](int shown) {
        // The still has to be shown before the press, since a batch cuts from the picture in the
        // viewer and not from the one that was marked.
        form->Parts().source.GoToFrame(shown);
        seam->QueueInsertPosition(InsertPosition::After);
        Click(Button(*form, "abbExecute"));
    };

    // The start rectangle as imported, (0,0)-(255,63) at 100 %: a frame-sized
    // cut is the picture's own pixels.
    create(1);
    create(2);
    ASSERT_EQ(Large().Count(), 2);
    EXPECT_EQ(Rgb(Large().EditedFrame(0)), Rgb(pictures[0].copy(0, 0, 256, 64)));
    EXPECT_EQ(Rgb(Large().EditedFrame(1)), Rgb(pictures[1].copy(0, 0, 256, 64))) << "not picture 1 again";

    // Marked at (40,30) on picture 1, the rectangle keeps its place on
    // picture 2 and is moved in to fit the smaller picture 3.
    form->Parts().source.GoToFrame(1);
    seam->QueueConfirm(true);
    Click(Button(*form, "abbCutS"));
    DragFrameBy(40, 30);
    Click(Button(*form, "abbCutS"));
    ASSERT_EQ(form->Parts().crop.Editor().StartRect.Left, 40);
    ASSERT_EQ(form->Parts().crop.Editor().StartRect.Top, 30);
    create(2);
    create(3);
    ASSERT_EQ(Large().Count(), 4);
    EXPECT_EQ(Rgb(Large().EditedFrame(2)), Rgb(pictures[1].copy(40, 30, 256, 64)));
    // On the 280 x 80 picture the rectangle moves from (40,30) to (280 - 256, 80 - 64) = (24,16).
    // It keeps its size, so the cut is still made without scaling.
    EXPECT_EQ(Rgb(Large().EditedFrame(3)), Rgb(pictures[2].copy(280 - 256, 80 - 64, 256, 64)));
    // The rectangle's frame number follows the picture last cut, although the marking was done on
    // picture 1.
    EXPECT_EQ(form->Parts().crop.Editor().StartRect.Frame, 3);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(", ").toStdString();
}

TEST_F(GenerateWindow, RefusesABatchBeyondTheFrameLimit)
{
    ImportMovie({Clip()});
    // Filling the output to the limit in one batch leaves 60 - 60 = 0 frames, the number both
    // messages below must name.
    Field(*form, "MkFrm")->setText("60");
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 60);
    // The refresh disables both buttons now; their handlers refuse as well.
    Field(*form, "MkFrm")->setText("1");
    seam->ClearHistory();
    // Called directly because a click on a disabled button never reaches the handler.
    form->Parts().create.Create();
    EXPECT_EQ(Messages(), QStringList{"Errors/9\nFrames that can still be made: 0 (limit 60)."});
    EXPECT_EQ(Large().Count(), 60);
    // Marking is refused too, and the button pops back up.
    seam->ClearHistory();
    // A real click would have checked the button before the handler ran. Calling MarkStart
    // directly skips that, so the state is set by hand to show that the refusal takes it back.
    Button(*form, "abbCutS")->setChecked(true);
    form->Parts().crop.MarkStart();
    EXPECT_FALSE(Button(*form, "abbCutS")->isChecked());
    EXPECT_EQ(Messages(), QStringList{"Cautions/5\nFrames that can still be made: 0 (limit 60)."});
}

TEST_F(GenerateWindow, InsertsAfterTheCurrentFrame)
{
    ImportMovie({Clip()});
    Field(*form, "MkFrm")->setText("5");
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 5);
    // QImage copies share their pixels until one of them is written to, so this snapshot stays as
    // it is whatever the batch does to the output.
    std::vector<QImage> before;
    for (int i = 0; i < 5; ++i)
        before.push_back(Large().EditedFrame(i));
    // Frame 3 is index 2. Three frames inserted after it take indices 3 to 5, push the old indices
    // 3 and 4 to 6 and 7, and leave frame 3 + 3 = 6 current.
    form->Parts().output.SetCurrentFrame(3);
    Field(*form, "MkFrm")->setText("3");
    seam->QueueInsertPosition(InsertPosition::After);
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(seam->CountOf(ModalKind::InsertPosition), 1);
    ASSERT_EQ(Large().Count(), 8);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Large().EditedFrame(i), before[size_t(i)]) << i;
    EXPECT_EQ(Large().EditedFrame(6), before[3]);
    EXPECT_EQ(Large().EditedFrame(7), before[4]);
    EXPECT_EQ(form->Work().CurrentFrame(), 6);  // the last frame of the batch
}

// Cancels one batch at six different points, checking after each that nothing has changed, and
// then lets the same batch run through. The final run proves that the earlier ones failed to
// insert only because they were cancelled.
TEST_F(GenerateWindow, CancelledCreateLeavesTheOutputTheHistoryAndTheSourcesAsTheyWere)
{
    ImportMovie({Clip()});
    Field(*form, "MkFrm")->setText("5");
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 5);
    std::vector<QImage> before;
    for (int i = 0; i < 5; ++i)
        before.push_back(Large().EditedFrame(i));
    form->Parts().output.SetCurrentFrame(3);
    // A batch from frame 1 to frame 300 again.
    form->Parts().source.GoToFrame(1);
    // A confirmation raised by marking again takes its answer from the seam's queue, so the answer
    // has to be there before the click.
    seam->QueueConfirm(true);
    Click(Button(*form, "abbCutS"));
    Click(Button(*form, "abbCutS"));
    form->Parts().source.GoToFrame(300);
    seam->QueueConfirm(true);
    Click(Button(*form, "abbCutE"));
    Click(Button(*form, "abbCutE"));
    ASSERT_EQ(form->Parts().crop.Editor().StartRect.Frame, 1);
    ASSERT_EQ(form->Parts().crop.Editor().EndRect.Frame, 300);
    form->Parts().source.GoToFrame(120);
    // A history the cancelled batches must keep.
    form->Work().undo.RecordApplyAll(Large());
    // The entry was recorded on the undo stack directly, so the window's own undoAvailable has to
    // be brought into line before the loop checks it.
    form->Work().SyncOutputState();
    const CropRect start = form->Parts().crop.Editor().StartRect;
    const CropRect end = form->Parts().crop.Editor().EndRect;
    Field(*form, "MkFrm")->setText("6");

    // {cancel in the decoding (1-based step), cancel in the insertion}:
    // 6 Track frames decode 6 source frames and insert 6 frames.
    const std::pair<int, int> cancels[] = {{1, 0}, {4, 0}, {6, 0}, {0, 1}, {0, 3}, {0, 6}};
    // Cancelling at the sixth of six steps is covered for both phases: even then, no frame may
    // stay in the output.
    for (const auto& [inDecoding, inInsertion] : cancels) {
        const std::string where = std::to_string(inDecoding) + "/" + std::to_string(inInsertion);
        seam->ClearHistory();
        // Progress dialogs take these entries in order. A 0 lets the decoding run through, so that
        // the next entry falls to the insertion.
        seam->QueueProgressCancel(inDecoding);
        if (inInsertion > 0) {
            seam->QueueProgressCancel(inInsertion);
            // Queued only when the insertion is reached. A batch cancelled while decoding never
            // asks for the position, and its unused answer would be left for a later question.
            seam->QueueInsertPosition(InsertPosition::After);
        }
        Click(Button(*form, "abbExecute"));
        ASSERT_EQ(seam->Progresses().size(), inInsertion > 0 ? 2u : 1u) << where;
        EXPECT_TRUE(seam->Progresses().back()->Cancelled()) << where;
        EXPECT_EQ(seam->Progresses().front()->request.title, form->Work().catalog.progressCreate);
        ASSERT_EQ(Large().Count(), 5) << where;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Large().EditedFrame(i), before[std::size_t(i)]) << where << " frame " << i;
        EXPECT_EQ(form->Work().CurrentFrame(), 3) << where;
        // The same place counted two ways: current frame 3 is index 2, just as source frame 120 is
        // index 119 below.
        EXPECT_EQ(Large().CurrentIndex(), 2) << where;
        EXPECT_EQ(form->Work().largeFrameCount, 5) << where;
        // The one entry is the one recorded before the loop. A cancelled batch may neither add to
        // the history nor clear it.
        EXPECT_EQ(form->Work().undo.count(), 1) << where;
        EXPECT_TRUE(form->Work().undoAvailable) << where;
        EXPECT_EQ(form->Work().sources.CurrentIndex(), 119) << where;
        EXPECT_EQ(form->Parts().crop.Editor().StartRect, start) << where << ": the next batch starts as before";
        EXPECT_EQ(form->Parts().crop.Editor().EndRect, end) << where;
        EXPECT_TRUE(Messages().isEmpty()) << where;
    }

    // Run to its end: one step a source frame, then one a frame inserted.
    seam->ClearHistory();
    seam->QueueInsertPosition(InsertPosition::After);
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(seam->Progresses().size(), 2u);
    EXPECT_EQ(seam->Progresses()[0]->steps.size(), 6u);
    ASSERT_EQ(seam->Progresses()[1]->steps.size(), 6u);
    // Steps are reported from 0, so the sixth and last is (5, 6), whereas QueueProgressCancel
    // counts from 1.
    EXPECT_EQ(seam->Progresses()[1]->steps.back(), std::make_pair(std::int64_t(5), std::int64_t(6)));
    ASSERT_EQ(Large().Count(), 11);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Large().EditedFrame(i), before[std::size_t(i)]) << i;
    // The six new frames fill indices 3 to 8, the first cut from the start rectangle and the last
    // from the end rectangle. The old frames 4 and 5 end up at 9 and 10, and the current frame
    // becomes 3 + 6 = 9.
    EXPECT_EQ(Large().EditedFrame(3), Cut(start, start.Frame));
    EXPECT_EQ(Large().EditedFrame(8), Cut(end, end.Frame));
    EXPECT_EQ(Large().EditedFrame(9), before[3]);
    EXPECT_EQ(Large().EditedFrame(10), before[4]);
    EXPECT_EQ(form->Work().CurrentFrame(), 9);
    // Unlike a cancelled batch, a completed one drops the undo history.
    EXPECT_FALSE(form->Work().undoAvailable);
    EXPECT_EQ(form->Parts().crop.Editor().StartRect, form->Parts().crop.Editor().EndRect);
}

TEST_F(GenerateWindow, CancellingThePositionInsertsNothing)
{
    ImportMovie({Clip()});
    Field(*form, "MkFrm")->setText("2");
    Click(Button(*form, "abbExecute"));
    seam->QueueInsertPosition(InsertPosition::Cancel);
    Click(Button(*form, "abbExecute"));
    EXPECT_EQ(Large().Count(), 2);
    EXPECT_TRUE(Messages().isEmpty());
}

// setText produces neither key nor focus events, so the handlers for them are called by hand. Only
// the spinner follows the text at once.
TEST_F(GenerateWindow, FramesToCreateFieldRules)
{
    ImportMovie({Clip()});
    Field(*form, "MkFrm")->setText("12");
    EXPECT_EQ(Spinner(*form, "udGetFrm")->Position(), 12);
    Field(*form, "MkFrm")->setText("99");
    form->Parts().create.FieldKeyUp();
    EXPECT_EQ(Field(*form, "MkFrm")->text(), QStringLiteral("60"));
    Field(*form, "MkFrm")->setText("0");
    form->Parts().create.FieldLeft();
    // Leaving the field with 0 does not give 1 but 60, which here is both the limit and the value
    // the field held before.
    EXPECT_EQ(Field(*form, "MkFrm")->text(), QStringLiteral("60"));
}

TEST_F(GenerateWindow, TheInsertQuestionSaysWhatIsInsertedAndHowMany)
{
    // A reference, so that the texts set here reach the window's own catalogue. Four distinct
    // texts show which one was chosen; %1 takes the count, and a single item has a text without a
    // number.
    MessageCatalog& c = form->Work().catalog;
    c.insertCountText = "output %1";
    c.insertOneText = "output one";
    c.insertSourceCountText = "source %1";
    c.insertSourceOneText = "source one";
    auto asked = [this] {
        const auto* question = seam->Last<InsertPositionRequest>(ModalKind::InsertPosition);
        // The marker text makes a question that was never asked fail the comparison readably,
        // where a null pointer would crash the test.
        return question ? question->countText : QString("(not asked)");
    };

    ImportStills({Picture("a.png", 64, 32, 1)});
    seam->QueueInsertPosition(InsertPosition::After);
    seam->QueueOpenFiles({Picture("b.png", 64, 32, 2), Picture("c.png", 64, 32, 3)});
    // Sources are already loaded, so this import has to ask where the new pictures go.
    Button(*form, "PictBtn")->click();
    EXPECT_EQ(asked(), "source 2");
    seam->QueueInsertPosition(InsertPosition::After);
    seam->QueueOpenFiles({Picture("d.png", 64, 32, 4)});
    Button(*form, "PictBtn")->click();
    EXPECT_EQ(asked(), "source one");

    Click(Button(*form, "abbExecute"));  // the first batch does not ask
    seam->QueueInsertPosition(InsertPosition::After);
    Click(Button(*form, "abbExecute"));  // a still makes one frame a press
    EXPECT_EQ(asked(), "output one");
}

TEST_F(GenerateWindow, TheSpinnerGoesNoLowerThanOneFrame)
{
    ImportMovie({Clip()});
    UpDown* spinner = Spinner(*form, "udGetFrm");
    EXPECT_EQ(spinner->Minimum(), 1);
    Field(*form, "MkFrm")->setText("1");
    ASSERT_EQ(spinner->Position(), 1);
    QToolButton* down = nullptr;
    // The arrows are told apart by their arrow type, so the test needs neither their object names
    // nor their order.
    for (QToolButton* arrow : spinner->findChildren<QToolButton*>())
        if (arrow->arrowType() == Qt::DownArrow)
            down = arrow;
    ASSERT_NE(down, nullptr);
    // Two presses from 1 would reach -1 without the lower bound.
    down->click();
    down->click();
    EXPECT_EQ(Field(*form, "MkFrm")->text(), QStringLiteral("1"));
    EXPECT_EQ(spinner->Position(), 1);
    // Leaving the field must accept 1 as a valid value and not replace it as it does a 0.
    form->Parts().create.FieldLeft();
    EXPECT_EQ(Field(*form, "MkFrm")->text(), QStringLiteral("1"));
    Click(Button(*form, "abbExecute"));
    EXPECT_EQ(Large().Count(), 1);
}

}  // namespace
}  // namespace frameloom::test
