/*
 * Runs the navigation strip of the source tab, with the frame field as its hub. Slider moves,
 * playback ticks and the step buttons change the slider, which writes the field; typing and the
 * spinner write the field directly. Either way the field's change handler, ShowFrame, checks the
 * number, brings slider and spinner into line and has displayFrame put the frame into the viewer.
 * The zoom list works in two directions: a shown source sets the list, and a changed list sets the
 * source. None of this runs before Connect, and the crop group is told before and after each move
 * so that it can follow.
 */
#include "app/source_page.h"

#include "app/command_bar.h"
#include "app/crop_group.h"
#include "app/source_viewer.h"
#include "app/workspace.h"
#include "appcore/data_files.h"
#include "appcore/messages.h"
#include "source/viewer_layout.h"
#include "ui/bevel_panel.h"
#include "ui/chrome_colors.h"
#include "ui/field_watcher.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSize>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace frameloom {

namespace {

enum SourcePageValues : int {
    kDefaultZoom = 100,
    kLargestZoom = 400,  // a fitting zoom goes no further than the list's largest
    kPlayIntervalAtStart = 100,
    // An index into the zoom list, not a percentage.
    kZoomItemAtStart = 2,
};

// The number of a zoom entry; kDefaultZoom for an entry that is not a
// positive number (the crop editor divides by the zoom).
int zoomOfText(const QString& text)
{
    bool ok = false;
    // Text that is no number, or one too large for an int, leaves ok false: "150" gives 150, while
    // "Fit", "0" and "-50" all give 100.
    const int zoom = text.trimmed().toInt(&ok);
    return ok && zoom > 0 ? zoom : kDefaultZoom;
}

}  // namespace

// Builds the controls only. The range is 1..1 and the zoom list is empty until other calls fill
// them in.
SourcePage::SourcePage(BevelPanel* page, Workspace& work, SourceViewer& viewer, ControlBuilder& build)
    : work_(work), viewer_(viewer)
{
    BevelPanel* strip =
        build.Panel(page, "Panel12", QRect(4, 294, 461, 67), ChromeColors::ViewFace(), PanelBevel::Raised);
    build.Label(strip, "Label1", QRect(8, 7, 70, 20));
    frameField_ = build.Place(new QLineEdit(strip), "FrmNo", QRect(80, 6, 52, 22));
    frameField_->setMaxLength(8);
    frameField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No signal is connected yet, so this text does not run ShowFrame.
    frameField_->setText(QStringLiteral("1"));
    frameSpinner_ = build.Place(new UpDown(strip), "FrmNoUpDn", QRect(132, 6, 16, 22));
    frameSpinner_->SetRange(1, 1);
    frameSpinner_->SetPosition(1);
    frameSlider_ = build.Place(new QSlider(Qt::Horizontal, strip), "tbInFrame", QRect(158, 5, 295, 26));
    frameSlider_->setRange(1, 1);
    frameSlider_->setTickPosition(QSlider::TicksBelow);

    // Play latches because its checked state is the record of playback that IsPlaying reads; the
    // step buttons keep no state.
    const ButtonStyle play{ClickLatch::Toggles, true, CaptionShift::DownOrPressed, Qt::black};
    const ButtonStyle step{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::black};
    backButton_ = build.Button(strip, "abbInFrameBack", QRect(8, 35, 27, 27), step);
    playButton_ = build.Button(strip, "abbInFramePlay", QRect(40, 35, 27, 27), play);
    stopButton_ = build.Button(strip, "abbInFrameStop", QRect(72, 35, 27, 27), step);
    nextButton_ = build.Button(strip, "abbInFrameNext", QRect(104, 35, 27, 27), step);

    build.Label(strip, "Label2", QRect(236, 38, 100, 20), Qt::AlignRight | Qt::AlignVCenter);
    zoomList_ = build.Place(new QComboBox(strip), "cbScale", QRect(340, 36, 80, 24));
    build.Label(strip, "Label5", QRect(424, 38, 32, 20));

    // The timer is a child of the page's window. Play starts it; here it only gets a first
    // interval, which SetPlayInterval replaces.
    playTimer_ = build.Name(new QTimer(page->window()), "TimerIn");
    playTimer_->setInterval(kPlayIntervalAtStart);
}

// A second call would connect every handler twice, and one timer tick would then advance two
// frames.
void SourcePage::Connect(CommandBar& commands, CropGroup& crop)
{
    commands_ = &commands;
    crop_ = &crop;
    viewer_.Connect();
    connect(frameSlider_, &QSlider::valueChanged, this, &SourcePage::sliderMoved);
    // textChanged also fires when the program sets the text, which is how slider, spinner and
    // playback reach ShowFrame.
    connect(frameField_, &QLineEdit::textChanged, this, &SourcePage::ShowFrame);
    WatchField(
        frameField_, [this] { FrameFieldKeyUp(); }, [this] { FrameFieldLeft(); });
    connect(frameSpinner_, &UpDown::clicked, this, &SourcePage::Spin);
    // Only the user's choice runs the handler; the program selects silently.
    connect(zoomList_, &QComboBox::activated, this, [this] { ZoomChanged(true); });
    connect(playTimer_, &QTimer::timeout, this, &SourcePage::PlaybackTick);
}

// ---- frames ---------------------------------------------------------------------

void SourcePage::SetRange(int max)
{
    // The ticks stay off while the new maximum and the old tick spacing do not belong together.
    frameSlider_->setTickPosition(QSlider::NoTicks);
    // When the slider stands past the new maximum, Qt pulls it back and emits valueChanged, so
    // sliderMoved and ShowFrame can run in the middle of this method.
    frameSlider_->setMaximum(max);
    frameSpinner_->SetMaximum(max);
    // Qt places ticks every interval from the minimum: the same marks as
    // ticks set one by one at minimum, minimum + step, ... below max.
    const std::vector<int> ticks = SliderTicks(frameSlider_->minimum(), max);
    // The first two marks give the spacing; with fewer than two there is nothing to measure and 1
    // is used.
    frameSlider_->setTickInterval(ticks.size() > 1 ? ticks[1] - ticks[0] : 1);
    frameSlider_->setTickPosition(QSlider::TicksBelow);
    bool ok = false;
    // A number past the end is pulled back to it, 12 becoming 8 for a maximum of 8. Text that is
    // no number is left alone; ok is read last because toInt sets it.
    if (frameField_->text().toInt(&ok) > max && ok)
        frameField_->setText(QString::number(max));
}

// Works through the slider: its valueChanged writes the field, and the field shows the frame. Qt
// holds n within the slider's range, and when the slider already stands at n nothing is shown
// anew. The crop group is told first, while the old frame is still in the viewer.
void SourcePage::GoToFrame(int n)
{
    if (crop_)
        crop_->BeforeViewerMoves();
    frameSlider_->setValue(n);
    // ShowFrame has already run inside setValue, but it found the slider at n and so skipped the
    // spinner; it is set here.
    frameSpinner_->SetPosition(n);
}

int SourcePage::SliderPosition() const
{
    return frameSlider_->value();
}

int SourcePage::FieldFrame() const
{
    return frameField_->text().toInt();
}

void SourcePage::sliderMoved()
{
    const QString position = QString::number(frameSlider_->value());
    // Written only when it differs: setting the field's text wipes its own
    // undo history, and the slider often follows the number just typed.
    if (frameField_->text() != position)
        frameField_->setText(position);
    frameSlider_->setToolTip(position);
}

void SourcePage::ShowFrame()
{
    // An empty source list clears the viewer and reports frame 0 of 0, whatever number the field
    // holds.
    if (work_.sources.TotalFrames() == 0) {
        viewer_.Clear();
        work_.sourceViewerHasList = false;
        emit work_.sourceFrameShown(0, 0, QString());
        return;
    }
    const QString text = frameField_->text();
    // A field that is empty or half typed keeps the last picture on view.
    if (text.isEmpty() || !IsAllDigits(text))
        return;
    bool ok = false;
    const int v = text.toInt(&ok);
    // Digits alone can still overflow an int, hence the check of ok. A number out of range is
    // ignored here; correcting the text is left to the key-up and leave handlers.
    if (!ok || v < frameSlider_->minimum() || v > frameSlider_->maximum())
        return;
    // True when the number came from the field. Setting the slider calls sliderMoved, which finds
    // a plain number such as 7 already in the field and ends the round trip.
    if (frameSlider_->value() != v) {
        frameSlider_->setValue(v);
        frameSpinner_->SetPosition(v);
    }
    if (SourceItem* item = work_.sources.ItemAt(v))
        selectZoomItem(QString::number(item->Zoom));

    displayFrame(false);
    emit work_.sourceFrameShown(v, work_.sources.TotalFrames(), work_.sources.CurrentFileName());

    // The delete button's hint names the file shown; the message file is read
    // anew for it.
    if (commands_)
        commands_->SetDeleteSourceHint(
            ReadDeleteFileHint(ResolveDataFile(QStringLiteral(".MSG")), work_.sources.CurrentFileName()));
    // Comes last, when the new picture and its placement are in the viewer.
    if (crop_)
        crop_->FollowViewer();
}

// Shows the frame in the field. With fromZoomList the list's zoom is stored in the source; without
// it the source's stored zoom is selected in the list.
void SourcePage::displayFrame(bool fromZoomList)
{
    viewer_.HoldRepaints();
    const int n = frameField_->text().toInt();
    SourceItem* item = work_.sources.ItemAt(n);
    if (!item) {
        // Show lets repaints go again on the normal path; this early return has to do it itself,
        // or the viewer would stay frozen.
        viewer_.ReleaseRepaints();
        return;
    }
    int zoom = kDefaultZoom;
    if (fromZoomList) {
        // "Fit" is stored as its number, for example 23. When the source is shown again,
        // selectZoomItem finds no entry "23" and falls back to "Fit".
        item->Zoom = SelectedZoom();
        zoom = item->Zoom;
    } else {
        zoom = item->Zoom > 0 ? item->Zoom : kDefaultZoom;
        selectZoomItem(QString::number(zoom));
    }
    // SelectFrame counts from 0, the field and ItemAt from 1: field 1 selects frame 0.
    viewer_.Show(work_.sources.SelectFrame(n - 1), zoom);
    // A frame that could not be decoded shows as nothing but its number,
    // never as a frame next to it.
    if (!viewer_.HasPicture())
        viewer_.ShowNotice(work_.catalog.undecodedFrameText.arg(n));
    // Stays false for a frame that could not be decoded, although the list has sources.
    work_.sourceViewerHasList = viewer_.HasPicture();
    work_.RefreshControls(kRefreshSourceFrameShown);
}

// ---- zoom -----------------------------------------------------------------------------

QString SourcePage::ZoomText() const
{
    // The crop editor reads the zoom from this text: "Fit" gives its number.
    return fitChosen() ? QString::number(SelectedZoom()) : zoomList_->currentText();
}

int SourcePage::SelectedZoom() const
{
    // "Fit" is worked out anew at each call from the picture now shown, so its number changes with
    // the picture; without a picture it is 100.
    if (fitChosen()) {
        const ViewerGeometry g = viewer_.Geometry();
        return viewer_.HasPicture() ? FitZoomFor(QSize(int(g.SrcWidth), int(g.SrcHeight))) : kDefaultZoom;
    }
    return zoomOfText(zoomList_->currentText());
}

void SourcePage::AddFitEntry(const QString& caption)
{
    // The entry is added once at most. It goes to the end of the list, and SelectZoomNearest
    // relies on that when it searches only the entries before it.
    if (fitIndex() >= 0)
        return;
    // The data value "fit" identifies the entry, so the caption can be in any language.
    zoomList_->addItem(caption.isEmpty() ? QStringLiteral("Fit") : caption, QStringLiteral("fit"));
}

int SourcePage::fitIndex() const
{
    return zoomList_->findData(QStringLiteral("fit"));
}

bool SourcePage::fitChosen() const
{
    const int fit = fitIndex();
    // Without the test for fit >= 0, a list lacking the entry (-1) would match a list with nothing
    // selected (also -1).
    return fit >= 0 && zoomList_->currentIndex() == fit;
}

namespace {

// The room a picture has in the viewing area: inside its one-pixel bevel,
// where the viewer places it; any wider or taller and it needs scroll bars.
QSize viewerRoom(const ViewerGeometry& g)
{
    // An area of 461 by 286 leaves 459 by 284.
    return {g.PanelWidth - 2, g.PanelHeight - 2};
}

}  // namespace

// The tighter direction decides. In a room of 459 by 284 a picture of 1920 by 1080 gives 45900 /
// 1920 = 23 across and 28400 / 1080 = 26 down, so 23.
int SourcePage::FitZoomFor(const QSize& picture) const
{
    const QSize room = viewerRoom(viewer_.Geometry());
    if (picture.width() <= 0 || picture.height() <= 0 || room.width() <= 0 || room.height() <= 0)
        return kDefaultZoom;
    // Whole percents, rounded down: the zoomed picture never passes the room.
    const int across = int((qint64(room.width()) * 100) / picture.width());
    const int down = int((qint64(room.height()) * 100) / picture.height());
    // A picture of 32 by 32 would reach 887 and is held at 400; one 50000 wide would come to 0 and
    // gets 1, since the zoom serves as a divisor. The cast gives clamp three arguments of one
    // type.
    return std::clamp(std::min(across, down), 1, int(kLargestZoom));
}

int SourcePage::StartZoomFor(const QSize& picture) const
{
    const QSize room = viewerRoom(viewer_.Geometry());
    const bool larger = picture.width() > room.width() || picture.height() > room.height();
    // A picture too large in either direction starts at its fitting zoom even when the list stands
    // at another entry.
    if (larger && fitIndex() >= 0 && room.width() > 0 && room.height() > 0)
        return FitZoomFor(picture);
    // With "Fit" chosen, SelectedZoom would answer for the picture on view, so the new picture's
    // own size is used instead.
    return fitChosen() ? FitZoomFor(picture) : SelectedZoom();
}

void SourcePage::SelectStartZoom()
{
    // A shorter list keeps its selection. Selecting by program does not emit activated, so
    // ZoomChanged does not run.
    if (kZoomItemAtStart < zoomList_->count())
        zoomList_->setCurrentIndex(kZoomItemAtStart);
}

void SourcePage::ZoomChanged(bool byUser)
{
    // The user's choice is passed on even while no picture is shown; everything below needs one.
    if (byUser && crop_)
        crop_->ZoomChosen(SelectedZoom());
    if (!viewer_.HasPicture())
        return;
    // Must precede SetZoom, while the viewer still has the old zoom.
    if (crop_)
        crop_->BeforeZoom();
    viewer_.SetZoom(SelectedZoom());
    // Stores the zoom in the source and places the picture again at its new size, which SetZoom
    // alone does not do.
    displayFrame(true);
    if (crop_)
        crop_->AfterZoom(byUser);
}

void SourcePage::selectZoomItem(const QString& text)
{
    int index = zoomList_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A zoom that is no entry of the list is a picture's fitting zoom.
    if (index < 0)
        index = fitIndex();
    // With neither a matching entry nor "Fit", the selection stays as it was.
    if (index < 0)
        return;
    const QSignalBlocker quiet(zoomList_);
    zoomList_->setCurrentIndex(index);
}

void SourcePage::SelectZoomNearest(int zoom)
{
    // "Fit" is no number: the search runs over the entries before it, and a
    // zoom that is the shown picture's fitting one chooses it.
    const int fit = fitIndex();
    const int count = fit >= 0 ? fit : zoomList_->count();
    if (count == 0)
        return;
    const int first = zoomOfText(zoomList_->itemText(0));
    const int last = zoomOfText(zoomList_->itemText(count - 1));
    // The list may run either way; its first and last entries tell which.
    const bool descending = first >= last;
    // Stands when the loop finds nothing: a zoom below the smallest entry of a descending list or
    // above the largest of an ascending one.
    int chosen = count - 1;
    const ViewerGeometry g = viewer_.Geometry();
    // A zoom with an entry of its own takes that entry, even when it is also the fitting zoom.
    const bool isFit = fit >= 0 && viewer_.HasPicture() && zoomList_->findText(QString::number(zoom)) < 0
                       && zoom == FitZoomFor(QSize(int(g.SrcWidth), int(g.SrcHeight)));
    for (int i = 0; i < count && !isFit; ++i) {
        const int value = zoomOfText(zoomList_->itemText(i));
        // Takes the first entry at or past the zoom in list order. For 120, the list 200, 100, 50
        // gives 100, and 50, 100, 200 gives 200.
        if (descending ? zoom >= value : value >= zoom) {
            chosen = i;
            break;
        }
    }
    if (isFit)
        chosen = fit;
    {
        const QSignalBlocker quiet(zoomList_);
        zoomList_->setCurrentIndex(chosen);
    }
    // The selection above triggers no handler, so the change is applied here; false keeps it from
    // counting as the user's choice.
    ZoomChanged(false);
}

// ---- playback ---------------------------------------------------------------------------

void SourcePage::Play()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        if (crop_)
            crop_->EndMarking(MarkingEnd::AsClicked);
        playButton_->setChecked(true);
        // Playing from the last frame starts over at the first.
        if (frameField_->text().toInt() == frameSlider_->maximum())
            GoToFrame(frameSlider_->minimum());
        playTimer_->start();
        work_.RefreshControls(kRefreshSourcePlayback);
    });
}

void SourcePage::PlaybackTick()
{
    // Playback does not loop: with 24 frames, the tick after frame 24 finds 25 out of range and
    // ends it, leaving frame 24 on view.
    const int n = frameSlider_->value() + 1;
    if (n <= frameSlider_->maximum()) {
        GoToFrame(n);
        return;
    }
    playTimer_->stop();
    playButton_->setChecked(false);
    work_.RefreshControls(kRefreshSourcePlayback);
}

void SourcePage::Stop()
{
    playButton_->setChecked(false);
    playTimer_->stop();
    work_.RefreshControls(kRefreshSourcePlayback);
}

void SourcePage::Back()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        // Steps from the slider, not the field, so a half-typed number does not matter. At frame 1
        // nothing happens.
        const int n = frameSlider_->value() - 1;
        if (n > 0)
            GoToFrame(n);
    });
}

void SourcePage::Next()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        const int n = frameSlider_->value() + 1;
        if (n <= frameSlider_->maximum())
            GoToFrame(n);
    });
}

bool SourcePage::IsPlaying() const
{
    return playButton_->isChecked();
}

void SourcePage::SetPlayInterval(int milliseconds)
{
    playTimer_->setInterval(milliseconds);
}

void SourcePage::SetPlaybackEnabled(bool on)
{
    for (CommandId id : {CommandId::SourceStop, CommandId::SourcePlay, CommandId::SourceBack, CommandId::SourceNext})
        work_.SetCommandEnabled(id, on);
    for (PictureButton* button : {stopButton_, playButton_, backButton_, nextButton_})
        button->setEnabled(on);
}

// ---- the frame field ------------------------------------------------------------------------

void SourcePage::FrameFieldLeft()
{
    const int v = FrameNumberOnLeave(frameField_->text(), frameSlider_->minimum(), frameSlider_->maximum(),
                                     frameSlider_->value());
    // Writing the text runs ShowFrame, so it is written only when it differs.
    if (frameField_->text() != QString::number(v))
        frameField_->setText(QString::number(v));
}

void SourcePage::FrameFieldKeyUp()
{
    // No value means the typed text stands as it is.
    if (const std::optional<int> v = FrameNumberAfterTyping(frameField_->text(), frameSlider_->maximum()))
        if (frameField_->text() != QString::number(*v))
            frameField_->setText(QString::number(*v));
}

void SourcePage::Spin(bool up)
{
    // Only the field is written; ShowFrame then moves the slider and the spinner's own position.
    frameField_->setText(
        QString::number(FrameNumberAfterSpin(frameField_->text(), up ? 1 : -1, frameSlider_->maximum())));
}

}  // namespace frameloom
