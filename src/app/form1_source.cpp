// The source page's commands: the three work-mode buttons, the import of
// pictures and clips, deleting and clearing sources, and the insertion
// question. The viewer's handlers are in form1_source_viewer.cpp, the calls
// into the crop editor and the output sequences in form1_source_links.cpp.

#include "app/form1.h"

#include "app/insert_position_dialog.h"
#include "app/messages.h"
#include "app/modal_qt.h"
#include "app/open_picture_dialog.h"
#include "source/import_rules.h"
#include "source/picture_loader.h"
#include "ui/picture_view.h"
#include "ui/field_watcher.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

namespace frameloom {
namespace {

// Frame counts that ModeButton passes to SetFrameLimit. The value 1 has a second effect there: it
// locks MkFrm and hides cbCutK and Label4.
enum ModeFramesToCreate : int {
    kMovieFramesPreset = 55,
    kOneFrame = 1,
};

// Numbers of texts in the message catalog, so they must stay in step with the catalog's own
// numbering.
enum CautionIndex : int {
    kCautionDropWork = 2,     // switching modes throws away the output frames
    kCautionImportLimit = 9,  // too many or too large files
};

// Builds pairs of caption and pattern list, all separated by bars. The last pair has no bar after
// it, since one would open another, empty entry.
QString ImportFilter(const MessageCatalog& catalog)
{
    return catalog.FileType(0) + QStringLiteral("(*.jpg,*.jpeg,*.png,*.bmp,*.avi)|*.jpg;*.jpeg;*.png;*.bmp;*.avi|") +
           catalog.FileType(1) + QStringLiteral("(*.jpg,*.jpeg,*.png,*.bmp)|*.jpg;*.jpeg;*.png;*.bmp|") +
           catalog.FileType(2) + QStringLiteral("(*.avi)|*.avi");
}

}  // namespace

void TForm1::connectSourceHandlers()
{
    SourceFolder = work_.startFolder;
    if (QtModalSeam* real = RealModalSeam()) {
        real->SetOpenPicturePresenter(ShowOpenPictureDialog);
        real->SetInsertPositionPresenter(ShowInsertPositionDialog);
    }

    // A click passes byUser as true, which makes Import reset the work on a change of mode and
    // then open the file dialog.
    connect(&commandBar_->Modes(), &WorkModeButtons::modeClicked, this, [this](WorkMode mode) { ModeButton(mode, true); });
    connect(commandBar_.get(), &CommandBar::deleteSourceClicked, this, [this] { DeleteSource(); });
    connect(commandBar_.get(), &CommandBar::clearSourcesClicked, this, [this] { ClearSources(); });

    // The slider does not draw by itself: its handler writes FrmNo, and the text change of FrmNo
    // calls ShowSourceFrame. Whatever changes the number in the field therefore ends in the same
    // drawing code.
    connect(tbInFrame, &QSlider::valueChanged, this, [this] { tbInFrameOnChange(); });
    connect(FrmNo, &QLineEdit::textChanged, this, [this] { ShowSourceFrame(); });
    WatchField(FrmNo, [this] { FrmNoKeyUp(); }, [this] { frmNoExit(); });
    connect(FrmNoUpDn, &UpDown::clicked, this, [this](bool up) { FrmNoUpDnClick(up); });
    // Only the user's choice runs the handler; the program selects silently.
    connect(cbScale, &QComboBox::activated, this, [this] { ZoomChanged(cbScale); });
    connect(abbInFramePlay, &QAbstractButton::clicked, this, [this] { abbInFramePlayClick(); });
    connect(abbInFrameStop, &QAbstractButton::clicked, this, [this] { abbInFrameStopClick(); });
    connect(abbInFrameBack, &QAbstractButton::clicked, this, [this] { abbInFrameBackClick(); });
    connect(abbInFrameNext, &QAbstractButton::clicked, this, [this] { abbInFrameNextClick(); });
    connect(TimerIn, &QTimer::timeout, this, [this] { timerInOnTimer(); });
}

// Applies the mode to the controls and hands over to Import. On a user's change of mode the two
// call each other once: from Still to Movie, this sets workMode to Movie, Import resets the work
// and calls back with byUser false, that inner call only lays out the pages, and the outer Import
// goes on to the file dialog.
void TForm1::ModeButton(WorkMode mode, bool byUser)
{
    // The question comes only when a different mode is already active and output frames exist.
    // Refusing leaves workMode, PreviousMode and the work as they were.
    if (work_.workMode != WorkMode::None && work_.workMode != mode &&
        (work_.largeFrameCount > 0 || work_.smallFrameCount > 0)) {
        if (!work_.Modal().Confirm(work_.catalog.Caution(kCautionDropWork))) {
            // The button's own latch follows the click; put it back.
            commandBar_->Modes().Latch(work_.workMode);
            return;
        }
    }
    commandBar_->Modes().Latch(mode);
    commandBar_->Modes().ShowLamp(mode);

    switch (mode) {
    case WorkMode::Movie:
        // Only entering the mode sets the count to 55. Pressing the button again while in Movie
        // mode keeps the number that stands in MkFrm.
        if (work_.workMode != WorkMode::Movie)
            SetFrameLimit(kMovieFrameLimit, 0, kMovieFramesPreset);
        work_.workMode = WorkMode::Movie;
        MkFrm->setEnabled(true);
        udGetFrm->setEnabled(true);
        commandBar_->DisableSaveAllButton();
        break;
    case WorkMode::Still:
        work_.workMode = WorkMode::Still;
        udGetFrm->setEnabled(false);
        SetFrameLimit(kStillFrameLimit, kOneFrame, 0);
        break;
    case WorkMode::Link:
        work_.workMode = WorkMode::Link;
        MkFrm->setText(QStringLiteral("1"));
        MkFrm->setEnabled(false);
        udGetFrm->setEnabled(false);
        SetFrameLimit(kLinkFrameLimit, 0, 0);
        commandBar_->DisableSaveAllButton();
        break;
    case WorkMode::None:
        break;
    }
    Import(byUser);
}

// A count of 0 means that none is given: the fallback is used, and if that is 0 too, the limit
// itself. So (limit, 0, 55) puts 55 into MkFrm, (limit, 0, 0) puts in the limit, and (limit, 1, 0)
// puts in 1 and locks the field.
void TForm1::SetFrameLimit(int limit, int frames, int fallback)
{
    if (frames == 0)
        frames = fallback != 0 ? fallback : limit;
    Label10->setText(work_.catalog.frameLimitPrefix + QString::number(limit));
    work_.frameLimit = limit;
    udGetFrm->SetMaximum(limit);
    MkFrm->setText(QString::number(frames));
    MkFrm->setEnabled(frames != 1);
    cbCutK->setVisible(frames != 1);
    Label4->setVisible(frames != 1);
}

// With byUser false this only updates the page layout. With byUser true it also resets the work
// after a change of mode, asks for files and loads them one after another.
void TForm1::Import(bool byUser)
{
    EndCropMarking(MarkingEnd::AsClicked);

    bool modeChanged = false;
    // PreviousMode is set before ModeButton is called again, and that call passes byUser false, so
    // the recursion ends after one level. ResetWork hides and clears things that belong to the
    // mode, which is why the mode has to be applied a second time.
    if (byUser && work_.workMode != PreviousMode) {
        PreviousMode = work_.workMode;
        ResetWork(false);
        // Its confirmation does not apply: the mode already is the button's.
        ModeButton(PreviousMode, false);
        modeChanged = true;
    } else {
        PreviousMode = work_.workMode;
    }

    QStringList chosen;
    if (byUser) {
        // Handles waiting events, such as repaints after the change of mode, before the modal
        // dialog takes over.
        QCoreApplication::processEvents();
        FileDialogRequest request;
        request.title = work_.catalog.pictureDialogTitle;
        request.folder = SourceFolder;
        request.filter = ImportFilter(work_.catalog);
        request.multiple = true;
        request.picturePreview = true;
        request.previewCaption = work_.catalog.previewCaption;
        const FileDialogAnswer answer = work_.Modal().OpenFiles(request);
        if (!answer.accepted || answer.files.isEmpty()) {
            // Leaving the dialog without files while there are neither sources nor output frames
            // returns the page to no mode at all. If work exists, the mode stays, and clearing
            // byUser lets the layout steps below run without loading anything.
            if (work_.sources.TotalFrames() == 0 && work_.sources.IsEmpty() && work_.largeFrameCount == 0 &&
                work_.smallFrameCount == 0) {
                ResetWork(true);
                PreviousMode = work_.workMode;
                return;
            }
            byUser = false;
        } else if (CheckImportLimits(answer.files) != ImportLimit::Ok) {
            // One selection beyond the limits is refused as a whole; no part of it is loaded.
            ShowCaution(work_.Modal(), work_.catalog, kCautionImportLimit);
            PreviousMode = work_.workMode;
            return;
        } else {
            chosen = answer.files;
        }
    }

    // Link mode has no effect and text pages, and shows both output panels.
    tabs_->SetEffectAndTextShown(work_.workMode != WorkMode::Link);
    output_->LayOutForMode(work_.workMode, LargeIsCurrent());
    if (work_.largeFrameCount == 0 && work_.smallFrameCount == 0)
        sizeSelector_->SetState(kSizeAllOn);

    if (!byUser)
        return;

    int newFrames = 0;
    for (const QString& name : chosen)
        newFrames += CountFrames(name);

    bool before = false;
    // With no sources yet there is nothing to insert before or after, so the question is skipped
    // and the files go in by InsertAfter.
    if (work_.sources.TotalFrames() > 0) {
        const int position = int(work_.AskInsertPosition(newFrames));
        if (position == int(InsertPosition::Cancel))
            return;
        before = position == int(InsertPosition::Before);
    }

    ImportClock& clock = importClock ? *importClock : SystemImportClock();
    for (const QString& name : ImportSequence(chosen, before)) {
        // LeadWk1 is scratch space for the test load and is emptied before the result is looked
        // at, so a failed file leaves nothing behind. The text page keeps its rendered layer in
        // the same object, and its insertions call DrawFont again before they use it.
        const int err = TestLoadSource(LeadWk1, name, clock);
        LeadWk1.ClearBitmapList();
        LeadWk1.FreeBitmap();
        if (err != kImportOk) {
            ReportErrorCode(work_.Modal(), work_.catalog, err);
            // A bad file is reported and passed over; the remaining files are still imported.
            continue;
        }
        SourceFolder = QFileInfo(name).absolutePath();
        const int zoom = SelectedZoom();
        if (before)
            work_.sources.InsertBefore(name, zoom);
        else
            work_.sources.InsertAfter(name, zoom);
        // FrmNo still holds the number from before this insertion, so the item that now covers
        // that frame gets the selected zoom.
        if (TFrameData* shown = work_.sources.ItemAt(FrmNo->text().toInt()))
            shown->Zoom = zoom;

        const ImagingEngine& cache = work_.sources.Current()->Cache;
        // A clip with several frames and a positive delay sets the playback speed. A single
        // picture leaves the timer as it was.
        if (cache.BitmapListCount() > 1 && cache.BitmapDelay(0) > 0)
            TimerIn->setInterval(cache.BitmapDelay(0));

        // The range must grow first, because a slider cuts a value above its maximum down to that
        // maximum.
        SetSourceRange(work_.sources.TotalFrames());
        const int n = work_.sources.CurrentIndex() + 1;
        // Qt sends no valueChanged when the value stays the same. If the slider is at 1 and the
        // new source also starts at frame 1, the picture must be drawn by a direct call.
        if (tbInFrame->value() == n)
            ShowSourceFrame();
        else
            GoToSourceFrame(n);
        work_.sourceFrameCount = work_.sources.TotalFrames();
        RefreshControls(kRefreshSourcesChanged);
    }

    if (modeChanged)
        output_->SelectSize(FrameSize::Large);
    Label10->show();
    ResetCropRects();
    commandBar_->SetSaveAllShown(work_.workMode == WorkMode::Still);
}

// Empties sources and output. With toNone it also releases the mode buttons and locks the cutting
// and execute buttons; without it the caller's mode stays in force.
void TForm1::ResetWork(bool toNone)
{
    // The preview stops before the sequences are emptied under it.
    StopOutputPreview();
    ClearOutputSequences();
    ClearSources();
    // In a change of mode workMode already names the new mode here, since ModeButton sets it
    // before calling Import.
    if (work_.workMode != WorkMode::Still)
        commandBar_->DisableSaveAllButton();
    ResetCropRects();
    tabs_->SetEffectAndTextShown(true);
    statusBand_->ShowCropPositions(false, false);
    Label10->hide();
    commandBar_->SetSaveAllShown(false);
    if (toNone) {
        commandBar_->Modes().Latch(WorkMode::None);
        abbCutS->setEnabled(false);
        abbCutE->setEnabled(false);
        abbExecute->setEnabled(false);
        commandBar_->Modes().ShowLamp(WorkMode::None);
        if (cbCutK->count() > 0)
            cbCutK->setCurrentIndex(0);
        ckFix->setChecked(true);
        sizeSelector_->SetState(kSizeAllOff);
        work_.workMode = WorkMode::None;
    }
}

// Removes the current source and redraws. The direct call of ShowSourceFrame is needed because the
// frame number may stay the same while another picture moves into its place.
void TForm1::DeleteSource()
{
    DropCropEditing();
    work_.sources.DeleteCurrent();
    const int total = work_.sources.TotalFrames();
    if (total > 0) {
        SetSourceRange(total);
        LimitCropFrames(total);
    } else {
        // The range never goes down to 0: an empty list keeps the slider and crop limits at 1, and
        // the total of 0 makes ShowSourceFrame clear the viewer.
        SetSourceRange(1);
        LimitCropFrames(1);
    }
    ShowOutputFrame();
    ShowSourceFrame();
    work_.sourceFrameCount = total;
    RefreshControls(kRefreshSourcesChanged);
}

// Leaves the page in the state DeleteSource reaches after removing the last source.
void TForm1::ClearSources()
{
    DropCropEditing();
    work_.sources.Clear();
    SetSourceRange(1);
    LimitCropFrames(1);
    ShowOutputFrame();
    ShowSourceFrame();
    work_.sourceFrameCount = 0;
    RefreshControls(kRefreshSourcesChanged);
}

}  // namespace frameloom
