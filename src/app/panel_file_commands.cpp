#include "app/panel_file_commands.h"

#include "app/bulk_save_dialog.h"
#include "app/command_bar.h"
#include "app/modal_qt.h"
#include "app/output_column.h"
#include "app/page_stack.h"
#include "app/size_selector.h"
#include "app/source_commands.h"
#include "app/workspace.h"
#include "appcore/messages.h"
#include "appcore/report_texts.h"
#include "output/bulk_save.h"
#include "output/bulk_save_name.h"
#include "output/panel_file_filters.h"
#include "output/panel_load.h"
#include "output/panel_save.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "ui/busy_cursor.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace frameloom {

namespace {

// Indexes of the File section (kind descriptions).
enum FileText : int { kFileAll = 0, kFileStills = 1, kFileAnimations = 2, kFilePairs = 3 };

// The numbers of a file over its kind's size limit, kept for the caution
// shown once the write has ended: the write may run off the interface
// thread, where no box may be shown.
class SizeLimitNumbers : public SizeLimitReporter {
public:
    void ReportSizeLimit(PanelFileKind, qint64 fileSize, qint64 kindLimit) override
    {
        reported = true;
        bytes = fileSize;
        limit = kindLimit;
    }
    bool reported = false;
    qint64 bytes = 0;
    qint64 limit = 0;
};

// The file's pictures, as ReadPanelFile appends them, and how many of how
// many were read: a run the damage cut short gives the pictures before it.
struct ReadResult {
    PanelFileStatus code = PanelFileStatus::ReadFailed;
    int read = 0;
    int expected = 0;
};

ReadResult takePanelPictures(const PanelFileContents& contents, ImagingEngine& large, ImagingEngine& small)
{
    ReadResult result;
    result.code = contents.result;
    if (contents.result != PanelFileStatus::Ok)
        return result;
    for (const PanelRun& run : contents.runs) {
        ImagingEngine& list = run.large ? large : small;
        for (const QImage& picture : run.pictures)
            list.InsertBitmapListItem(-1, picture.convertToFormat(QImage::Format_RGB888));
        result.read += int(run.pictures.size());
        result.expected += run.expected;
    }
    return result;
}

PanelFileDescriptions descriptions(const MessageCatalog& catalog)
{
    return {catalog.FileType(kFileAll), catalog.FileType(kFileStills), catalog.FileType(kFileAnimations),
            catalog.FileType(kFilePairs)};
}

}  // namespace

PanelFileCommands::PanelFileCommands(QWidget* window, Workspace& work) : window_(window), work_(work) {}

void PanelFileCommands::Connect(OutputColumn& output, SizeSelector& sizes, SourceCommands& sources, PageStack& pages)
{
    output_ = &output;
    sizes_ = &sizes;
    sources_ = &sources;
    pages_ = &pages;
    panelFileFolder_ = work_.startFolder;
    bulkSaveDialog_ =
        new BulkSaveDialog([this]() -> ModalSeam& { return work_.Modal(); }, work_.catalog, work_.startFolder, window_);
    installBulkSavePresenter();
}

void PanelFileCommands::installBulkSavePresenter()
{
    if (auto* real = dynamic_cast<QtModalSeam*>(&work_.Modal()))
        real->SetBulkSavePresenter(
            [this](QWidget*, const BulkSaveRequest& request) { return bulkSaveDialog_->Present(request); });
}

void PanelFileCommands::setPanelFileFolder(const QString& file)
{
    panelFileFolder_ = QFileInfo(file).absolutePath();
    work_.settings.dirImg = panelFileFolder_;
}

// ---- save -----------------------------------------------------------------

void PanelFileCommands::Save()
{
    const FrameSize size = work_.outputSequences.CurrentSize();
    if (const auto filter = SaveFilterFor(work_.workMode, size, descriptions(work_.catalog))) {
        saveFilter_ = ToDialogFilter(filter->entries);
        saveSuffix_ = filter->defaultSuffix;
    }
    if (work_.workMode == WorkMode::Link) {
        switch (CheckPairComplete(work_.outputSequences)) {
        case PairCheck::LargeMissing:
            ShowCaution(work_.Modal(), work_.catalog, Caution::NoLargePicture);
            return;
        case PairCheck::SmallMissing:
            ShowCaution(work_.Modal(), work_.catalog, Caution::NoSmallPicture);
            return;
        case PairCheck::Complete:
            break;
        }
    }

    FileDialogRequest request;
    request.folder = panelFileFolder_;
    request.filter = saveFilter_;
    request.defaultSuffix = saveSuffix_;
    request.overwritePrompt = true;
    const FileDialogAnswer answer = work_.Modal().SaveFile(request);
    if (!answer.accepted || answer.files.isEmpty())
        return;
    const QString file = answer.files.front();
    setPanelFileFolder(file);

    ImagingEngine large;
    ImagingEngine small;
    CollectSaveLists(work_.outputSequences, work_.workMode, large, small);
    SizeLimitNumbers limit;
    QString reason;
    PanelFileStatus result = PanelFileStatus::WriteFailed;
    {
        // The size fitting can take seconds: it runs off the interface
        // thread, which keeps the window painted and the cancel button live.
        BusyCursor wait;
        const std::unique_ptr<WorkProgress> progress = work_.Modal().BeginProgress(
            {QString(work_.catalog.progressSave).arg(ShownFileName(file)), work_.catalog.progressCancel});
        progress->Run(
            [&] {
                // The kind follows the name the user ended up with, not the filter.
                result = WritePanelFile(file, large, small, &limit, &reason, nullptr, progress.get(),
                                        work_.settings.stableApply);
            },
            WorkThread::Worker);
    }
    if (result == PanelFileStatus::WriteCancelled)
        return;  // nothing was written, and the user knows why
    if (limit.reported) {
        // The caution says why nothing was written; a second box saying the
        // file could not be processed would be false.
        ShowCautionText(work_.Modal(), work_.catalog, OverLimitText(work_.catalog, file, limit.bytes, limit.limit));
        return;
    }
    if (result != PanelFileStatus::Ok) {
        ReportErrorText(work_.Modal(), WithReason(PanelFileStatusText(work_.catalog, result), reason));
        return;
    }
    work_.MarkOutputSaved();
    work_.recentFiles.Add(file);
    emit work_.panelFileUsed(file);
    emit work_.workReported(SavedText(work_.catalog, file, ReadPictureCount(file), QFileInfo(file).size()));
}

// ---- load -----------------------------------------------------------------

void PanelFileCommands::Load()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] { loadPanelFile(); });
}

void PanelFileCommands::loadPanelFile()
{
    // In link mode the loaded pair replaces the present pictures. They are
    // cleared only once the new pair has been read: cancelling the dialog or
    // a file that cannot be read must not cost the user the pictures.
    bool replacePair = false;
    if (work_.workMode == WorkMode::Link && work_.outputSequences.AnyFrames()) {
        const bool both = !work_.outputSequences.Large().IsEmpty() && !work_.outputSequences.Small().IsEmpty();
        if (!work_.Modal().Confirm(work_.catalog.Text(both ? Caution::LoadReplacesPair : Caution::LoadReplacesOne)))
            return;
        replacePair = true;
    }
    work_.undo.Clear();
    work_.SyncOutputState();

    const std::optional<QString> chosen = askPanelFile(replacePair);
    // Every way out before the pictures are read lets the undo buttons say
    // that the history is gone even so.
    const auto stop = [this] { work_.RefreshControls(kRefreshOutputChanged); };
    if (!chosen)
        return stop();
    const QString& file = *chosen;

    // Link mode offers every kind; a file of another kind switches the mode,
    // after the question a mode button asks.
    const std::optional<PanelFileTarget> kind = LoadTargetFor(file);
    if (work_.workMode == WorkMode::Link && kind && kind->mode != WorkMode::Link) {
        if (work_.outputSequences.AnyFrames() && !work_.Modal().Confirm(work_.catalog.Text(Caution::DropWork)))
            return stop();
        replacePair = true;  // the link pictures go once the file has been read
    }

    const int n = ReadPictureCount(file);
    const int present = replacePair ? 0 : work_.outputSequences.TotalFrames();
    // Only frames that all came from this file are "as loaded".
    const bool loadedAlone = present == 0;
    const int loadLimit = LoadFrameLimit(kind, work_.workMode);
    if (LoadExceedsLimit(present, n, loadLimit)) {
        ShowCautionText(work_.Modal(), work_.catalog,
                        WithFramesLeft(work_.catalog, work_.catalog.Text(Caution::FramesOverLimit), loadLimit - present,
                                       loadLimit));
        return stop();
    }

    LoadedFile loaded;
    if (!QFileInfo(file).isFile() || n == 0) {
        loaded.code = PanelFileStatus::ReadFailed;
    } else {
        const std::optional<LoadedFile> read = readAndInsert(file, n, replacePair, loadedAlone, kind);
        if (!read)
            return stop();  // the place or the reading cancelled
        loaded = *read;
    }
    if (loaded.code != PanelFileStatus::Ok)
        ReportErrorText(work_.Modal(), PanelFileStatusText(work_.catalog, loaded.code));
    showLoaded(loaded);
}

std::optional<QString> PanelFileCommands::askPanelFile(bool replacePair)
{
    std::optional<FrameSize> restriction;
    if (!replacePair && work_.outputSequences.AnyFrames())
        restriction = work_.outputSequences.CurrentSize();
    const FileFilter filter = LoadFilterFor(work_.workMode, restriction, descriptions(work_.catalog));
    if (!filter.defaultSuffix.isEmpty())
        loadSuffix_ = filter.defaultSuffix;

    FileDialogRequest request;
    request.folder = panelFileFolder_;
    request.filter = ToDialogFilter(filter.entries);
    request.defaultSuffix = loadSuffix_;
    request.recentFiles = work_.recentFiles.PanelFiles(kRecentFilesShown);
    request.recentCaption = work_.catalog.recentFilesCaption;
    const FileDialogAnswer answer = work_.Modal().OpenFiles(request);
    if (!answer.accepted || answer.files.isEmpty())
        return std::nullopt;
    return answer.files.front();
}

std::optional<PanelFileCommands::LoadedFile>
PanelFileCommands::readAndInsert(const QString& file, int pictures, bool replacePair, bool alone,
                                 const std::optional<PanelFileTarget>& kind)
{
    setPanelFileFolder(file);
    InsertPlace place = InsertPlace::Before;  // an empty sequence: at the current place
    if (!replacePair && !work_.outputSequences.Current().IsEmpty()) {
        const InsertPosition answered = work_.AskInsertPosition(pictures);
        if (answered == InsertPosition::Cancel)
            return std::nullopt;
        place = answered == InsertPosition::After ? InsertPlace::After : InsertPlace::Before;
    }
    ImagingEngine large;
    ImagingEngine small;
    ReadResult read;
    {
        BusyCursor wait;
        // The reading touches only the file, so it runs off the interface
        // thread; the pictures are taken on this one.
        PanelFileContents contents;
        const std::unique_ptr<WorkProgress> progress = work_.Modal().BeginProgress(
            {QString(work_.catalog.progressLoad).arg(ShownFileName(file)), work_.catalog.progressCancel});
        progress->Run([&] { contents = ReadPanelContents(file, progress.get()); }, WorkThread::Worker);
        if (contents.cancelled)
            return std::nullopt;
        read = takePanelPictures(contents, large, small);
    }
    LoadedFile loaded;
    loaded.code = read.code;
    if (loaded.code != PanelFileStatus::Ok)
        return loaded;
    if (replacePair) {
        output_->ClearSequence(FrameSize::Large);
        output_->ClearSequence(FrameSize::Small);
    }
    if (work_.workMode == WorkMode::Link && kind && kind->mode != WorkMode::Link)
        sources_->ResetWork(false);  // the link pictures' sources go with them, as on a mode button
    const LoadInsertion at = LoadInsertionPoints(work_.outputSequences, place);
    if (kind) {
        sources_->SwitchMode(kind->mode, false);
        output_->SelectSize(kind->size);
    }
    pages_->Select(SelectedTabIndex::Source);
    loaded.end = InsertLoadedPictures(work_.outputSequences, large, small, at);
    output_->ShowOnDisplay(FrameSize::Large, large);
    output_->ShowOnDisplay(FrameSize::Small, small);
    // A change like any other: frames joined to others are in no file.
    if (large.BitmapListCount() > 0)
        emit work_.framesChanged(FrameSize::Large);
    if (small.BitmapListCount() > 0)
        emit work_.framesChanged(FrameSize::Small);
    // Marked before the report, which the title reads the mark on.
    if (alone)
        work_.MarkOutputSaved();
    work_.recentFiles.Add(file);
    emit work_.panelFileUsed(file);
    emit work_.workReported(LoadedText(work_.catalog, file, read.read));
    // Saving such a load back would silently drop the rest. Told once the
    // window shows what was loaded.
    if (read.read < read.expected)
        loaded.partlyRead = PartlyReadText(work_.catalog, file, read.read, read.expected);
    return loaded;
}

void PanelFileCommands::showLoaded(const LoadedFile& loaded)
{
    output_->UpdateFrameRange();
    const int frame = loaded.end ? FrameAfterLoad(work_.outputSequences, *loaded.end) : work_.CurrentFrame();
    if (output_->SliderPosition() != frame)
        output_->SetCurrentFrame(frame);
    else
        output_->SliderMoved(frame);  // the frame is shown even when the slider stays

    work_.SyncOutputState();
    work_.RefreshControls(kRefreshOutputChanged);
    if (work_.outputSequences.AnyFrames())
        sizes_->SetState(kSizeCurrentOnly);
    if (!loaded.partlyRead.isEmpty())
        ShowCautionText(work_.Modal(), work_.catalog, loaded.partlyRead);
}

// ---- bulk save --------------------------------------------------------------

void PanelFileCommands::SaveAllStills()
{
    installBulkSavePresenter();  // the window may have been given a new seam
    BulkSaveRequest request;
    request.folder = work_.startFolder;
    const BulkSaveAnswer answer = work_.Modal().AskBulkSave(request);
    if (!answer.accepted)
        return;
    // A copy (the pictures are shared, not copied): the output playback
    // moves the live sequence's current frame while the stills are encoded
    // off the interface thread.
    const OutputSequence sequence = work_.outputSequences.Current();
    if (sequence.IsEmpty())
        return;

    const FrameSize size = work_.outputSequences.CurrentSize();
    SizeLimitNumbers limit;
    BulkSaveResult result;
    {
        BusyCursor wait;
        const std::unique_ptr<WorkProgress> progress =
            work_.Modal().BeginProgress({work_.catalog.progressBulkSave, work_.catalog.progressCancel});
        progress->Run(
            [&] {
                result = frameloom::SaveAllStills(sequence, size, answer.folder, answer.baseName, &limit, nullptr,
                                                  progress.get());
            },
            WorkThread::Worker);
    }
    const QString writeFailed =
        WithReason(PanelFileStatusText(work_.catalog, PanelFileStatus::WriteFailed), result.error);
    switch (result.status) {
    case BulkSaveStatus::Saved: {
        work_.MarkOutputSaved();
        qint64 bytes = 0;
        for (const QString& file : result.written)
            bytes += QFileInfo(file).size();
        emit work_.workReported(BulkSavedText(work_.catalog, result.written, bytes));
        break;
    }
    case BulkSaveStatus::NothingToSave:
    case BulkSaveStatus::Cancelled:
        break;
    case BulkSaveStatus::EncodeFailed:
        // Any refusal other than over the limit must not pass for success.
        if (limit.reported)
            ShowCautionText(work_.Modal(), work_.catalog,
                            OverLimitText(work_.catalog,
                                          BulkStillFileName(answer.baseName, std::max(0, result.failedFrame), size),
                                          limit.bytes, limit.limit));
        else
            ReportErrorText(work_.Modal(), writeFailed);
        break;
    case BulkSaveStatus::WriteFailed:
        ReportErrorText(work_.Modal(), writeFailed);
        break;
    }
}

}  // namespace frameloom
