#pragma once

// The five kinds of panel file: how they are named, what they hold, and the
// size limits that apply to them.

#include <QByteArray>
#include <QString>

#include <optional>

namespace frameloom {

// The numbers are the kinds' indexes: the order in which extensions and codes
// are searched, also used by the load command to choose the work mode.
enum class PanelFileKind : int {
    LargeAnimation = 0,  // .qpa "pa": n chunk records, 256 × 64
    SmallAnimation = 1,  // .qpb "pb": n raw records, 64 × 64
    LargeStill = 2,      // .qpl "pl": 1 chunk record, 256 × 64
    SmallStill = 3,      // .qpm "pm": 1 raw record, 64 × 64
    Pair = 4,            // .qpw "pw": a large then a small chunk record
};
inline constexpr int kPanelFileKindCount = 5;

// Whole-file size limits in bytes; a file of exactly the limit is accepted.
enum PanelFileSizeLimit : qint64 {
    kNoSizeLimit = 0,
    kAnimationSizeLimit = 939008,
    kStillSizeLimit = 16384,
};

enum PanelFrameSize : int {
    kLargeFrameWidth = 256,
    kLargeFrameHeight = 64,
    kSmallFrameWidth = 64,
    kSmallFrameHeight = 64,
};

// Fixed sizes of the layout, in bytes.
enum PanelFileLayout : int {
    kPanelHeaderBytes = 4,          // code + count
    kRawPictureRecordBytes = 4100,  // FF D8, 64 × 64 indices, FF D9
    kChunkRecordOverhead = 12,      // length, type, CRC around the data
};

// What the writers and the reader return; the message that says what was
// wrong with which file comes with it (their reason argument).
enum class PanelFileStatus : int {
    Ok,
    WriteFailed,
    // The writer's progress asked it to stop: nothing written, nothing to
    // report to the user.
    WriteCancelled,
    ReadFailed,
};

enum class PictureRecordKind { Raw, Chunk };

struct PanelFileKindInfo {
    PanelFileKind kind;
    const char* extension;          // ".qpa", lower case, with the dot
    const char* code;               // "pa", the two bytes stored at offset 0
    const char* description;        // English words for the headless front end
    bool animation;                 // true: the count is the list's length
    bool hasLarge;                  // a run of large pictures is written
    bool hasSmall;                  // a run of small pictures is written
    PictureRecordKind largeRecord;  // meaningful only when hasLarge
    PictureRecordKind smallRecord;  // meaningful only when hasSmall
    qint64 sizeLimit;               // kNoSizeLimit for the pair
};

const PanelFileKindInfo& KindInfo(PanelFileKind kind);
// nullopt when index is outside 0..4.
std::optional<PanelFileKind> PanelFileKindFromIndex(int index);
// The kind named by the file name's extension (from the last dot, compared
// without case); nullopt for any other extension or none.
std::optional<PanelFileKind> PanelFileKindFromFileName(const QString& fileName);
// The kind whose code equals the two bytes exactly (case-sensitive).
std::optional<PanelFileKind> PanelFileKindFromCode(const QByteArray& code);

}  // namespace frameloom
