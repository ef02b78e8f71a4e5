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
        form->cbEffect->setCurrentIndex(item);
        EXPECT_EQ(!form->tbEffect->isHidden(), EffectUsesSlider(item)) << item;
        if (EffectUsesSlider(item)) {
            EXPECT_EQ(form->tbEffect->minimum(), kStrengthMin);
            EXPECT_EQ(form->tbEffect->maximum(), kStrengthMax);
        }
    }
}

TEST_F(EffectPage, SliderResetsOnlyWhenTheEffectListChanges)
{
    AddFrames(3);
    form->cbEffect->setCurrentIndex(int(EffectItem::Mosaic));
    EXPECT_EQ(form->tbEffect->value(), 0);
    form->tbEffect->setValue(400);
    form->SetCurrentFrame(2);
    EXPECT_EQ(form->tbEffect->value(), 400);
    form->abbDesideEfA->click();
    EXPECT_EQ(form->tbEffect->value(), 400) << "the apply keeps the slider";
    form->cbEffect->setCurrentIndex(int(EffectItem::Posterize));
    EXPECT_EQ(form->tbEffect->value(), 0);
}

TEST_F(EffectPage, ChoosingAnEffectWithoutFramesFallsBackToNone)
{
    form->cbEffect->setCurrentIndex(int(EffectItem::Emboss));
    EXPECT_EQ(form->cbEffect->currentIndex(), 0);
    EXPECT_TRUE(seam->History().empty());
}

TEST_F(EffectPage, PreviewFollowsEveryChoice)
{
    AddFrames(2);
    form->SelectTab(SelectedTabIndex::Effect);
    ASSERT_TRUE(form->LeadEfMono->HasPicture());
    QImage last = form->LeadEfMono->Picture();
    EXPECT_EQ(form->LeadEfColor->Picture().size(), form->LeadEfColor->size());

    form->cbEffect->setCurrentIndex(int(EffectItem::Invert));
    EXPECT_NE(form->LeadEfMono->Picture(), last);
    last = form->LeadEfMono->Picture();
    form->cbDither->setCurrentIndex(2);
    EXPECT_NE(form->LeadEfMono->Picture(), last);
    last = form->LeadEfMono->Picture();
    form->cbDecColor->setCurrentIndex(1);
    const QImage grey = form->LeadEfMono->Picture();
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
    form->cbEffect->setCurrentIndex(int(EffectItem::Contrast));
    form->tbEffect->setValue(300);
    form->cbDither->setCurrentIndex(4);
    form->cbDecColor->setCurrentIndex(1);

    form->abbDesideEfA->click();
    EXPECT_EQ(form->appliedEffect, (AppliedEffect{2, 300, 4, 1}));
    EXPECT_TRUE(form->lastApply.Completed());
    EXPECT_TRUE(form->abbUndo->isEnabled());
    const QSet<QRgb> shared(form->sharedPalette.begin(), form->sharedPalette.end());
    for (int i = 0; i < 3; ++i) {
        const QImage frame = Sequence().EditedFrame(i);
        ASSERT_EQ(frame.format(), QImage::Format_Indexed8) << i;
        for (QRgb entry : frame.colorTable())
            ASSERT_TRUE(shared.contains(entry | 0xff000000u)) << i;
    }

    form->abbUndo->click();
    EXPECT_EQ(form->appliedEffect, AppliedEffect{});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Sequence().EditedFrame(i), before[std::size_t(i)]) << i;
        EXPECT_EQ(Sequence().BaseFrame(i), before[std::size_t(i)]) << i;
    }
    EXPECT_FALSE(form->abbUndo->isEnabled());
}

TEST_F(EffectPage, WithoutFramesThePreviewsShowNothing)
{
    // Opening the effect tab before any frame exists, in either size.
    for (FrameSize size : {FrameSize::Large, FrameSize::Small}) {
        form->SelectSize(size);
        form->TabClick(form->KoukaBtn);
        EXPECT_FALSE(form->LeadEfColor->HasPicture());
        EXPECT_FALSE(form->LeadEfMono->HasPicture());
        form->TabClick(form->SozaiBtn);
    }
    // Frames come and go: clearing them leaves the previews empty again.
    AddFrames(2);
    form->TabClick(form->KoukaBtn);
    EXPECT_TRUE(form->LeadEfColor->HasPicture());
    form->ClearSequence(form->outputSequences.CurrentSize());
    form->RefreshEffectPreview();
    EXPECT_FALSE(form->LeadEfColor->HasPicture());
    EXPECT_FALSE(form->LeadEfMono->HasPicture());
}

}  // namespace
}  // namespace frameloom::test
