// The effect page: the effect, strength, dithering and reduction choices,
// the live previews of the current frame, and applying the choices to every
// frame of the current sequence.

#include "app/form1.h"

#include "app/picture_display.h"

#include "effects/effect_table.h"
#include "effects/process_frame.h"
#include "effects/reduction_table.h"
#include "ui/busy_cursor.h"
#include "ui/picture_view.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace frameloom {

namespace {

int ItemOf(const QComboBox* box) { return std::max(0, box->currentIndex()); }

}  // namespace

void TForm1::connectEffectsHandlers()
{
    connect(cbEffect, &QComboBox::currentIndexChanged, this, [this] { EffectListChanged(cbEffect); });
    connect(tbEffect, &QSlider::valueChanged, this, [this] { RefreshEffectPreview(); });
    connect(cbDither, &QComboBox::currentIndexChanged, this, [this] { RefreshEffectPreview(); });
    connect(cbDecColor, &QComboBox::currentIndexChanged, this, [this] { RefreshEffectPreview(); });
    connect(abbDesideEfA, &QAbstractButton::clicked, this, [this] { ApplyToAll(); });
}

EffectChoice TForm1::CurrentEffectChoice() const
{
    return {ItemOf(cbEffect), tbEffect->value(), ItemOf(cbDither), ItemOf(cbDecColor)};
}

void TForm1::RefreshEffectPreview()
{
    ImagingEngine& base = work_.outputSequences.Current().Base();
    if (!base.HasBitmapList()) {
        // No frame: the previews show nothing (the engine object may still
        // hold a picture of another size from before, not a frame).
        LeadGrWk.SetBitmap(QImage());
        LeadEfColor->ClearPicture();
        LeadEfMono->ClearPicture();
        return;
    }
    LeadGrWk.SetBitmap(base.Bitmap());
    // An empty work picture stays empty; the previews then keep what they show.
    ProcessFrame(LeadGrWk, CurrentEffectChoice());
    ShowScaled(base, LeadEfColor);
    ShowScaled(LeadGrWk, LeadEfMono);
}

void TForm1::EffectListChanged(QObject* sender)
{
    ImagingEngine& base = work_.outputSequences.Current().Base();
    if (base.BitmapListCount() == 0) {
        const QSignalBlocker block(cbEffect);
        cbEffect->setCurrentIndex(0);
        return;
    }
    LeadGrWk.FreeBitmap();
    LeadGrWk.SetBitmap(base.Bitmap());

    RefreshControls(kRefreshEffectChanged);
    // The refresh shows the slider for exactly these effects; keep it so
    // even when the refresh is not wired yet.
    const int effect = ItemOf(cbEffect);
    tbEffect->setVisible(EffectUsesSlider(effect));
    if (EffectUsesSlider(effect)) {
        // One preview for the whole change, not one per slider step.
        const QSignalBlocker block(tbEffect);
        tbEffect->setRange(kStrengthMin, kStrengthMax);
        if (sender == cbEffect)
            tbEffect->setValue(0);
        tbEffect->setTickInterval(kStrengthTickStep);
        tbEffect->setTickPosition(QSlider::TicksBelow);
    }
    RefreshEffectPreview();
}

void TForm1::ApplyToAll()
{
    BusyCursor busy;
    OutputSequence& sequence = work_.outputSequences.Current();
    lastApply = ApplyEffectToAll(sequence.Base(), sequence.Edited(), work_.FrameCount(), work_.CurrentFrame() - 1,
                                 CurrentEffectChoice(), work_.appliedEffect, sharedPalette, [&] {
                                     work_.undo.RecordApplyAll(sequence);
                                     work_.SyncOutputState();
                                     RefreshControls(kRefreshOutputChanged);
                                 });
    output_->ShowFrame();
    EffectListChanged(abbDesideEfA);
    busy.Restore();
    work_.SyncOutputState();
    RefreshControls(kRefreshOutputChanged);
}

}  // namespace frameloom
