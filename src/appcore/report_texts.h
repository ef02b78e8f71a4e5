#pragma once

// The words that report how work went: the status line's parts, the short
// message after a save, load or bulk save, and the cautions that carry
// numbers (a file over its size limit, the frames still to be made, a panel
// file read only in part, the files an import left out). Texts come from the
// message catalogue; the names and numbers are put into them here.

#include "panelfile/panel_file_kind.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace frameloom {

struct MessageCatalog;

// 150786 -> "150 786": groups of three digits apart, as the figures are
// easiest read in both languages ("-1 024" for negatives).
QString GroupedDigits(qint64 value);

// The error text of what a panel-file write or read returned (`Errors`/1 for
// a write, `Errors`/7 for a read that failed); empty for Ok and for a cancel,
// which tells the user nothing.
QString PanelFileStatusText(const MessageCatalog& catalog, PanelFileStatus status);

// The file part of a path, as the status line and the messages name files.
QString ShownFileName(const QString& path);

// "12 / 300": source frame of total; empty when there are no sources.
QString SourceFrameText(int frame, int total);
// `Status`/`OutputFrame`: "frame 6 / 30"; empty for an empty output.
QString OutputFrameText(const MessageCatalog& catalog, int frame, int total);

// After a save of file with frames pictures of bytes bytes: `Status`/`Saved`,
// or `Status`/`SavedPicture` for a file of one picture.
QString SavedText(const MessageCatalog& catalog, const QString& file, int frames, qint64 bytes);
// After a load of frames pictures from file.
QString LoadedText(const MessageCatalog& catalog, const QString& file, int frames);
// After a bulk save of the files (in order) of bytes bytes in all.
QString BulkSavedText(const MessageCatalog& catalog, const QStringList& files, qint64 bytes);

// `Cautions`/4 and, below it, `Cautions`/`OverLimitSize` with the numbers.
QString OverLimitText(const MessageCatalog& catalog, const QString& file, qint64 fileBytes, qint64 limit);
// text and, below it, `Cautions`/`FramesLeft`: how many of limit frames can
// still be made (never below 0).
QString WithFramesLeft(const MessageCatalog& catalog, const QString& text, int framesLeft, int limit);
// `Cautions`/`PartlyRead`: file, pictures read of the pictures it should hold.
QString PartlyReadText(const MessageCatalog& catalog, const QString& file, int read, int expected);

// One file an import could not add, and why.
struct ImportFailure {
    QString file;     // the path chosen
    QString message;  // the error text of its result code
    QString detail;   // what went wrong, in the loader's words; may be empty
};
// One chosen file that failed: its message, and below it the file's name
// with the detail. Otherwise `Cautions`/`ImportFailed` and one line
// "name: message (detail)" per failed file; past kImportFailuresShown lines,
// `Cautions`/`ImportFailedMore` with the rest.
enum : int { kImportFailuresShown = 12 };
QString ImportFailuresText(const MessageCatalog& catalog, const std::vector<ImportFailure>& failures, int chosen);

// An error text and, below it, the words that say what went wrong (the
// system's "No space left on device"); the text alone when there are none.
QString WithReason(const QString& text, const QString& reason);

}  // namespace frameloom
