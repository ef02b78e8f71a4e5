#pragma once

// The widget-free part of the bulk save: every frame of a sequence becomes a
// still file of its own, base01.qpl, base02.qpl, ... in the subfolder
// folder/base.
//
// All or nothing: every still is encoded in memory first; if one fails (over
// the still size limit, or a picture the writer refuses) nothing is created.
// The files are then written to temporary files beside their targets, every
// byte checked, and only renamed into place once all of them were written
// completely, so a full or failing disk leaves no half-written still and no
// mix of old and new ones
// (a failure in the final renames, which do not write data, can still leave
// the earlier stills replaced). The sequence is only read.

#include "engine/task_progress.h"
#include "fileio/file_replacement.h"
#include "output/frame_size.h"
#include "output/output_sequence.h"
#include "panelfile/size_limit_reporter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace frameloom {

enum class BulkSaveStatus {
    Saved,
    NothingToSave,  // the sequence holds no frame
    EncodeFailed,   // a still could not be encoded or is over its limit; nothing written
    WriteFailed,    // the folder or a file could not be created or written
    Cancelled,      // progress asked to stop while encoding; nothing written
};

struct BulkSaveResult {
    BulkSaveStatus status = BulkSaveStatus::NothingToSave;
    int failedFrame = -1;  // 0-based frame that failed to encode
    QString error;         // one line, English, for EncodeFailed/WriteFailed
    QStringList written;   // the files written, in order
};

// Encodes frame i of the sequence's edited frames as still i (LARGE: .qpl,
// SMALL: .qpm) into buffers. On failure buffers is left empty. progress,
// when given, is asked before each still; a stop gives Cancelled.
BulkSaveResult EncodeAllStills(const OutputSequence& sequence, FrameSize size, std::vector<QByteArray>& buffers,
                               SizeLimitReporter* reporter, TaskProgress* progress = nullptr);

// Creates folder/base when missing (one level: folder must exist) and writes
// buffer i to BulkStillFileName(base, i, size) inside it. system (may be
// null) replaces the system calls of the writes, for tests.
BulkSaveResult WriteAllStills(const QString& folder, const QString& base, FrameSize size,
                              const std::vector<QByteArray>& buffers, const FileWriteSystem* system = nullptr);

// EncodeAllStills, then WriteAllStills.
BulkSaveResult SaveAllStills(const OutputSequence& sequence, FrameSize size, const QString& folder, const QString& base,
                             SizeLimitReporter* reporter, const FileWriteSystem* system = nullptr,
                             TaskProgress* progress = nullptr);

}  // namespace frameloom
