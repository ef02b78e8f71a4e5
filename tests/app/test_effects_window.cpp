/*
 * Drives the effect page of the real main window through its own lists, slider and buttons, and
 * checks the strength slider, the two previews, and the apply to all frames with its cancel and
 * undo. A typical test puts frames into the current sequence, makes its choices, presses the apply
 * button and compares the edited frames with copies taken before. The frames must come first,
 * because without them the effect list falls back to its first entry. For the stable reduction,
 * the expected frames are worked out by calling the apply function directly on separate lists.
 */
#include "test_effects_fixture.h"

#include "effects/apply_to_all.h"
#include "effects/effect_table.h"
#include "effects/process_frame.h"
#include "ui/picture_button.h"

#include <QSet>
#include <QSlider>

namespace frameloom::test {
namespace {

using EffectPage = PageWindow;

TEST_F(EffectPage, SliderShownExactlyForStrengthEffects)
{
    AddFrames(2);
    // Goes through the whole list, so an effect added to the table is covered without a change
    // here.
    for (int item = 0; item < kEffectItemCount; ++item) {
        Combo(*form, "cbEffect")->setCurrentIndex(item);
        // isHidden() reads the widget's own flag. isVisible() would also depend on the window
        // being on the screen.
        EXPECT_EQ(!Slider(*form, "tbEffect")->isHidden(), EffectUsesSlider(item)) << item;
        if (EffectUsesSlider(item)) {
            EXPECT_EQ(Slider(*form, "tbEffect")->minimum(), kStrengthMin);
            EXPECT_EQ(Slider(*form, "tbEffect")->maximum(), kStrengthMax);
        }
    }
}

TEST_F(EffectPage, SliderResetsOnlyWhenTheEffectListChanges)
{
    AddFrames(3);
    // Choosing a new effect starts the slider at 0. The 400 set afterwards must then outlast a
    // change of frame and an apply, and go back to 0 at the next change of the list.
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Mosaic));
    EXPECT_EQ(Slider(*form, "tbEffect")->value(), 0);
    Slider(*form, "tbEffect")->setValue(400);
    // The last of the three frames, counted from 0.
    form->Parts().output.SetCurrentFrame(2);
    EXPECT_EQ(Slider(*form, "tbEffect")->value(), 400);
    Button(*form, "abbDesideEfA")->click();
    EXPECT_EQ(Slider(*form, "tbEffect")->value(), 400) << "the apply keeps the slider";
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Posterize));
    EXPECT_EQ(Slider(*form, "tbEffect")->value(), 0);
}

TEST_F(EffectPage, ChoosingAnEffectWithoutFramesFallsBackToNone)
{
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Emboss));
    EXPECT_EQ(Combo(*form, "cbEffect")->currentIndex(), 0);
    // The fallback is silent: no dialog or message may have gone through the seam.
    EXPECT_TRUE(seam->History().empty());
}

TEST_F(EffectPage, DeletingTheLastFrameSetsTheEffectListBackToNone)
{
    AddFrames(2);
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Mosaic));
    // The first delete leaves one frame and must keep the choice; the second empties the sequence,
    // and the list returns to entry 0.
    Button(*form, "abbOutPreDel")->click();
    ASSERT_EQ(Sequence().Count(), 1);
    EXPECT_EQ(Combo(*form, "cbEffect")->currentIndex(), int(EffectItem::Mosaic)) << "a frame is left";
    Button(*form, "abbOutPreDel")->click();
    ASSERT_TRUE(Sequence().IsEmpty());
    EXPECT_EQ(Combo(*form, "cbEffect")->currentIndex(), 0);
}

TEST_F(EffectPage, PreviewFollowsEveryChoice)
{
    AddFrames(2);
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    ASSERT_TRUE(View(*form, "LeadEfMono")->HasPicture());
    // Holds the picture as it is now. QImage shares its data and copies it on change, so a later
    // redraw of the view does not alter this one. It is renewed after each choice, so that every
    // comparison is with the step just before.
    QImage last = View(*form, "LeadEfMono")->Picture();
    // The colour preview is drawn to fill its view exactly.
    EXPECT_EQ(View(*form, "LeadEfColor")->Picture().size(), View(*form, "LeadEfColor")->size());

    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Invert));
    EXPECT_NE(View(*form, "LeadEfMono")->Picture(), last);
    last = View(*form, "LeadEfMono")->Picture();
    Combo(*form, "cbDither")->setCurrentIndex(2);
    EXPECT_NE(View(*form, "LeadEfMono")->Picture(), last);
    last = View(*form, "LeadEfMono")->Picture();
    Combo(*form, "cbDecColor")->setCurrentIndex(1);
    const QImage grey = View(*form, "LeadEfMono")->Picture();
    EXPECT_NE(grey, last);
    // In a grey picture the three channels of a pixel are equal; one pixel away from the edge is
    // taken as the sample.
    const QRgb c = grey.pixel(10, 10);
    EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
}

TEST_F(EffectPage, ApplyReducesEveryFrameOntoTheSharedPaletteAndUndoRestores)
{
    AddFrames(3);
    std::vector<QImage> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(Sequence().EditedFrame(i));
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Contrast));
    Slider(*form, "tbEffect")->setValue(300);
    Combo(*form, "cbDither")->setCurrentIndex(4);
    Combo(*form, "cbDecColor")->setCurrentIndex(1);

    Button(*form, "abbDesideEfA")->click();
    // The choices just made, in the order effect, strength, dither, colour: 300 from the slider, 4
    // from cbDither and 1 from cbDecColor.
    EXPECT_EQ(form->Work().appliedEffect, (AppliedEffect{2, 300, 4, 1}));
    EXPECT_TRUE(form->Parts().effects.LastApply().Completed());
    EXPECT_TRUE(Button(*form, "abbUndo")->isEnabled());
    // A set, because the colours of all three frames are looked up in it one by one.
    const QSet<QRgb> shared(form->Parts().effects.LastPalette().begin(), form->Parts().effects.LastPalette().end());
    for (int i = 0; i < 3; ++i) {
        const QImage frame = Sequence().EditedFrame(i);
        // Must stop the test on failure: a frame that is not indexed has an empty colour table,
        // and the loop below would pass without checking anything.
        ASSERT_EQ(frame.format(), QImage::Format_Indexed8) << i;
        // Covers the whole table, including colours no pixel uses. The alpha is set to opaque
        // before the lookup, so just the colour counts.
        for (QRgb entry : frame.colorTable())
            ASSERT_TRUE(shared.contains(entry | 0xff000000u)) << i;
    }

    Button(*form, "abbUndo")->click();
    EXPECT_EQ(form->Work().appliedEffect, AppliedEffect{});
    for (int i = 0; i < 3; ++i) {
        // Undo must bring back both lists, the edited frames and the base frames that effects
        // start from.
        EXPECT_EQ(Sequence().EditedFrame(i), before[std::size_t(i)]) << i;
        EXPECT_EQ(Sequence().BaseFrame(i), before[std::size_t(i)]) << i;
    }
    // AddFrames cleared the history, so the apply was the one step to undo.
    EXPECT_FALSE(Button(*form, "abbUndo")->isEnabled());
}

// Cancel during an apply to all: the frames, the choices applied, the shared
// palette and the undo history stay exactly as before the command.
TEST_F(EffectPage, CancelledApplyLeavesTheFramesAndTheHistoryAsTheyWere)
{
    AddFrames(3);
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Contrast));
    Slider(*form, "tbEffect")->setValue(300);
    Combo(*form, "cbDecColor")->setCurrentIndex(1);
    // A first apply that runs to its end. It gives the cancelled ones something to spoil: one undo
    // step, an applied choice, a palette and reduced frames.
    Button(*form, "abbDesideEfA")->click();
    ASSERT_EQ(form->Work().undo.count(), 1);
    const AppliedEffect applied = form->Work().appliedEffect;
    const SharedPalette palette = form->Parts().effects.LastPalette();
    std::vector<QImage> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(Sequence().EditedFrame(i));

    // Other choices than those applied, so that an apply which went through in part would show in
    // the frames.
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Invert));
    Combo(*form, "cbDither")->setCurrentIndex(2);
    // Cancels at the first, the middle and the last of the three frames. In the last case nearly
    // all the work is done and must still be dropped.
    for (int step = 1; step <= 3; ++step) {
        // Empties the record, so that Progresses() holds just the one of this pass.
        seam->ClearHistory();
        seam->QueueProgressCancel(step);
        Button(*form, "abbDesideEfA")->click();
        ASSERT_EQ(seam->Progresses().size(), 1u);
        EXPECT_TRUE(seam->Progresses()[0]->Cancelled()) << step;
        EXPECT_EQ(form->Work().appliedEffect, applied) << step;
        EXPECT_EQ(form->Parts().effects.LastPalette(), palette) << step;
        EXPECT_EQ(form->Work().undo.count(), 1) << step;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Sequence().EditedFrame(i), before[std::size_t(i)]) << step << " frame " << i;
        // The user asked for the cancel, so no message follows it.
        EXPECT_TRUE(Messages().isEmpty()) << step;
    }

    // Run to its end: one step a frame, and one undo step back to the first apply.
    seam->ClearHistory();
    // No cancel is queued now, and the choices are still those the cancelled runs used. This shows
    // that they would have changed the frames.
    Button(*form, "abbDesideEfA")->click();
    ASSERT_EQ(seam->Progresses().size(), 1u);
    EXPECT_EQ(seam->Progresses()[0]->steps.size(), 3u);
    EXPECT_EQ(form->Work().undo.count(), 2);
    EXPECT_NE(Sequence().EditedFrame(0), before[0]);
    // Goes back to the result of the first apply, not to the frames as they were added.
    Button(*form, "abbUndo")->click();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Sequence().EditedFrame(i), before[std::size_t(i)]) << "undone, frame " << i;
}

TEST_F(EffectPage, WithoutFramesThePreviewsShowNothing)
{
    // Opening the effect tab before any frame exists, in either size.
    for (FrameSize size : {FrameSize::Large, FrameSize::Small}) {
        form->Parts().output.SelectSize(size);
        Button(*form, "KoukaBtn")->click();
        EXPECT_FALSE(View(*form, "LeadEfColor")->HasPicture());
        EXPECT_FALSE(View(*form, "LeadEfMono")->HasPicture());
        // Leaves the effect tab, so that the next pass opens it afresh in the other size.
        Button(*form, "SozaiBtn")->click();
    }
    // Frames come and go: clearing them leaves the previews empty again.
    AddFrames(2);
    Button(*form, "KoukaBtn")->click();
    EXPECT_TRUE(View(*form, "LeadEfColor")->HasPicture());
    // The loop ended with the small size, so these are the 64 pixel wide frames that AddFrames
    // made for it.
    form->Parts().output.ClearSequence(form->Work().outputSequences.CurrentSize());
    form->Parts().effects.RefreshPreview();
    EXPECT_FALSE(View(*form, "LeadEfColor")->HasPicture());
    EXPECT_FALSE(View(*form, "LeadEfMono")->HasPicture());
}

// Three frames of a still gradient with a block that moves: dithered frame by
// frame, the gradient after the block lands differently each frame; the
// stable reduction keeps it.
std::vector<QImage> StillGradientWithMovingBlock()
{
    std::vector<QImage> frames;
    for (int k = 0; k < 3; ++k) {
        QImage frame(256, 64, QImage::Format_RGB888);
        // The gradient depends on x and y but not on k, so outside the block the three frames are
        // equal. Green wraps round: at x = 200, y = 30 it is 290 % 256 = 34.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
                frame.setPixel(x, y, qRgb(x, (x + y * 3) % 256, 255 - x));
        // The block is 10 by 10 and moves 30 pixels a frame: x runs from 40 to 49, then 70 to 79,
        // then 100 to 109, so its places do not overlap.
        for (int y = 20; y < 30; ++y)
            for (int x = 40 + 30 * k; x < 50 + 30 * k; ++x)
                frame.setPixel(x, y, qRgb(250, 20, 120));
        frames.push_back(frame);
    }
    return frames;
}

// What the apply makes of the frames with the stable reduction on or off,
// worked out on copies of the sequence's lists.
std::vector<QImage> ReducedAsApplied(const std::vector<QImage>& frames, const EffectChoice& choice, bool stable)
{
    // Both lists start with the same frames, as in a sequence with no effect applied; the result
    // is read from edited. Everything here is local, so one call cannot influence the next.
    ImagingEngine base;
    ImagingEngine edited;
    for (const QImage& frame : frames) {
        base.InsertBitmapListItem(-1, frame);
        edited.InsertBitmapListItem(-1, frame);
    }
    AppliedEffect applied;
    SharedPalette palette{};
    ApplyOptions options;
    options.stable = stable;
    ApplyEffectToAll(base, edited, int(frames.size()), 0, choice, applied, palette, {}, options);
    std::vector<QImage> reduced;
    for (int i = 0; i < edited.BitmapListCount(); ++i)
        reduced.push_back(edited.BitmapListItem(i));
    return reduced;
}

TEST_F(EffectPage, ApplyFollowsTheStableApplySetting)
{
    const std::vector<QImage> frames = StillGradientWithMovingBlock();
    // Just the third value, the dither, is set. It matches entry 1 of cbDither, which the test
    // picks below.
    const EffectChoice floydSteinberg{0, 0, 1, 0};
    const std::vector<QImage> stable = ReducedAsApplied(frames, floydSteinberg, true);
    const std::vector<QImage> alone = ReducedAsApplied(frames, floydSteinberg, false);
    // If both reductions gave the same last frame, the loop below would pass whichever one the
    // window used.
    ASSERT_NE(stable[2], alone[2]) << "the fixture must tell the two reductions apart";

    for (const bool setting : {false, true}) {
        SCOPED_TRACE(setting ? "StableApply=1" : "StableApply=0");
        form->Work().settings.stableApply = setting;
        // The pass before left reduced frames in the sequence, so the originals are put in again.
        Sequence().Clear();
        for (const QImage& frame : frames)
            Sequence().InsertFrame(-1, frame);
        // Frames put in directly do not update the window. These calls bring the frame range, the
        // output state and the controls up to date before the lists and buttons are used.
        form->Parts().output.UpdateFrameRange();
        form->Work().SyncOutputState();
        form->Work().RefreshControls(kRefreshOutputChanged);
        Combo(*form, "cbDither")->setCurrentIndex(1);

        Button(*form, "abbDesideEfA")->click();
        const std::vector<QImage>& expected = setting ? stable : alone;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Sequence().EditedFrame(i), expected[std::size_t(i)]) << i;
    }
}

TEST_F(EffectPage, StrengthShowsItsValueBesideTheSlider)
{
    AddFrames(2);
    QLabel* value = Label(*form, "tbEffectValue");
    EXPECT_TRUE(value->isHidden());
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Mosaic));
    EXPECT_FALSE(value->isHidden());
    EXPECT_EQ(value->text(), "0");
    // A negative strength must be shown with its sign.
    Slider(*form, "tbEffect")->setValue(-350);
    EXPECT_EQ(value->text(), "-350");
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Posterize));
    EXPECT_EQ(value->text(), "0") << "a new effect starts its strength at 0";
    // Entry 0 has no strength, so slider and value must go together.
    Combo(*form, "cbEffect")->setCurrentIndex(0);
    EXPECT_TRUE(value->isHidden()) << "no strength, no value";
    EXPECT_TRUE(Slider(*form, "tbEffect")->isHidden());
}

}  // namespace
}  // namespace frameloom::test
