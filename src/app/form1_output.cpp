// The output side of the main window: the LARGE and SMALL displays, the
// size toggle, the frame slider and number field, delete and clear, preview
// playback and undo. The frames themselves live in work_.outputSequences; these
// handlers keep the displays, slider and field in step with it.

#include "app/form1.h"

#include "app/messages.h"
#include "ui/field_watcher.h"
#include "ui/picture_view.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace frameloom {

namespace {

// Geometry of the size-dependent controls of the effect and text pages.
enum SizeLayout : int {
    kLargePreviewWidth = 256,
    kSmallPreviewWidth = 64,
    kLargeMemoWidth = 208,
    kLargeMemoLeft = 12,
    kSmallMemoWidth = 52,
    kSmallMemoLeft = 80,
};

bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void TForm1::connectOutputHandlers()
{
    work_.outputSequences = OutputSequences(work_.settings.width, work_.settings.height);
    PanelFileFolder = work_.startFolder;

    connect(sizeSelector_.get(), &SizeSelector::sizeClicked, this, &TForm1::SelectSize);
    connect(abbOutPreDel, &QAbstractButton::clicked, this, [this] { DeleteFrame(FrameSize::Large); });
    connect(SmlDelBtn, &QAbstractButton::clicked, this, [this] { DeleteFrame(FrameSize::Small); });
    connect(abbOutPreClr, &QAbstractButton::clicked, this, [this] { ClearSequence(FrameSize::Large); });
    connect(SmlClrBtn, &QAbstractButton::clicked, this, [this] { ClearSequence(FrameSize::Small); });

    connect(tbOutPre, &QSlider::valueChanged, this, [this](int position) { tbOutPreOnChange(position); });
    connect(OutPreFrm, &QLineEdit::textChanged, this, [this] { OutPreFrmOnChange(); });
    WatchField(OutPreFrm, [this] { OutPreFrmKeyUp(); }, [this] { OutPreFrmExit(); });

    connect(abbOutPrePlay, &QAbstractButton::clicked, this, [this] { abbOutPrePlayClick(); });
    connect(abbOutPreStop, &QAbstractButton::clicked, this, [this] { abbOutPreStopClick(); });
    connect(abbOutPreBack, &QAbstractButton::clicked, this, [this] { abbOutPreBackClick(); });
    connect(abbOutPreNext, &QAbstractButton::clicked, this, [this] { abbOutPreNextClick(); });
    connect(TimerOutPre, &QTimer::timeout, this, [this] { OutPreOnTimer(); });
    TimerOutPre->stop();

    connect(abbUndo, &QAbstractButton::clicked, this, [this] { ExeUndo(); });
    connect(abbUndo2, &QAbstractButton::clicked, this, [this] { ExeUndo(); });

    connectFileHandlers();
}

// ---- shared services ---------------------------------------------------

void TForm1::SetCurrentFrame(int frame)
{
    tbOutPre->setValue(frame);  // the slider's change handler shows the frame
}

void TForm1::ShowScaled(const ImagingEngine& source, PictureView* target)
{
    if (!target || !source.HasBitmap())
        return;  // an engine failure leaves the display as it was
    ImagingEngine scaled;
    scaled.SetBitmap(source.Bitmap());
    if (scaled.Size(target->width(), target->height()) != kEngineOk)
        return;
    target->SetPicture(scaled.Bitmap());
}

void TForm1::ShowFrame()
{
    ShowFrame(work_.outputSequences.CurrentSize());
}

void TForm1::ShowFrame(FrameSize size)
{
    EndCropMarking(MarkingEnd::FirstMarking);
    OutPreFrm->setText(QString::number(work_.CurrentFrame()));
    PictureView* display = size == FrameSize::Large ? LeadLarge : LeadSmall;
    const QImage& picture = work_.outputSequences.ShowFrame(size);
    LeadGrWk.SetBitmap(picture);
    if (picture.isNull())
        display->ClearPicture();
    else
        ShowScaled(LeadGrWk, display);
    if (work_.selectedTab == SelectedTabIndex::Effect)
        RefreshEffectPreview();
    else if (work_.selectedTab == SelectedTabIndex::Text)
        DrawFont();
}

void TForm1::SetCurrentIndexFromSlider()
{
    work_.outputSequences.Current().SetCurrentIndex(work_.CurrentFrame() - 1);
}

void TForm1::UpdateFrameRange()
{
    const bool clamped = work_.outputSequences.UpdateFrameRange(work_.workMode);
    const int n = work_.outputSequences.SliderMaximum();
    tbOutPre->setTickInterval(FrameTickStep(n));
    if (clamped)
        OutPreFrm->setText(QString::number(n));
    // Narrowing the range moves the slider, whose change handler shows the
    // new last frame.
    tbOutPre->setRange(1, n);
}

// ---- size toggle --------------------------------------------------------

void TForm1::SelectSize(FrameSize size)
{
    if (work_.workMode != WorkMode::Link && work_.outputSequences.AnyFrames())
        return;
    EndCropMarking(MarkingEnd::BothMarkings);

    work_.outputSequences.SelectSize(size, work_.workMode);
    const bool large = size == FrameSize::Large;
    sizeSelector_->Latch(size);
    if (work_.workMode != WorkMode::Link) {
        LargePnl->setVisible(large);
        SmallPnl->setVisible(!large);
    }

    // The crop editor's view area follows the frame shape.
    work_.settings.viewWidth = large ? work_.settings.viewRight - work_.settings.viewLeft + 1
                               : work_.settings.viewBottom - work_.settings.viewTop + 1;
    work_.settings.viewHeight = work_.settings.viewBottom - work_.settings.viewTop + 1;

    std::optional<QSize> picture;
    if (LeadIn && LeadIn->HasPicture())
        picture = LeadIn->Picture().size();
    ResetCropToSize(StartRectSize(size, picture));

    // The effect previews keep their frame's centre, as the LARGE ones sit.
    const int previewWidth = large ? kLargePreviewWidth : kSmallPreviewWidth;
    for (PictureView* preview : {LeadEfColor, LeadEfMono}) {
        const int left = preview->parentWidget()
                             ? (preview->parentWidget()->width() - previewWidth) / 2
                             : preview->x();
        preview->setGeometry(left, preview->y(), previewWidth, preview->height());
    }
    if (QWidget* frame = LeadFont->parentWidget()) {
        if (large)
            LeadFont->setGeometry(frame->contentsRect());
        else
            LeadFont->resize(LeadFont->height(), LeadFont->height());
    }
    if (large)
        Memo1->setGeometry(kLargeMemoLeft, Memo1->y(), kLargeMemoWidth, Memo1->height());
    else
        Memo1->setGeometry(kSmallMemoLeft, Memo1->y(), kSmallMemoWidth, Memo1->height());
    work_.settings.width = work_.outputSequences.FrameWidth();

    ResetTextOrigin();
}

// ---- delete and clear ---------------------------------------------------

void TForm1::DeleteFrame(FrameSize size)
{
    work_.outputSequences.DeleteFrame(size, work_.workMode, &work_.undo);
    UpdateFrameRange();
    ShowFrame(size);
    if (work_.outputSequences.Current().IsEmpty()) {
        // Set as the form library sets an index: without a change event.
        const QSignalBlocker block(cbEffect);
        cbEffect->setCurrentIndex(0);
    }
    work_.SyncOutputState();
    RefreshControls(kRefreshOutputChanged);
}

void TForm1::ClearSequence(FrameSize size)
{
    if (size == FrameSize::Large) {
        LeadLarge->ClearPicture();
        work_.outputSequences.ClearSequence(size, work_.workMode, &work_.undo);
    } else {
        work_.outputSequences.ClearSequence(size, work_.workMode, &work_.undo);
        LeadSmall->ClearPicture();
    }
    ClearSequenceCommon();
}

void TForm1::ClearSequenceCommon()
{
    work_.undo.Clear();
    LeadEfColor->ClearPicture();
    LeadEfMono->ClearPicture();
    LeadFont->ClearPicture();
    UpdateFrameRange();
    for (QComboBox* box : {cbEffect, cbDither, cbDecColor}) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(0);
    }
    tbEffect->hide();
    work_.SetAppliedEffect(UndoSnapshot{0, tbEffect->value(), 0, 0});
    RedrawEditedCrop();
    work_.SyncOutputState();
    RefreshControls(kRefreshOutputChanged);
}

// ---- frame slider and number field ---------------------------------------

void TForm1::tbOutPreOnChange(int position)
{
    work_.outputSequences.SetCurrentFrame(position);
    ShowFrame();
}

void TForm1::OutPreFrmOnChange()
{
    const QString text = OutPreFrm->text();
    if (text.isEmpty() || !allDigits(text))
        return;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok && v >= 1 && v <= work_.FrameCount())
        SetCurrentFrame(v);
}

void TForm1::OutPreFrmKeyUp()
{
    const QString text = OutPreFrm->text();
    if (text.isEmpty())
        return;
    bool ok = false;
    int v = text.toInt(&ok);
    if (!ok)
        v = 1;
    v = std::min(v, work_.FrameCount());
    if (v == 0)
        v = 1;
    const QString rewritten = QString::number(v);
    if (rewritten != text)
        OutPreFrm->setText(rewritten);
    else
        OutPreFrmOnChange();  // the form library fires the change event on every assignment
}

void TForm1::OutPreFrmExit()
{
    const QString text = OutPreFrm->text();
    bool ok = false;
    const int v = text.toInt(&ok);
    if (text.isEmpty() || !allDigits(text) || !ok || v < 1 || v > work_.FrameCount())
        OutPreFrm->setText(QString::number(work_.CurrentFrame()));
}

// ---- playback -------------------------------------------------------------

void TForm1::showPlaybackFrame()
{
    if (tbOutPre->value() != work_.CurrentFrame())
        SetCurrentFrame(work_.CurrentFrame());
}

void TForm1::endPlaybackRefresh()
{
    RefreshEffectPreview();
    DrawFont();
    RefreshControls(kRefreshOutputPlayback);
    RefreshControls(kRefreshSourcesChanged);
    RefreshControls(kRefreshSourcePlayback);
}

void TForm1::abbOutPrePlayClick()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        abbOutPrePlay->setChecked(true);
        outputPlayback.Play(work_.workMode);
        TimerOutPre->setInterval(outputPlayback.Interval());
        TimerOutPre->start();
        showPlaybackFrame();
        RefreshControls(kRefreshOutputPlayback);
    });
}

void TForm1::abbOutPreStopClick()
{
    if (abbOutPrePlay->isChecked() || outputPlayback.IsPlaying()) {
        outputPlayback.Stop();
        TimerOutPre->stop();
        abbOutPrePlay->setChecked(false);
    }
    endPlaybackRefresh();
}

void TForm1::abbOutPreBackClick()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        if (outputPlayback.Back())
            showPlaybackFrame();
    });
}

void TForm1::abbOutPreNextClick()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        if (outputPlayback.Next(work_.workMode))
            showPlaybackFrame();
    });
}

void TForm1::OutPreOnTimer()
{
    outputPlayback.SetRepeat(abbOutPreRep->isChecked());
    switch (outputPlayback.Tick(work_.workMode)) {
    case TickResult::Advanced:
    case TickResult::Restarted:
        showPlaybackFrame();
        break;
    case TickResult::Stopped:
        TimerOutPre->stop();
        abbOutPrePlay->setChecked(false);
        endPlaybackRefresh();
        break;
    case TickResult::Idle:
        TimerOutPre->stop();
        break;
    }
}

// ---- undo -----------------------------------------------------------------

void TForm1::ExeUndo()
{
    UndoSnapshot restored{0, 0, 0, 0};
    work_.undo.Undo(work_.outputSequences.Current(), &restored);
    work_.SyncOutputState();
    RefreshControls(kRefreshOutputChanged);
    work_.SetAppliedEffect(restored);
    ShowFrame();
}

// ---- work mode for a loaded file ---------------------------------------------

void TForm1::SwitchWorkModeForLoad(WorkMode mode)
{
    // The mode commands with no sender switch and lay out without importing;
    // they ask themselves when frames of another mode would be thrown away.
    switch (mode) {
    case WorkMode::Movie:
    case WorkMode::Still:
    case WorkMode::Link: ModeButton(mode, false); break;
    case WorkMode::None: break;
    }
}

}  // namespace frameloom
