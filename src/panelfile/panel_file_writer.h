#pragma once

// Writing panel files. A file is assembled completely in memory, compared
// with its kind's limit, and only then written; a failure at any step leaves
// the file system as it was.
//
// Pictures of a list: the items of the engine's picture list when it has one,
// otherwise its current picture when it has one, otherwise none. Pictures must
// have the kind's frame size (256 × 64 large, 64 × 64 small); any other size
// is refused (result 1), since the file does not store sizes.
//
// Which pictures are written:
//   animations: every picture of the list (count field = that number),
//   stills:     the first picture of the list (count 1),
//   pair:       the first picture of each list (count 2).
// A list the kind needs that holds no picture is refused with result 1.
//
// The lists are taken by const reference: palette unification works on
// copies, so callers need not pass work copies.

#include "engine/imaging_engine.h"
#include "engine/task_progress.h"
#include "fileio/file_replacement.h"
#include "panelfile/panel_file_kind.h"
#include "panelfile/size_limit_reporter.h"

#include <QByteArray>
#include <QString>

namespace frameloom {

// Writes the kind named by fileName's extension (.qpa .qpb .qpl .qpm .qpw, any
// case). Returns PanelFileStatus::Ok or WriteFailed. An existing file is
// replaced atomically (ReplaceFile: temporary file in the same folder, every
// byte checked, renamed when complete), so a failed write never damages it.
// reporter (may be null) hears about a file over its limit; reason (may be
// null) receives a one-line English explanation of a failure, naming the
// file ("x.qpl: cannot write: No space left on device"). system (may be null)
// replaces the system calls of the write, for tests. progress (may be null)
// hears how far the encoding is and may stop it: the result is then
// PanelFileStatus::WriteCancelled and nothing is written. stableFrames: an
// animation's frames are mapped onto their common palette each against the
// one before, so pixels whose source stands still keep their colour
// (UnifyPalette); false maps every frame on its own.
PanelFileStatus WritePanelFile(const QString& fileName, const ImagingEngine& largeList, const ImagingEngine& smallList,
                               SizeLimitReporter* reporter, QString* reason = nullptr,
                               const FileWriteSystem* system = nullptr, TaskProgress* progress = nullptr,
                               bool stableFrames = true);

// The same content for the given kind, appended to output. On failure output
// is left as it was. Returns Ok, WriteFailed, or WriteCancelled when
// progress stopped it.
//
// A file with compressed records over its limit is fitted in steps, each
// only when the one before left it over: the records at zlib's default
// level, the compressed ones again at level 9, then Zopfli on the largest of
// them, 32 large pictures at most, until the file fits. Zopfli is not
// tried at all when even its best gain over level 9 (8 %) on the records it
// may take could not bring the file under the limit, and it stops as soon as
// the gain seen so far says the rest cannot; the file is then refused. So a
// save or refusal of 60 large frames stays within about two seconds.
PanelFileStatus WritePanelStream(QByteArray& output, const ImagingEngine& largeList, const ImagingEngine& smallList,
                                 PanelFileKind kind, SizeLimitReporter* reporter, QString* reason = nullptr,
                                 TaskProgress* progress = nullptr, bool stableFrames = true);

}  // namespace frameloom
