/*
 * Saves a sequence as numbered still files in two phases that meet in a vector of encoded buffers.
 * EncodeAllStills turns the edited frames into bytes without touching the disk; WriteAllStills
 * checks the name and folders, writes a temporary file for each buffer, then commits them in
 * order. SaveAllStills chains the two and goes on to the disk only when encoding reports Saved.
 */
#include "output/bulk_save.h"

#include "fileio/file_replacement.h"
#include "output/bulk_save_name.h"
#include "panelfile/panel_file_writer.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace frameloom {

BulkSaveResult EncodeAllStills(const OutputSequence& sequence, FrameSize size, std::vector<QByteArray>& buffers,
                               SizeLimitReporter* reporter, TaskProgress* progress)
{
    buffers.clear();
    BulkSaveResult result;
    if (sequence.IsEmpty())
        return result;
    const PanelFileKind kind = size == FrameSize::Large ? PanelFileKind::LargeStill : PanelFileKind::SmallStill;

    // Filled locally and handed over only after the last frame, so a stop or a failure midway
    // leaves the caller's buffers empty.
    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(sequence.Count()));
    for (int i = 0; i < sequence.Count(); ++i) {
        if (progress && !progress->Continue(i, sequence.Count())) {
            result.status = BulkSaveStatus::Cancelled;
            return result;
        }
        ImagingEngine work;
        work.SetBitmap(sequence.EditedFrame(i));
        QByteArray buffer;
        QString reason;
        // The same picture serves as large and small list: only one is read.
        if (WritePanelStream(buffer, work, work, kind, reporter, &reason) != PanelFileStatus::Ok) {
            result.status = BulkSaveStatus::EncodeFailed;
            // failedFrame stays 0-based while the message counts from 1: a failure at i = 4 reads
            // "frame 5".
            result.failedFrame = i;
            result.error = QString("frame %1: %2").arg(i + 1).arg(reason);
            return result;
        }
        encoded.push_back(std::move(buffer));
    }
    buffers = std::move(encoded);
    result.status = BulkSaveStatus::Saved;
    return result;
}

BulkSaveResult WriteAllStills(const QString& folder, const QString& base, FrameSize size,
                              const std::vector<QByteArray>& buffers, const FileWriteSystem* system)
{
    BulkSaveResult result;
    if (buffers.empty())
        return result;
    // Set ahead of the checks so that each early return below only has to fill in the error; it
    // becomes Saved after the last commit.
    result.status = BulkSaveStatus::WriteFailed;
    if (!IsUsableBaseName(base)) {
        result.error = QString("unusable base name \"%1\"").arg(base);
        return result;
    }
    if (!QFileInfo(folder).isDir()) {
        result.error = QString("%1: no such folder").arg(folder);
        return result;
    }
    const QString target = BulkTargetFolder(folder, base);
    // Remembered so that a failed write removes the folder only if this call made it. An existing
    // plain file of that name also gives false here and is caught by the isDir check below.
    const bool created = !QFileInfo::exists(target);
    if (created && !QDir(folder).mkdir(base)) {
        result.error = QString("%1: cannot create the folder").arg(target);
        return result;
    }
    if (!QFileInfo(target).isDir()) {
        result.error = QString("%1: exists and is not a folder").arg(target);
        return result;
    }

    // Write every still to its temporary file, each byte checked, before
    // any of them replaces its target.
    std::vector<std::unique_ptr<FileReplacement>> files;
    auto fail = [&](const QString& error) {
        // Must come before rmdir, which would fail while temporary files are still in the folder.
        files.clear();  // removes the temporary files
        if (created)
            QDir(folder).rmdir(base);  // only succeeds while empty
        result.error = error;
        return result;
    };
    for (size_t i = 0; i < buffers.size(); ++i) {
        const QString path = QDir(target).filePath(BulkStillFileName(base, int(i), size));
        auto file = std::make_unique<FileReplacement>(path, system);
        const FileResult written = file->Write(buffers[i]);
        if (!written)
            return fail(QString("%1: cannot write: %2").arg(path, written.reason));
        files.push_back(std::move(file));
    }
    for (auto& file : files) {
        const QString path = file->Target();
        const FileResult committed = file->Commit();
        // Stills committed before this one stay in place and are listed in written, so the caller
        // can tell which targets were replaced. The folder is kept too, even if it was created
        // here.
        if (!committed) {
            result.error = QString("%1: cannot write: %2").arg(path, committed.reason);
            return result;
        }
        result.written << path;
    }
    result.status = BulkSaveStatus::Saved;
    return result;
}

BulkSaveResult SaveAllStills(const OutputSequence& sequence, FrameSize size, const QString& folder, const QString& base,
                             SizeLimitReporter* reporter, const FileWriteSystem* system, TaskProgress* progress)
{
    std::vector<QByteArray> buffers;
    BulkSaveResult encoded = EncodeAllStills(sequence, size, buffers, reporter, progress);
    // An empty sequence leaves here as well, with NothingToSave, so no folder is created for it.
    if (encoded.status != BulkSaveStatus::Saved)
        return encoded;
    return WriteAllStills(folder, base, size, buffers, system);
}

}  // namespace frameloom
