/*
 * Builds the LARGE and SMALL output panels and the frame slider with its number field, and keeps
 * them in step with the frame sequences in the workspace. The slider leads: a typed number or a
 * call moves it, its change handler stores the position in the sequences, and ShowFrame then
 * writes the field and draws the picture. Deleting, clearing and undoing change the sequences
 * first, then refit the slider's range, and afterwards refresh the controls and announce the
 * change. Connect has to run before a size is selected, since it supplies the size selector.
 */
#include "app/output_column.h"

#include "app/picture_display.h"
#include "app/size_selector.h"
#include "app/workspace.h"
#include "output/undo_history.h"
#include "source/viewer_layout.h"
#include "ui/bevel_panel.h"
#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"
#include "ui/field_watcher.h"
#include "ui/picture_button.h"
#include "ui/picture_view.h"

#include <QLineEdit>
#include <QSlider>

#include <algorithm>

namespace frameloom {

namespace {

// Each panel is 100 pixels high. In link mode the large one ends at 140 + 100 = 240, four pixels
// above the small one, which ends at 344 and so clears the frame panel at 373.
enum OutputColumnLayout : int {
    kPanelTop = 140,              // LargePnl, and SmallPnl outside link mode
    kLinkSmallPanelTop = 244,     // SmallPnl under LargePnl in link mode
    kWaitingSmallPanelTop = 164,  // SmallPnl, hidden, before a mode lays the column out
};

QLabel* panelCaption(ControlBuilder& build, BevelPanel* panel, const char* key)
{
    QLabel* label = build.Label(panel, key, QRect(8, 5, 130, 18));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    SetCaptionColour(label, QColor(232, 237, 243));
    // Lets clicks on the caption reach the panel beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

OutputColumn::OutputColumn(QWidget* window, Workspace& work, ControlBuilder& build) : work_(work)
{
    BevelPanel* header = build.Panel(window, "Panel29", QRect(504, 116, 268, 22), ChromeColors::HeaderFace());
    header->SetFontColor(Qt::white);

    const ButtonStyle edit{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, GreyShadow()};
    large_.panel = build.Panel(window, "LargePnl", QRect(504, kPanelTop, 268, 100), ChromeColors::OutputFace(),
                               PanelBevel::Raised);
    panelCaption(build, large_.panel, "LargeLbl2");
    large_.deleteButton = build.Button(large_.panel, "abbOutPreDel", QRect(146, 4, 56, 20), edit);
    large_.clearButton = build.Button(large_.panel, "abbOutPreClr", QRect(206, 4, 56, 20), edit);
    large_.display = build.Place(new PictureView(large_.panel), "LeadLarge", QRect(6, 29, 256, 64));

    small_.panel = build.Panel(window, "SmallPnl", QRect(504, kWaitingSmallPanelTop, 268, 100),
                               ChromeColors::OutputFace(), PanelBevel::Raised);
    panelCaption(build, small_.panel, "SmallLbl2");
    small_.deleteButton = build.Button(small_.panel, "SmlDelBtn", QRect(146, 4, 56, 20), edit);
    small_.clearButton = build.Button(small_.panel, "SmlClrBtn", QRect(206, 4, 56, 20), edit);
    small_.display = build.Place(new PictureView(small_.panel), "LeadSmall", QRect(102, 29, 64, 64));
    small_.panel->hide();  // LARGE is the current size at start
    SetUpDisplay(large_.display);
    SetUpDisplay(small_.display);

    BevelPanel* framePanel =
        build.Panel(window, "FlameEdPnl", QRect(509, 373, 258, 53), ChromeColors::OutputFace(), PanelBevel::Lowered);
    BevelPanel* frameCaption = build.Panel(framePanel, "Panel30", QRect(6, 4, 150, 18), ChromeColors::OutputFace());
    frameCaption->SetFontColor(Qt::white);
    frameCaption->SetCaptionAlignment(Qt::AlignLeft);
    frameField_ = build.Place(new QLineEdit(framePanel), "OutPreFrm", QRect(196, 3, 56, 20));
    // Eight digits, at most 99999999, always fit an int, so a typed number cannot overflow the
    // conversions below.
    frameField_->setMaxLength(8);
    frameField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameField_->setText(QStringLiteral("1"));
    frameSlider_ = build.Place(new QSlider(Qt::Horizontal, framePanel), "tbOutPre", QRect(4, 26, 250, 24));
    // Frames are numbered from 1, so the slider never stands at 0, even without frames;
    // UpdateFrameRange widens the range later.
    frameSlider_->setRange(1, 1);
    frameSlider_->setTickPosition(QSlider::TicksBelow);
}

// Needs the settings to be filled in already, because the sequences are created anew from their
// width and height, replacing what was there. The handlers are connected here and not in the
// constructor, so the first values put into field and slider set nothing off. Call it once, as a
// second call would connect every handler twice, and keep sizes alive as long as this object uses
// it.
void OutputColumn::Connect(SizeSelector& sizes)
{
    sizes_ = &sizes;
    work_.outputSequences = OutputSequences(work_.settings.width, work_.settings.height);

    connect(sizes_, &SizeSelector::sizeClicked, this, &OutputColumn::SelectSize);
    connect(frameSlider_, &QSlider::valueChanged, this, &OutputColumn::SliderMoved);
    connect(frameField_, &QLineEdit::textChanged, this, [this] { frameFieldChanged(); });
    WatchField(
        frameField_, [this] { FrameFieldKeyUp(); }, [this] { FrameFieldLeft(); });
}

const OutputColumn::SizePanel& OutputColumn::panelOf(FrameSize size) const
{
    return size == FrameSize::Large ? large_ : small_;
}

// ---- frames -----------------------------------------------------------------

void OutputColumn::ShowFrame()
{
    ShowFrame(work_.outputSequences.CurrentSize());
}

// Writing the field fires frameFieldChanged, which sets the slider in turn. That ends by itself:
// coming from the slider at 3, the field becomes "3", the slider is asked for 3 again, and a
// slider that does not move emits nothing.
void OutputColumn::ShowFrame(FrameSize size)
{
    emit aboutToShowFrame();
    // Written only when it differs: setting a field's text wipes its own
    // undo history, and the frame shown is often the one just typed.
    const QString number = QString::number(work_.CurrentFrame());
    if (frameField_->text() != number)
        frameField_->setText(number);
    // A null picture means there is no frame to show, and the display is emptied so that the last
    // one does not linger.
    const QImage& picture = work_.outputSequences.ShowFrame(size);
    if (picture.isNull()) {
        panelOf(size).display->ClearPicture();
    } else {
        ImagingEngine shown;
        shown.SetBitmap(picture);
        ShowScaled(shown, panelOf(size).display);
    }
    emit work_.frameShown(size, work_.CurrentFrame());
}

// An unchanged position emits no signal and so draws nothing; a caller that needs a redraw at the
// same position must call ShowFrame itself, as Undo does.
void OutputColumn::SetCurrentFrame(int frame)
{
    frameSlider_->setValue(frame);  // the slider's change handler shows the frame
}

int OutputColumn::SliderPosition() const
{
    return frameSlider_->value();
}

void OutputColumn::SliderMoved(int position)
{
    // Stored first, because ShowFrame reads the frame to show from the sequences.
    work_.outputSequences.SetCurrentFrame(position);
    ShowFrame();
}

void OutputColumn::UpdateFrameRange()
{
    const bool clamped = work_.outputSequences.UpdateFrameRange(work_.workMode);
    const int n = work_.outputSequences.SliderMaximum();
    frameSlider_->setTickInterval(FrameTickStep(n));
    // If the slider stood at 10 and n is now 9, the text "9" goes through frameFieldChanged and
    // moves the slider there. Where that handler ignores the number, as it does with a frame count
    // of 0, the setRange below still pulls the slider in.
    if (clamped)
        frameField_->setText(QString::number(n));
    // Narrowing the range moves the slider, whose change handler shows the
    // new last frame.
    frameSlider_->setRange(1, n);
}

void OutputColumn::ShowOnDisplay(FrameSize size, const ImagingEngine& picture)
{
    ShowScaled(picture, panelOf(size).display);
}

bool OutputColumn::DisplayHasPicture(FrameSize size) const
{
    return panelOf(size).display->HasPicture();
}

// ---- size and layout -----------------------------------------------------------

void OutputColumn::SelectSize(FrameSize size)
{
    // Outside link mode the size is fixed while any frames exist, so the call does nothing then;
    // Undo depends on this order of things.
    if (work_.workMode != WorkMode::Link && work_.outputSequences.AnyFrames())
        return;
    // Sent while the old size is still current, for listeners that have to finish work on it.
    emit aboutToChangeSize();

    work_.outputSequences.SelectSize(size, work_.workMode);
    const bool large = size == FrameSize::Large;
    sizes_->Latch(size);
    if (work_.workMode != WorkMode::Link) {
        large_.panel->setVisible(large);
        small_.panel->setVisible(!large);
    }

    // The crop editor's view area follows the frame shape.
    Settings& settings = work_.settings;
    // The edges are inclusive, hence the + 1. With left 0, right 255, top 0 and bottom 63, LARGE
    // gets 256 × 64, while SMALL takes the height for both sides and gets 64 × 64.
    settings.viewWidth =
        large ? settings.viewRight - settings.viewLeft + 1 : settings.viewBottom - settings.viewTop + 1;
    settings.viewHeight = settings.viewBottom - settings.viewTop + 1;
    // Read after the sequences have switched, so that the settings get the new size's width.
    settings.width = work_.outputSequences.FrameWidth();
    emit sizeChanged(size);
}

void OutputColumn::LayOutForMode(WorkMode mode, bool largeIsCurrent)
{
    if (mode == WorkMode::Link) {
        large_.panel->move(large_.panel->x(), kPanelTop);
        small_.panel->move(small_.panel->x(), kLinkSmallPanelTop);
        large_.panel->show();
        small_.panel->show();
    } else {
        large_.panel->move(large_.panel->x(), kPanelTop);
        // Outside link mode both panels share one place, so exactly one of them may be visible.
        small_.panel->move(small_.panel->x(), kPanelTop);
        large_.panel->setVisible(largeIsCurrent);
        small_.panel->setVisible(!largeIsCurrent);
    }
}

// ---- delete, clear, undo ----------------------------------------------------------

void OutputColumn::DeleteFrame(FrameSize size)
{
    work_.outputSequences.DeleteFrame(size, work_.workMode, &work_.undo, work_.appliedEffect);
    UpdateFrameRange();
    // Needed even after UpdateFrameRange: deleting a frame in the middle can leave the slider
    // where it was, with another picture now at that position.
    ShowFrame(size);
    emit frameDeleted();
    work_.SyncOutputState();
    emit work_.framesChanged(size);
    work_.RefreshControls(kRefreshOutputChanged);
}

void OutputColumn::ClearByUser(FrameSize size)
{
    if (work_.outputSequences.Sequence(size).IsEmpty())
        return;
    // Saved frames go without a question, and a refusal leaves frames, displays and history
    // untouched.
    if (!work_.OutputSaved(size) && !work_.Modal().Confirm(work_.catalog.clearUnsavedQuestion))
        return;
    clearFrames(size, true);
    afterClear();
    emit work_.framesChanged(size);
}

// The clearing done by the program itself: it asks nothing and cannot be undone, because it is not
// recorded and the whole undo history is emptied after it.
void OutputColumn::ClearSequence(FrameSize size)
{
    clearFrames(size, false);
    ClearSequenceCommon();
    emit work_.framesChanged(size);
}

void OutputColumn::clearFrames(FrameSize size, bool recorded)
{
    UndoHistory* undo = recorded ? &work_.undo : nullptr;
    const AppliedEffect applied = work_.appliedEffect;
    if (size == FrameSize::Large) {
        large_.display->ClearPicture();
        work_.outputSequences.ClearSequence(size, work_.workMode, undo, applied);
    } else {
        work_.outputSequences.ClearSequence(size, work_.workMode, undo, applied);
        small_.display->ClearPicture();
    }
}

void OutputColumn::ClearSequenceCommon()
{
    work_.undo.Clear();
    afterClear();
}

// The two signals enclose the range update: listeners to the first still find the old slider
// range, listeners to the second the new one.
void OutputColumn::afterClear()
{
    emit sequenceClearing();
    UpdateFrameRange();
    emit sequenceCleared();
    work_.SyncOutputState();
    work_.RefreshControls(kRefreshOutputChanged);
}

void OutputColumn::Undo()
{
    // Frames cleared outside link mode go back into their own size, which
    // becomes current again (nothing else can hold frames then: making or
    // loading frames empties the history).
    const std::optional<FrameSize> removedFrom = work_.undo.NewestRemovedFrom();
    // Has to come before the frames are restored, because with frames present SelectSize would
    // return without switching.
    if (removedFrom && work_.workMode != WorkMode::Link && *removedFrom != work_.outputSequences.CurrentSize())
        SelectSize(*removedFrom);

    AppliedEffect restored{0, 0, 0, 0};
    work_.undo.Undo(work_.outputSequences, &restored);
    work_.SyncOutputState();
    work_.appliedEffect = restored;
    if (removedFrom) {
        const FrameSize size = *removedFrom;
        const OutputSequence& sequence = work_.outputSequences.Sequence(size);
        UpdateFrameRange();
        if (size == work_.outputSequences.CurrentSize() && work_.workMode != WorkMode::Link) {
            // The index counts from 0 and the slider from 1, so index 4 belongs at position 5. If
            // the slider is there already, setting it would emit nothing, and the restored frame
            // is drawn directly.
            if (SliderPosition() != sequence.CurrentIndex() + 1)
                SetCurrentFrame(sequence.CurrentIndex() + 1);
            else
                ShowFrame();
        } else {
            // In link mode the restored size is drawn by itself and the slider is not set to the
            // sequence's index.
            ShowFrame(size);
        }
        work_.RefreshControls(kRefreshOutputChanged);
        emit work_.framesChanged(size);
        return;
    }
    work_.RefreshControls(kRefreshOutputChanged);
    ShowFrame();
    emit work_.framesChanged(work_.outputSequences.CurrentSize());
}

// ---- the number field ---------------------------------------------------------------

void OutputColumn::frameFieldChanged()
{
    // Acts only on a complete, valid number and leaves other text alone while the user types. With
    // 10 frames, typing "12" first goes to frame 1 and then ignores 12; the key-up handler
    // corrects it.
    const QString text = frameField_->text();
    if (text.isEmpty() || !IsAllDigits(text))
        return;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok && v >= 1 && v <= work_.FrameCount())
        SetCurrentFrame(v);
}

// Rewrites the field to a usable number: with 10 frames "12" becomes "10", "007" becomes "7" and
// "abc" becomes "1". The rewriting fires the change handler, which moves the slider. An empty
// field stays empty, so that a new number can be typed.
void OutputColumn::FrameFieldKeyUp()
{
    const QString text = frameField_->text();
    if (text.isEmpty())
        return;
    bool ok = false;
    int v = text.toInt(&ok);
    if (!ok)
        v = 1;
    v = std::min(v, work_.FrameCount());
    // Without frames the minimum above gives 0, and the field shows 1 instead.
    if (v == 0)
        v = 1;
    const QString rewritten = QString::number(v);
    if (rewritten != text)
        frameField_->setText(rewritten);
    else
        frameFieldChanged();  // the form library fires the change event on every assignment
}

// Accepts just what frameFieldChanged would have acted on; anything else, an empty field included,
// is replaced by the current frame's number.
void OutputColumn::FrameFieldLeft()
{
    const QString text = frameField_->text();
    bool ok = false;
    const int v = text.toInt(&ok);
    if (text.isEmpty() || !IsAllDigits(text) || !ok || v < 1 || v > work_.FrameCount())
        frameField_->setText(QString::number(work_.CurrentFrame()));
}

void OutputColumn::SetEditEnabled(bool on)
{
    for (CommandId id : {CommandId::DeleteLargeFrame, CommandId::ClearLargeFrames, CommandId::DeleteSmallFrame,
                         CommandId::ClearSmallFrames})
        work_.SetCommandEnabled(id, on);
    // The buttons are switched along with the commands, so that both ways to the same action
    // agree.
    for (PictureButton* button : {large_.deleteButton, large_.clearButton, small_.deleteButton, small_.clearButton})
        button->setEnabled(on);
}

// Leaves the large panel's state as it is. SetEditEnabled sets the small ones too, so where both
// are called this one has to come second to have an effect.
void OutputColumn::SetSmallEditEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::DeleteSmallFrame, on);
    work_.SetCommandEnabled(CommandId::ClearSmallFrames, on);
    small_.deleteButton->setEnabled(on);
    small_.clearButton->setEnabled(on);
}

}  // namespace frameloom
