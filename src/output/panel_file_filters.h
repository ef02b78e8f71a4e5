#pragma once

// File-dialog filters and default extensions of the save and load commands,
// chosen by work mode and size, and the file-kind rules of the load command
// (which mode and size a panel file's extension implies, and its frame limit).

#include "output/frame_size.h"
#include "output/work_mode.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace frameloom {

// The kind descriptions of the message file: File/0 (all panel files),
// File/1 (stills), File/2 (animations), File/3 (pairs).
struct PanelFileDescriptions {
    QString all;
    QString stills;
    QString animations;
    QString pairs;
};

// One filter entry: what the dialog lists, and the name patterns it matches.
struct FileFilterEntry {
    QString label;         // description followed by the patterns, e.g. "Animation(*.qpa)"
    QStringList patterns;  // e.g. {"*.qpa", "*.qpb"}
    friend bool operator==(const FileFilterEntry&, const FileFilterEntry&) = default;
};

struct FileFilter {
    std::vector<FileFilterEntry> entries;
    // Default extension without the dot; empty: leave the dialog's as it was.
    QString defaultSuffix;
};

// The save filter; none in WorkMode none (the dialog keeps what it had).
std::optional<FileFilter> SaveFilterFor(WorkMode mode, FrameSize size,
                                        const PanelFileDescriptions& texts);

// The load filter. restriction: the selected size when either sequence holds
// a frame, none otherwise.
FileFilter LoadFilterFor(WorkMode mode, std::optional<FrameSize> restriction,
                         const PanelFileDescriptions& texts);

// The filter in the form the window's file dialogs take:
// "label|*.a;*.b|label2|*.c".
QString ToDialogFilter(const std::vector<FileFilterEntry>& entries);

// What a panel file's name says about its contents: the work mode and size
// it loads into. Taken from the lower-cased extension's 3rd and 4th
// characters ("pa", "pb", "pl", "pm", "pw"); none for any other name.
struct PanelFileTarget {
    WorkMode mode;
    FrameSize size;
    friend bool operator==(const PanelFileTarget&, const PanelFileTarget&) = default;
};
std::optional<PanelFileTarget> PanelFileTargetFor(const QString& fileName);

// Frame limit of a load: MaxFramesForMode of the mode the file's extension
// names, or of the current mode for any other extension (0 in mode none).
int LoadFrameLimit(const QString& fileName, WorkMode current);

// True when loading n more pictures would take the two sequences (L + M
// frames now) beyond the limit.
constexpr bool LoadExceedsLimit(int framesHeld, int incoming, int limit)
{
    return framesHeld + incoming > limit;
}

}  // namespace frameloom
