/*
 * Drives the source list: it switches the work mode, asks for files, test-loads them, inserts the
 * good ones and keeps the window's other parts in step. A user's import runs from Import through
 * askSources and addSources to addSource for the single file. SwitchMode and Import call each
 * other, and the byUser flag ends that recursion, since an import not made by the user lays out
 * the window and stops before asking. previousMode_ remembers the mode of the last import, so that
 * a change of mode is noticed and the old work cleared. Connect must come first, because nearly
 * all the work goes through the peers it stores.
 */
#include "app/source_commands.h"

#include "app/command_bar.h"
#include "app/create_group.h"
#include "app/crop_group.h"
#include "app/output_column.h"
#include "app/output_player.h"
#include "app/size_selector.h"
#include "app/source_page.h"
#include "app/status_band.h"
#include "app/tab_buttons.h"
#include "app/workspace.h"
#include "appcore/messages.h"
#include "appcore/report_texts.h"
#include "source/file_extension.h"
#include "source/picture_loader.h"
#include "ui/busy_cursor.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace frameloom {

namespace {

// One entry of a dialog filter: "description(*.a,*.b)|*.a;*.b".
QString filterEntry(const QString& description, const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns << QLatin1Char('*') + extension;
    return description + QLatin1Char('(') + patterns.join(QLatin1Char(',')) + QStringLiteral(")|")
           + patterns.join(QLatin1Char(';'));
}

// Every source file, the stills, every clip, then each kind of clip alone
// (named by its extension).
QString importFilter(const MessageCatalog& catalog)
{
    const QStringList stills = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                QStringLiteral(".bmp")};
    const QStringList& movies = MovieExtensions();
    QStringList entries = {filterEntry(catalog.FileType(0), stills + movies), filterEntry(catalog.FileType(1), stills),
                           filterEntry(catalog.clipFilesText, movies)};
    // An extension ".abc" would give "ABC (*.abc)|*.abc": mid(1) drops the dot, and the added
    // space parts the name from the bracket.
    for (const QString& movie : movies)
        entries << filterEntry(movie.mid(1).toUpper() + QLatin1Char(' '), {movie});
    return entries.join(QLatin1Char('|'));
}

}  // namespace

SourceCommands::SourceCommands(Workspace& work) : work_(work) {}

void SourceCommands::Connect(const Peers& peers)
{
    p_.emplace(peers);
}

const QString& SourceCommands::SourceFolder() const
{
    return work_.settings.dirPicIn;
}

void SourceCommands::SwitchMode(WorkMode mode, bool byUser)
{
    WorkModeButtons& modes = p_->commands.Modes();
    // The question is asked only when a real mode is left for a different one and output frames
    // exist; sources alone are dropped without it.
    if (work_.workMode != WorkMode::None && work_.workMode != mode
        && (work_.largeFrameCount > 0 || work_.smallFrameCount > 0)) {
        if (!work_.Modal().Confirm(work_.catalog.Text(Caution::DropWork))) {
            // The button's own latch follows the click; put it back.
            modes.Latch(work_.workMode);
            return;
        }
    }
    modes.Latch(mode);
    modes.ShowLamp(mode);
    p_->create.SwitchMode(mode);
    if (mode == WorkMode::Movie || mode == WorkMode::Link)
        p_->commands.DisableSaveAllButton();
    Import(byUser);
}

void SourceCommands::Import(bool byUser)
{
    p_->crop.EndMarking(MarkingEnd::AsClicked);

    bool modeChanged = false;
    // The user's first import after a change of mode clears the old work, then runs SwitchMode,
    // whose nested Import(false) does the layout and returns. This call then goes on to ask for
    // files. The new mode is stored first, so the next import in the same mode skips all this.
    if (byUser && work_.workMode != previousMode_) {
        previousMode_ = work_.workMode;
        ResetWork(false);
        // Its confirmation does not apply: the mode already is the button's.
        SwitchMode(previousMode_, false);
        modeChanged = true;
    } else {
        previousMode_ = work_.workMode;
    }

    QStringList chosen;
    if (byUser) {
        // No value means stop here: the window is already back to no mode, or the limits were
        // exceeded. An empty list means cancelled with work still loaded; byUser then turns false,
        // so the layout below is refreshed but nothing is imported.
        const std::optional<QStringList> answered = askSources();
        if (!answered)
            return;
        chosen = *answered;
        byUser = !chosen.isEmpty();
    }

    // Link mode has no effect and text pages, and shows both output panels.
    p_->tabs.SetEffectAndTextShown(work_.workMode != WorkMode::Link);
    p_->output.LayOutForMode(work_.workMode, p_->sizes.LargeIsCurrent());
    // Both sizes are offered again only while neither has output frames; otherwise the selector
    // keeps its state.
    if (work_.largeFrameCount == 0 && work_.smallFrameCount == 0)
        p_->sizes.SetState(kSizeAllOn);

    if (!byUser) {
        // Still mode reached by a load or a cancelled import offers bulk save too.
        p_->commands.SetSaveAllShown(work_.workMode == WorkMode::Still);
        return;
    }

    // The count covers all chosen files, including those the test load may refuse later. It serves
    // the question of place, which is asked only when there are sources to stand before or after.
    int newFrames = 0;
    for (const QString& name : chosen)
        newFrames += CountFrames(name);
    bool before = false;
    if (work_.sources.TotalFrames() > 0) {
        const InsertPosition position = work_.AskInsertPosition(newFrames, Workspace::Inserted::SourceFrames);
        if (position == InsertPosition::Cancel)
            return;
        before = position == InsertPosition::Before;
    }
    addSources(chosen, before);

    if (modeChanged)
        p_->output.SelectSize(FrameSize::Large);
    p_->create.ShowFrameLimit(true);
    p_->crop.ResetRects();
    p_->commands.SetSaveAllShown(work_.workMode == WorkMode::Still);
}

bool SourceCommands::nothingLoaded() const
{
    return work_.sources.TotalFrames() == 0 && work_.sources.IsEmpty() && work_.largeFrameCount == 0
           && work_.smallFrameCount == 0;
}

std::optional<QStringList> SourceCommands::askSources()
{
    QCoreApplication::processEvents();
    FileDialogRequest request;
    request.title = work_.catalog.pictureDialogTitle;
    request.folder = SourceFolder();
    request.filter = importFilter(work_.catalog);
    request.multiple = true;
    request.picturePreview = true;
    request.previewCaption = work_.catalog.previewCaption;
    request.recentFiles = work_.recentFiles.Sources(kRecentFilesShown);
    request.recentCaption = work_.catalog.recentFilesCaption;
    const FileDialogAnswer answer = work_.Modal().OpenFiles(request);
    if (!answer.accepted || answer.files.isEmpty()) {
        // With nothing loaded the window goes back to no mode; otherwise the
        // mode's layout stays.
        if (nothingLoaded()) {
            ResetWork(true);
            previousMode_ = work_.workMode;
            return std::nullopt;
        }
        return QStringList();
    }
    if (CheckImportLimits(answer.files) != ImportLimit::Ok) {
        ShowCaution(work_.Modal(), work_.catalog, Caution::ImportLimit);
        previousMode_ = work_.workMode;
        return std::nullopt;
    }
    return answer.files;
}

void SourceCommands::addSources(const QStringList& chosen, bool before)
{
    // A clock set in importClock_ takes the place of the system one.
    ImportClock& clock = importClock_ ? *importClock_ : SystemImportClock();
    // Every file is test-loaded before any joins the source list, so that a
    // cancel among them leaves the list as it was. The files that could not
    // be imported are told in one box at the end.
    const QStringList sequence = ImportSequence(chosen, before);
    BusyCursor wait;
    ImportTrial trial;
    {
        // The inner scope destroys the progress object before any source is added or any box
        // shown. The work stays on the interface thread, so the progress window is painted and its
        // cancel button answered from the loader's own calls to it.
        const std::unique_ptr<WorkProgress> progress =
            work_.Modal().BeginProgress({work_.catalog.progressImport, work_.catalog.progressCancel});
        progress->Run([&] { trial = TestLoadSources(sequence, clock, progress.get()); }, WorkThread::Interface);
    }
    if (trial.cancelled) {
        // As when the open dialog is cancelled: with nothing loaded the
        // window goes back to no mode.
        if (nothingLoaded()) {
            ResetWork(true);
            previousMode_ = work_.workMode;
        }
        return;
    }
    for (const QString& name : trial.accepted)
        addSource(name, before);

    // The busy cursor ends before the report, which waits for the user.
    wait.Restore();
    std::vector<ImportFailure> failures;
    for (const ImportTrial::Failure& f : trial.failures)
        failures.push_back({f.file, ErrorCodeText(work_.catalog, f.code), f.reason});
    if (!failures.empty())
        ReportErrorText(work_.Modal(), ImportFailuresText(work_.catalog, failures, int(chosen.size())));
}

void SourceCommands::addSource(const QString& name, bool before)
{
    // Set anew with each file added, so the next import dialog starts in the folder of the last
    // one.
    work_.settings.dirPicIn = QFileInfo(name).absolutePath();
    // A list the desktop keeps for convenience: it failing costs no work.
    work_.recentFiles.Add(name);
    const int zoom = p_->source.SelectedZoom();
    if (before)
        work_.sources.InsertBefore(name, zoom);
    else
        work_.sources.InsertAfter(name, zoom);
    if (SourceItem* shown = work_.sources.ItemAt(p_->source.FieldFrame()))
        shown->Zoom = zoom;
    // A picture larger than the viewer starts fitted into it.
    if (SourceItem* added = work_.sources.Current()) {
        // A file held as a list of pictures is measured by its first one, a single picture by its
        // bitmap; a null image leaves the zoom as inserted.
        const QImage& first =
            added->Cache.BitmapListCount() > 0 ? added->Cache.BitmapListItem(0) : added->Cache.Bitmap();
        if (!first.isNull())
            added->Zoom = p_->source.StartZoomFor(first.size());
    }

    const ImagingEngine& cache = work_.sources.Current()->Cache;
    // A source of several pictures sets the playing speed from its first delay; a delay of zero
    // leaves the interval alone.
    if (cache.BitmapListCount() > 1 && cache.BitmapDelay(0) > 0)
        p_->source.SetPlayInterval(cache.BitmapDelay(0));

    // The range grows before the move, since the new frame can lie beyond the old end. Slider
    // positions count from 1, so index 0 is position 1. If the slider already stands there, as
    // after inserting before the first frame, the picture under that number can be a new one and
    // is drawn directly.
    p_->source.SetRange(work_.sources.TotalFrames());
    const int n = work_.sources.CurrentIndex() + 1;
    if (p_->source.SliderPosition() == n)
        p_->source.ShowFrame();
    else
        p_->source.GoToFrame(n);
    work_.sourceFrameCount = work_.sources.TotalFrames();
    work_.RefreshControls(kRefreshSourcesChanged);
}

void SourceCommands::ResetWork(bool toNone)
{
    // Playing stops before the sequences it could be showing are emptied.
    p_->player.Stop();
    p_->output.ClearSequence(FrameSize::Large);
    p_->output.ClearSequence(FrameSize::Small);
    ClearSources();
    if (work_.workMode != WorkMode::Still)
        p_->commands.DisableSaveAllButton();
    p_->crop.ResetRects();
    p_->tabs.SetEffectAndTextShown(true);
    p_->status.ShowCropPositions(false, false);
    p_->create.ShowFrameLimit(false);
    p_->commands.SetSaveAllShown(false);
    // Without toNone the mode stays, as Import needs when it starts afresh in the newly chosen
    // one. workMode is set to None last, so the Still test above still sees the mode being left.
    if (toNone) {
        p_->commands.Modes().Latch(WorkMode::None);
        p_->crop.ResetToNoMode();
        p_->create.SetCreateEnabled(false);
        p_->commands.Modes().ShowLamp(WorkMode::None);
        p_->create.SelectFirstPattern();
        p_->sizes.SetState(kSizeAllOff);
        work_.workMode = WorkMode::None;
    }
}

void SourceCommands::DeleteSource()
{
    // Crop editing is dropped before the list changes under it.
    p_->crop.DropEditing();
    work_.sources.DeleteCurrent();
    const int total = work_.sources.TotalFrames();
    // The range never falls below 1, even with no frames left: deleting the last source gives a
    // range of 1 but a sourceFrameCount of 0.
    p_->source.SetRange(total > 0 ? total : 1);
    p_->crop.LimitFrames(total > 0 ? total : 1);
    p_->output.ShowFrame();
    p_->source.ShowFrame();
    work_.sourceFrameCount = total;
    work_.RefreshControls(kRefreshSourcesChanged);
}

void SourceCommands::ClearSourcesByUser()
{
    // The question is put only when output frames exist. ResetWork calls ClearSources directly, so
    // a reset never asks here.
    if (work_.outputSequences.AnyFrames() && !work_.Modal().Confirm(work_.catalog.deleteAllSourcesQuestion))
        return;
    ClearSources();
}

void SourceCommands::ClearSources()
{
    p_->crop.DropEditing();
    work_.sources.Clear();
    p_->source.SetRange(1);
    p_->crop.LimitFrames(1);
    p_->output.ShowFrame();
    p_->source.ShowFrame();
    work_.sourceFrameCount = 0;
    work_.RefreshControls(kRefreshSourcesChanged);
}

}  // namespace frameloom
