/*
 * Lets the user pick an effect, strength, dither and colour reduction, previews them on the
 * current frame, and applies them to the whole sequence. A change of choice leads to
 * RefreshPreview, which processes the base picture and shows it before and after. ApplyToAll runs
 * the same choices over all frames, with copies kept for a cancel and for the undo history. Where
 * code moves several controls at once it blocks their signals, so that one change does not set off
 * a chain of previews. Connect supplies output_, which ApplyToAll needs.
 */
#include "app/effects_page.h"

#include "app/output_column.h"
#include "app/output_player.h"
#include "app/picture_display.h"
#include "app/workspace.h"
#include "effects/effect_table.h"
#include "effects/process_frame.h"
#include "ui/bevel_panel.h"
#include "ui/busy_cursor.h"
#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <memory>
#include <utility>

namespace frameloom {

namespace {

// Preview widths for the two output sizes; followSize changes only the width and the left edge, so
// the height serves both.
enum PreviewWidth : int { kLargePreviewWidth = 256, kSmallPreviewWidth = 64 };

// A combo box with nothing selected reports -1, which is taken as item 0, so the result is never
// negative.
int itemOf(const QComboBox* box)
{
    return std::max(0, box->currentIndex());
}

BevelPanel* captionPanel(ControlBuilder& build, QWidget* parent, const char* key, const QRect& geometry)
{
    BevelPanel* panel = build.Panel(parent, key, geometry, ChromeColors::PageFace());
    panel->SetCaptionAlignment(Qt::AlignLeft);
    return panel;
}

}  // namespace

EffectsPage::EffectsPage(BevelPanel* page, BevelPanel* commands, Workspace& work, ControlBuilder& build) : work_(work)
{
    BevelPanel* choices =
        build.Panel(page, "Panel18", QRect(4, 4, 461, 138), ChromeColors::PageFace(), PanelBevel::Raised);
    captionPanel(build, choices, "Panel14", QRect(8, 8, 120, 24))->SetFontColor(ChromeColors::CaptionText());
    effectList_ = build.Place(new QComboBox(choices), "cbEffect", QRect(132, 8, 210, 24));
    captionPanel(build, choices, "Panel19", QRect(8, 40, 120, 24));
    strengthSlider_ = build.Place(new QSlider(Qt::Horizontal, choices), "tbEffect", QRect(132, 40, 272, 26));
    strengthSlider_->setRange(0, 10);
    strengthSlider_->setTickPosition(QSlider::TicksBelow);
    // Hidden until an effect that uses a strength is chosen.
    strengthSlider_->hide();
    // The strength in numbers beside its slider, shown and hidden with it.
    strengthValue_ = build.Label(choices, "tbEffectValue", QRect(408, 40, 46, 24), Qt::AlignRight | Qt::AlignVCenter);
    SetCaptionColour(strengthValue_, ChromeColors::CaptionText());
    strengthValue_->setText(QString::number(strengthSlider_->value()));
    strengthValue_->hide();
    captionPanel(build, choices, "Panel16", QRect(8, 72, 120, 24));
    ditherList_ = build.Place(new QComboBox(choices), "cbDither", QRect(132, 72, 210, 24));
    captionPanel(build, choices, "DecColorPnl", QRect(8, 104, 120, 24));
    reductionList_ = build.Place(new QComboBox(choices), "cbDecColor", QRect(132, 104, 210, 24));

    BevelPanel* previews =
        build.Panel(page, "EffectPnl3", QRect(4, 148, 461, 213), ChromeColors::ViewFace(), PanelBevel::Lowered);
    SetCaptionColour(build.Label(previews, "Label8", QRect(10, 6, 300, 18)), ChromeColors::CaptionText(), true);
    BevelPanel* generatedFrame =
        build.Panel(previews, "Panel22", QRect(8, 26, 445, 74), ChromeColors::ViewFace(), PanelBevel::Lowered);
    // Centred for the large width: (445 - 256) / 2 is 94 in whole pixels, the same left edge
    // followSize works out.
    generatedPreview_ = build.Place(new PictureView(generatedFrame), "LeadEfColor", QRect(94, 5, 256, 64));
    BevelPanel* reducedCaption = build.Panel(previews, "Panel33", QRect(8, 106, 300, 18), ChromeColors::ViewFace());
    reducedCaption->SetCaptionAlignment(Qt::AlignLeft);
    reducedCaption->SetFontColor(ChromeColors::CaptionText());
    BevelPanel* reducedFrame =
        build.Panel(previews, "Panel24", QRect(8, 126, 445, 74), ChromeColors::ViewFace(), PanelBevel::Lowered);
    reducedPreview_ = build.Place(new PictureView(reducedFrame), "LeadEfMono", QRect(94, 5, 256, 64));
    SetUpDisplay(generatedPreview_);
    SetUpDisplay(reducedPreview_);

    const ButtonStyle command{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, NavyShadow()};
    applyButton_ = build.Button(commands, "abbDesideEfA", QRect(6, 8, 120, 54), command);
    undoButton_ = build.Button(commands, "abbUndo", QRect(132, 8, 96, 54), command);
    // Enabled with the apply group; it has no command of its own, so it is
    // not shown.
    decideButton_ = build.Button(commands, "sbDesideEf", QRect(234, 8, 27, 27), command);
    decideButton_->hide();
}

void EffectsPage::Connect(OutputColumn& output, OutputPlayer& player)
{
    output_ = &output;
    // Passing true marks a new pick from the list, which sets the strength back to 0.
    connect(effectList_, &QComboBox::currentIndexChanged, this, [this] { effectChanged(true); });
    connect(strengthSlider_, &QSlider::valueChanged, this, &EffectsPage::RefreshPreview);
    connect(strengthSlider_, &QSlider::valueChanged, this, &EffectsPage::showStrengthValue);
    connect(ditherList_, &QComboBox::currentIndexChanged, this, &EffectsPage::RefreshPreview);
    connect(reductionList_, &QComboBox::currentIndexChanged, this, &EffectsPage::RefreshPreview);

    connect(&work_, &Workspace::tabSelected, this, [this](SelectedTabIndex tab) {
        if (tab == SelectedTabIndex::Effect)
            RefreshPreview();
    });
    // Frames shown while another tab is open are not processed here; the tabSelected handler above
    // catches up when this tab is opened.
    connect(&work_, &Workspace::frameShown, this, [this] {
        if (work_.selectedTab == SelectedTabIndex::Effect)
            RefreshPreview();
    });
    connect(&player, &OutputPlayer::playbackEnded, this, &EffectsPage::RefreshPreview);
    connect(&output, &OutputColumn::sizeChanged, this, &EffectsPage::followSize);
    // The pictures go when clearing starts, and the choices are reset once it is done.
    connect(&output, &OutputColumn::sequenceClearing, this, [this] {
        generatedPreview_->ClearPicture();
        reducedPreview_->ClearPicture();
    });
    connect(&output, &OutputColumn::sequenceCleared, this, &EffectsPage::resetChoices);
    connect(&output, &OutputColumn::frameDeleted, this, [this] {
        if (work_.outputSequences.Current().IsEmpty()) {
            // Set as the form library sets an index: without a change event.
            const QSignalBlocker block(effectList_);
            effectList_->setCurrentIndex(0);
        }
    });
}

EffectChoice EffectsPage::currentChoice() const
{
    // The strength is read even while the slider is hidden, so its last value still travels with
    // the choice.
    return {itemOf(effectList_), strengthSlider_->value(), itemOf(ditherList_), itemOf(reductionList_)};
}

void EffectsPage::RefreshPreview()
{
    // Works from Base() and not Edited(), so trying several effects in a row, or one already
    // applied, does not stack them.
    ImagingEngine& base = work_.outputSequences.Current().Base();
    if (!base.HasBitmapList()) {
        // No frame: the previews show nothing (the engine object may still
        // hold a picture of another size from before, not a frame).
        generatedPreview_->ClearPicture();
        reducedPreview_->ClearPicture();
        return;
    }
    ImagingEngine reduced;
    reduced.SetBitmap(base.Bitmap());
    // An empty work picture stays empty; the previews then keep what they show.
    ProcessFrame(reduced, currentChoice());
    ShowScaled(base, generatedPreview_);
    ShowScaled(reduced, reducedPreview_);
    // Listeners are told only when there is a processed picture to hand over.
    if (reduced.HasBitmap())
        emit work_.previewChanged(SelectedTabIndex::Effect, reduced.Bitmap());
}

void EffectsPage::ShowBlankPreviews(const QImage& blank)
{
    generatedPreview_->SetPicture(blank);
    reducedPreview_->SetPicture(blank);
}

// Signals are left on here, so a list that really moves runs its change handler; one already at
// item 0 sends nothing. The reduction list keeps its selection, and an empty list is skipped.
void EffectsPage::SelectFirstChoices()
{
    for (QComboBox* list : {effectList_, ditherList_})
        if (list->count() > 0)
            list->setCurrentIndex(0);
}

void EffectsPage::ShowStrengthForEffect()
{
    const bool wanted = EffectUsesSlider(effectList_->currentIndex());
    // True when the slider's state differs from the wanted one: hidden but wanted, or shown but
    // not wanted. isHidden reads the widget's own flag, whereas isVisible would also be false
    // whenever a parent, such as an unopened tab, is not showing.
    if (strengthSlider_->isHidden() == wanted)
        strengthSlider_->setVisible(wanted);
    strengthValue_->setVisible(wanted);
}

void EffectsPage::showStrengthValue()
{
    strengthValue_->setText(QString::number(strengthSlider_->value()));
}

void EffectsPage::SetApplyEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::ApplyToAll, on);
    decideButton_->setEnabled(on);
    applyButton_->setEnabled(on);
}

void EffectsPage::SetUndoEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::Undo, on);
    undoButton_->setEnabled(on);
}

// fromList tells a pick by the user from the call after an apply. Only the pick clears the
// strength; after an apply the slider keeps the value just used.
void EffectsPage::effectChanged(bool fromList)
{
    // With no frames to work on, the list goes back to item 0. The signal is blocked because the
    // change would otherwise call this method again.
    if (work_.outputSequences.Current().Base().BitmapListCount() == 0) {
        const QSignalBlocker block(effectList_);
        effectList_->setCurrentIndex(0);
        return;
    }
    work_.RefreshControls(kRefreshEffectChanged);
    if (EffectUsesSlider(itemOf(effectList_))) {
        // One preview for the whole change, not one per slider step.
        const QSignalBlocker block(strengthSlider_);
        strengthSlider_->setRange(kStrengthMin, kStrengthMax);
        if (fromList)
            strengthSlider_->setValue(0);
        strengthSlider_->setTickInterval(kStrengthTickStep);
        strengthSlider_->setTickPosition(QSlider::TicksBelow);
    }
    showStrengthValue();  // the slider moved without its change event
    RefreshPreview();
}

// Runs in a fixed order: back up, process, then either restore everything on a cancel or record
// the undo step and tell the rest of the program.
void EffectsPage::ApplyToAll()
{
    BusyCursor busy;
    OutputSequence& sequence = work_.outputSequences.Current();
    // The settings file may turn the stable reduction off, so that frames
    // come out exactly as each reduced on its own.
    ApplyOptions options;
    options.stable = work_.settings.stableApply;
    // What a cancel gives back: the frames, the choices applied, the palette.
    ImagingEngine editedBefore = sequence.Edited();
    const AppliedEffect appliedBefore = work_.appliedEffect;
    const SharedPalette paletteBefore = sharedPalette_;
    const std::unique_ptr<WorkProgress> progress =
        work_.Modal().BeginProgress({work_.catalog.progressApply, work_.catalog.progressCancel});
    // A borrowed pointer: progress keeps ownership and lives past the run below.
    options.progress = progress.get();
    ApplyOutcome outcome;
    progress->Run(
        [&] {
            // CurrentFrame counts from 1 and the callee is given an index from 0, so frame 1 is
            // passed as 0. currentChoice() reads widgets, which Qt allows only on the interface
            // thread, hence the WorkThread::Interface argument below.
            outcome = ApplyEffectToAll(sequence.Base(), sequence.Edited(), work_.FrameCount(), work_.CurrentFrame() - 1,
                                       currentChoice(), work_.appliedEffect, sharedPalette_, {}, options);
        },
        WorkThread::Interface);
    // Leaves before the undo record and the change signals, so a cancelled run adds no history
    // step, and lastApply_ still describes the previous apply.
    if (outcome.cancelled) {
        sequence.Edited() = editedBefore;
        work_.appliedEffect = appliedBefore;
        sharedPalette_ = paletteBefore;
        output_->ShowFrame();
        return;
    }
    lastApply_ = outcome;
    // A run that completed without processing a frame adds no undo step. One that stopped short
    // does, even with a count of 0.
    if (outcome.processed > 0 || !outcome.Completed()) {
        // The history takes the frames as they were before the apply.
        std::swap(sequence.Edited(), editedBefore);
        work_.undo.RecordApplyAll(sequence);
        std::swap(sequence.Edited(), editedBefore);
    }
    output_->ShowFrame();
    // Passing false keeps the strength on the slider; the call also brings the previews up to
    // date.
    effectChanged(false);
    // The normal cursor comes back before the signals below set other parts to work.
    busy.Restore();
    work_.SyncOutputState();
    emit work_.framesChanged(work_.outputSequences.CurrentSize());
    work_.RefreshControls(kRefreshOutputChanged);
}

void EffectsPage::followSize(FrameSize size)
{
    // The previews keep their frame's centre, as the LARGE ones sit.
    const int width = size == FrameSize::Large ? kLargePreviewWidth : kSmallPreviewWidth;
    for (PictureView* preview : {generatedPreview_, reducedPreview_}) {
        // In a frame 445 wide the small preview gets (445 - 64) / 2 = 190 as its left edge, and
        // the large one 94.
        const int left = (preview->parentWidget()->width() - width) / 2;
        preview->setGeometry(left, preview->y(), width, preview->height());
    }
}

void EffectsPage::resetChoices()
{
    for (QComboBox* list : {effectList_, ditherList_, reductionList_}) {
        // Blocked so that effectChanged and RefreshPreview do not run once per list. No handler
        // reacts to the reset, so the slider and its number are hidden directly below.
        const QSignalBlocker block(list);
        list->setCurrentIndex(0);
    }
    strengthSlider_->hide();
    strengthValue_->hide();
    // The slider is hidden but not moved, so its present value is recorded. The record then
    // matches what currentChoice() returns with the three lists at item 0.
    work_.appliedEffect = AppliedEffect{0, strengthSlider_->value(), 0, 0};
}

}  // namespace frameloom
