// The create button on the real window: a travelling crop through a clip,
// the frame limit and the insertion position.

#include "test_generate_fixture.h"

namespace frameloom::test {
namespace {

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

TEST_F(GenerateWindow, RefusesABatchBeyondTheFrameLimit)
{
    ImportMovie({Clip()});
    Field(*form, "MkFrm")->setText("60");
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 60);
    // The refresh disables both buttons now; their handlers refuse as well.
    Field(*form, "MkFrm")->setText("1");
    seam->ClearHistory();
    form->Parts().create.Create();
    EXPECT_EQ(Messages(), QStringList{"Errors/9"});
    EXPECT_EQ(Large().Count(), 60);
    // Marking is refused too, and the button pops back up.
    seam->ClearHistory();
    Button(*form, "abbCutS")->setChecked(true);
    form->Parts().crop.MarkStart();
    EXPECT_FALSE(Button(*form, "abbCutS")->isChecked());
    EXPECT_EQ(Messages(), QStringList{"Cautions/5"});
}

TEST_F(GenerateWindow, InsertsAfterTheCurrentFrame)
{
    ImportMovie({Clip()});
    Field(*form, "MkFrm")->setText("5");
    Click(Button(*form, "abbExecute"));
    ASSERT_EQ(Large().Count(), 5);
    std::vector<QImage> before;
    for (int i = 0; i < 5; ++i)
        before.push_back(Large().EditedFrame(i));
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
    EXPECT_EQ(form->Work().CurrentFrame(), 6);   // the last frame of the batch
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
    EXPECT_EQ(Field(*form, "MkFrm")->text(), QStringLiteral("60"));
}

}  // namespace
}  // namespace frameloom::test
