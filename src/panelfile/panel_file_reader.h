#pragma once

// Reading panel files. Every length, count and record is checked against what
// the file still holds before anything is allocated or read.

#include "engine/imaging_engine.h"
#include "engine/task_progress.h"
#include "panelfile/palette_block.h"
#include "panelfile/panel_file_kind.h"

#include <QImage>
#include <QString>

#include <vector>

namespace frameloom {

// One run as read: its palette and the pictures read before the run ended.
struct PanelRun {
    bool large = true;  // 256 × 64 pictures, else 64 × 64
    PictureRecordKind record = PictureRecordKind::Raw;
    int expected = 0;          // pictures the run should hold
    bool paletteRead = false;  // false when expected is 0 or the file ended
    ChannelPalette colours{};  // decoded palette block, as stored
    // Format_Indexed8 pictures with the run's 256 colours as colour table.
    std::vector<QImage> pictures;
    std::vector<qint64> recordBytes;  // stored size of each picture's record
    bool complete = false;            // all expected pictures were read
    bool endOfInput = false;          // it stopped because the input ended
    QString error;                    // why the run stopped early; empty if complete
};

struct PanelFileContents {
    PanelFileStatus result = PanelFileStatus::ReadFailed;  // Ok or ReadFailed, as ReadPanelFile
    QString error;                                         // one line, English; set when result is ReadFailed
    PanelFileKind kind = PanelFileKind::LargeAnimation;    // valid when the code was known
    int countField = 0;                                    // the stored count, 0..65535
    qint64 fileBytes = 0;
    std::vector<PanelRun> runs;  // one, or two for a pair (large first)
    bool cancelled = false;      // progress asked to stop; result is ReadFailed then
};

// Reads the whole file into runs of indexed pictures. result follows
// ReadPanelFile: a run of kinds 0..3 that stops early still gives Ok (with
// the run's error set); a pair whose either run fails gives ReadFailed.
// progress, when given, is asked before each picture; a stop gives
// ReadFailed with cancelled set.
PanelFileContents ReadPanelContents(const QString& fileName, TaskProgress* progress = nullptr);

// Reads only the first picture of an animation or still into a run of one
// picture, as ReadPanelContents would: nothing after it is decoded, so a
// file manager's thumbnail of a file of thousands of pictures costs one. A
// pair is read whole (its two pictures), as it stands or falls as one.
PanelFileContents ReadFirstPanelPicture(const QString& fileName);

// Appends the file's pictures as 24-bit pictures: large ones to largeList,
// small ones to smallList (InsertBitmapListItem at the end). Returns
// PanelFileStatus::Ok or ReadFailed. reason (may be null) receives a
// one-line explanation when the result is ReadFailed.
PanelFileStatus ReadPanelFile(const QString& fileName, ImagingEngine& largeList, ImagingEngine& smallList,
                              QString* reason = nullptr);

// The count field at offset 2 (0..65535), or 0 when the file cannot be opened
// or is shorter than four bytes.
int ReadPictureCount(const QString& fileName);

}  // namespace frameloom
