#pragma once

// File-dialog filters and default extensions of the save and load commands,
// chosen by work mode and size, and the file-kind rules of the load command
// (which mode and size a panel file's extension implies, and its frame limit).

#include "output/frame_size.h"
#include "output/work_mode.h"

#include <QByteArray>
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
std::optional<FileFilter> SaveFilterFor(WorkMode mode, FrameSize size, const PanelFileDescriptions& texts);

// The load filter. restriction: the selected size when either sequence holds
// a frame, none otherwise. Link mode offers every kind (pairs first).
FileFilter LoadFilterFor(WorkMode mode, std::optional<FrameSize> restriction, const PanelFileDescriptions& texts);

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
// The same from the two code bytes a panel file starts with ("pa" ... "pw",
// case-sensitive, as the reader compares them); none for any other bytes.
std::optional<PanelFileTarget> PanelFileTargetForCode(const QByteArray& code);
// What a load puts the file into: its stored code decides when the file can
// be read and holds a known code, so a file whose name does not match its
// contents still lands in the mode and size its pictures belong to; the name
// decides otherwise.
std::optional<PanelFileTarget> LoadTargetFor(const QString& fileName);

// Frame limit of a load into target (what LoadTargetFor names): MaxFramesForMode
// of its mode, or of the current mode for any other file (0 in mode none).
int LoadFrameLimit(const std::optional<PanelFileTarget>& target, WorkMode current);

// True when loading n more pictures would take the two sequences (L + M
// frames now) beyond the limit.
constexpr bool LoadExceedsLimit(int framesHeld, int incoming, int limit)
{
    return framesHeld + incoming > limit;
}

}  // namespace frameloom
