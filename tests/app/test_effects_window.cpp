#include "test_effects_fixture.h"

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
    for (int item = 0; item < kEffectItemCount; ++item) {
        Combo(*form, "cbEffect")->setCurrentIndex(item);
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
    Combo(*form, "cbEffect")->setCurrentIndex(int(EffectItem::Mosaic));
    EXPECT_EQ(Slider(*form, "tbEffect")->value(), 0);
    Slider(*form, "tbEffect")->setValue(400);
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
    EXPECT_TRUE(seam->History().empty());
}

TEST_F(EffectPage, PreviewFollowsEveryChoice)
{
    AddFrames(2);
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    ASSERT_TRUE(View(*form, "LeadEfMono")->HasPicture());
    QImage last = View(*form, "LeadEfMono")->Picture();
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
    EXPECT_EQ(form->Work().appliedEffect, (AppliedEffect{2, 300, 4, 1}));
    EXPECT_TRUE(form->Parts().effects.LastApply().Completed());
    EXPECT_TRUE(Button(*form, "abbUndo")->isEnabled());
    const QSet<QRgb> shared(form->Parts().effects.LastPalette().begin(), form->Parts().effects.LastPalette().end());
    for (int i = 0; i < 3; ++i) {
        const QImage frame = Sequence().EditedFrame(i);
        ASSERT_EQ(frame.format(), QImage::Format_Indexed8) << i;
        for (QRgb entry : frame.colorTable())
            ASSERT_TRUE(shared.contains(entry | 0xff000000u)) << i;
    }

    Button(*form, "abbUndo")->click();
    EXPECT_EQ(form->Work().appliedEffect, AppliedEffect{});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sequence().EditedFrame(i), before[std::size_t(i)]) << i;
        EXPECT_EQ(Sequence().BaseFrame(i), before[std::size_t(i)]) << i;
    }
    EXPECT_FALSE(Button(*form, "abbUndo")->isEnabled());
}

TEST_F(EffectPage, WithoutFramesThePreviewsShowNothing)
{
    // Opening the effect tab before any frame exists, in either size.
    for (FrameSize size : {FrameSize::Large, FrameSize::Small}) {
        form->Parts().output.SelectSize(size);
        Button(*form, "KoukaBtn")->click();
        EXPECT_FALSE(View(*form, "LeadEfColor")->HasPicture());
        EXPECT_FALSE(View(*form, "LeadEfMono")->HasPicture());
        Button(*form, "SozaiBtn")->click();
    }
    // Frames come and go: clearing them leaves the previews empty again.
    AddFrames(2);
    Button(*form, "KoukaBtn")->click();
    EXPECT_TRUE(View(*form, "LeadEfColor")->HasPicture());
    form->Parts().output.ClearSequence(form->Work().outputSequences.CurrentSize());
    form->Parts().effects.RefreshPreview();
    EXPECT_FALSE(View(*form, "LeadEfColor")->HasPicture());
    EXPECT_FALSE(View(*form, "LeadEfMono")->HasPicture());
}

}  // namespace
}  // namespace frameloom::test
