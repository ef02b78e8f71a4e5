// The source viewer on LeadIn and its navigation: slider, frame-number field
// with its spinner, single steps, timed playback and the zoom list.

#include "app/form1.h"

#include "app/messages.h"
#include "source/viewer_layout.h"
#include "ui/picture_view.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

namespace frameloom {
namespace {

enum : int { kDefaultZoom = 100 };

// The number of a zoom entry; kDefaultZoom for an entry that is not a
// positive number (the crop editor divides by the zoom).
int ZoomOfText(const QString& text)
{
    // " 200 " gives 200, while "0", "-50" and a text with letters all give 100.
    bool ok = false;
    const int zoom = text.trimmed().toInt(&ok);
    return ok && zoom > 0 ? zoom : kDefaultZoom;
}

}  // namespace

int TForm1::SelectedZoom() const
{
    return ZoomOfText(cbScale->currentText());
}

// Sets the last frame number for slider, spinner and field. If the slider stood above the new
// maximum, Qt pulls it back and its signal already corrects FrmNo.
void TForm1::SetSourceRange(int max)
{
    tbInFrame->setTickPosition(QSlider::NoTicks);
    tbInFrame->setMaximum(max);
    FrmNoUpDn->SetMaximum(max);
    // Qt places ticks every interval from the minimum: the same marks as
    // ticks set one by one at minimum, minimum + step, ... below max.
    const std::vector<int> ticks = SliderTicks(tbInFrame->minimum(), max);
    // Marks at 1, 11 and 21 give an interval of 10. With fewer than two marks there is no distance
    // to take, so 1 is used.
    tbInFrame->setTickInterval(ticks.size() > 1 ? ticks[1] - ticks[0] : 1);
    tbInFrame->setTickPosition(QSlider::TicksBelow);
    bool ok = false;
    // Catches a number in the field that the slider did not correct. Text that is not a number is
    // left alone.
    if (FrmNo->text().toInt(&ok) > max && ok)
        FrmNo->setText(QString::number(max));
}

// The hook runs before the frame changes. setValue then runs the whole chain through FrmNo to
// ShowSourceFrame before it returns; if the slider is already at n, nothing is drawn.
void TForm1::GoToSourceFrame(int n)
{
    if (sourceCropHooks.hideShownFrames)
        sourceCropHooks.hideShownFrames();
    tbInFrame->setValue(n);
    FrmNoUpDn->SetPosition(n);
}

void TForm1::tbInFrameOnChange()
{
    const QString position = QString::number(tbInFrame->value());
    FrmNo->setText(position);
    tbInFrame->setToolTip(position);
}

// Runs on each change of FrmNo, also in the middle of typing, so an empty, non-numeric or
// out-of-range text simply leaves the old picture in place.
void TForm1::ShowSourceFrame()
{
    const QString hintTemplate = ReadMessageText(QStringLiteral("Hint"), QStringLiteral("abbDelPic"));
    if (work_.sources.TotalFrames() == 0) {
        LeadIn->ClearPicture();
        work_.sourceViewerHasList = false;
        return;
    }
    const QString text = FrmNo->text();
    if (text.isEmpty() || !IsAllDigits(text))
        return;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < tbInFrame->minimum() || v > tbInFrame->maximum())
        return;
    // Typing 7 with the slider at 3 moves the slider, whose handler writes "7" back. The same text
    // sends no further signal, so this does not loop. For "07" the text does change and a nested
    // call runs, but it finds the slider already at 7.
    if (tbInFrame->value() != v) {
        tbInFrame->setValue(v);
        FrmNoUpDn->SetPosition(v);
    }
    if (TFrameData* item = work_.sources.ItemAt(v))
        SelectZoomItem(QString::number(item->Zoom));

    DisplaySourceFrame(false);

    commandBar_->SetDeleteSourceHint(DeleteButtonHint(hintTemplate, work_.sources.CurrentFileName()));

    if (sourceCropHooks.followViewer)
        sourceCropHooks.followViewer();
}

// Draws the frame numbered in FrmNo. From the zoom list, the chosen zoom is stored in the item;
// otherwise the item's stored zoom is used and selected in the list. Painting is held back
// meanwhile, so every way out has to switch it on again.
void TForm1::DisplaySourceFrame(bool fromZoomList)
{
    LeadIn->SetAutoRepaint(false);
    const int n = FrmNo->text().toInt();
    TFrameData* item = work_.sources.ItemAt(n);
    if (!item) {
        LeadIn->SetAutoRepaint(true);
        return;
    }
    int zoom = kDefaultZoom;
    if (fromZoomList) {
        item->Zoom = SelectedZoom();
        zoom = item->Zoom;
    } else {
        zoom = item->Zoom > 0 ? item->Zoom : kDefaultZoom;
        SelectZoomItem(QString::number(zoom));
    }
    LeadIn->SetPaintZoomFactor(zoom);

    // ItemAt counts frames from 1 and SelectFrame from 0, so frame 1 is index 0 here.
    const ImagingEngine* cache = work_.sources.SelectFrame(n - 1);
    // Clearing first means that a frame without a bitmap shows as empty and not as the frame
    // before it.
    LeadIn->ClearPicture();
    if (cache && cache->HasBitmap())
        LeadIn->SetPicture(cache->Bitmap());
    work_.sourceViewerHasList = LeadIn->HasPicture();
    LeadIn->ForceRepaint();
    LeadIn->SetAutoRepaint(true);

    // The displayed size depends on both zoom and picture, so the placement comes after the two
    // are set.
    const ViewerPlacement place =
        PlaceViewer(PanelIn->width(), PanelIn->height(), LeadIn->DstWidth(), LeadIn->DstHeight());
    Panel10->resize(place.width, place.height);
    LeadIn->resize(place.width, place.height);
    Panel10->move(place.left, place.top);
}

// A null sender means that the program picked the zoom: the crop editor's zoomChosen is then
// skipped and afterZoom is told false.
void TForm1::ZoomChanged(QObject* sender)
{
    if (sender && sourceCropHooks.zoomChosen && (abbCutS->isChecked() || abbCutE->isChecked()))
        sourceCropHooks.zoomChosen(SelectedZoom());
    if (!LeadIn->HasPicture())
        return;
    if (sourceCropHooks.beforeZoom)
        sourceCropHooks.beforeZoom();
    LeadIn->SetPaintZoomFactor(SelectedZoom());
    DisplaySourceFrame(true);
    if (sourceCropHooks.afterZoom)
        sourceCropHooks.afterZoom(sender != nullptr);
}

// A zoom that is not in the list leaves the selection unchanged. The blocker keeps listeners of
// the combo box from taking this for a choice.
void TForm1::SelectZoomItem(const QString& text)
{
    const int index = cbScale->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    const QSignalBlocker quiet(cbScale);
    cbScale->setCurrentIndex(index);
}

// Takes the first entry that reaches the wanted zoom in list order, not the closest by distance.
// For 150, a falling list 400, 200, 100 gives 100 and a rising list 50, 100, 200 gives 200. If no
// entry fits, the last one stays chosen.
void TForm1::SelectZoomNearest(int zoom)
{
    const int count = cbScale->count();
    if (count == 0)
        return;
    const int first = ZoomOfText(cbScale->itemText(0));
    const int last = ZoomOfText(cbScale->itemText(count - 1));
    const bool descending = first >= last;
    int chosen = count - 1;
    for (int i = 0; i < count; ++i) {
        const int value = ZoomOfText(cbScale->itemText(i));
        if (descending ? zoom >= value : value >= zoom) {
            chosen = i;
            break;
        }
    }
    {
        const QSignalBlocker quiet(cbScale);
        cbScale->setCurrentIndex(chosen);
    }
    // The selection was made silently, so the new zoom has to be applied here.
    ZoomChanged(nullptr);
}

void TForm1::abbInFramePlayClick()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        EndCropMarking(MarkingEnd::AsClicked);
        abbInFramePlay->setChecked(true);
        // Pressing play on the last frame starts over from the first; elsewhere it goes on from
        // the current frame.
        if (FrmNo->text().toInt() == tbInFrame->maximum())
            GoToSourceFrame(tbInFrame->minimum());
        TimerIn->start();
        RefreshControls(kRefreshSourcePlayback);
    });
}

// Steps one frame per tick. After the last frame playback ends and the button comes up; it does
// not loop.
void TForm1::timerInOnTimer()
{
    const int n = tbInFrame->value() + 1;
    if (n <= tbInFrame->maximum()) {
        GoToSourceFrame(n);
        return;
    }
    TimerIn->stop();
    abbInFramePlay->setChecked(false);
    RefreshControls(kRefreshSourcePlayback);
}

void TForm1::abbInFrameStopClick()
{
    abbInFramePlay->setChecked(false);
    TimerIn->stop();
    RefreshControls(kRefreshSourcePlayback);
}

void TForm1::abbInFrameBackClick()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        const int n = tbInFrame->value() - 1;
        if (n > 0)
            GoToSourceFrame(n);
    });
}

void TForm1::abbInFrameNextClick()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        const int n = tbInFrame->value() + 1;
        if (n <= tbInFrame->maximum())
            GoToSourceFrame(n);
    });
}

// ShowSourceFrame ignores unusable text, so the field can differ from the picture while typing.
// Leaving the field replaces it with a number derived from the range and the slider's position.
void TForm1::frmNoExit()
{
    const int v = FrameNumberOnLeave(FrmNo->text(), tbInFrame->minimum(), tbInFrame->maximum(),
                                     tbInFrame->value());
    if (FrmNo->text() != QString::number(v))
        FrmNo->setText(QString::number(v));
}

void TForm1::FrmNoKeyUp()
{
    // Without a value the typed text stays as it is. The comparison avoids rewriting equal text,
    // which would move the text cursor.
    if (const std::optional<int> v = FrameNumberAfterTyping(FrmNo->text(), tbInFrame->maximum()))
        if (FrmNo->text() != QString::number(*v))
            FrmNo->setText(QString::number(*v));
}

// Only the field is written; its text change makes ShowSourceFrame move the slider and the
// spinner.
void TForm1::FrmNoUpDnClick(bool up)
{
    FrmNo->setText(QString::number(FrameNumberAfterSpin(FrmNo->text(), up ? 1 : -1, tbInFrame->maximum())));
}

}  // namespace frameloom
