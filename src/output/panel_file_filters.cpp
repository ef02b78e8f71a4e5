/*
 * Translates a work mode and size into dialog filters and a default suffix, and translates a panel
 * file back into the mode and size it loads into. Filters are built as label and pattern pairs,
 * which ToDialogFilter flattens into one string. In the other direction, the two-letter code from
 * the file's first bytes or from its extension goes through one shared table, so both routes agree
 * on what a code means.
 */
#include "output/panel_file_filters.h"

#include <QFile>
#include <QFileInfo>

namespace frameloom {

namespace {

// The patterns are shown the way the dialogs always listed them: a comma list
// for two extensions, a semicolon list in the all-kinds entry.
FileFilterEntry entry(const QString& description, const QString& shown, QStringList patterns)
{
    // The shown text only ends up in the label; matching depends on the patterns alone, so the two
    // must be kept in agreement by the caller.
    return {description + "(" + shown + ")", std::move(patterns)};
}

FileFilterEntry one(const QString& description, const QString& ext)
{
    return entry(description, "*." + ext, {"*." + ext});
}

}  // namespace

std::optional<FileFilter> SaveFilterFor(WorkMode mode, FrameSize size, const PanelFileDescriptions& texts)
{
    const bool large = size == FrameSize::Large;
    switch (mode) {
    case WorkMode::Movie: {
        const QString ext = large ? "qpa" : "qpb";
        return FileFilter{{one(texts.animations, ext)}, ext};
    }
    case WorkMode::Still: {
        const QString ext = large ? "qpl" : "qpm";
        return FileFilter{{one(texts.stills, ext)}, ext};
    }
    // The size plays no part here: a pair has one extension whichever size is selected.
    case WorkMode::Link:
        return FileFilter{{one(texts.pairs, "qpw")}, "qpw"};
    default:
        return std::nullopt;
    }
}

// The restriction narrows the entries in movie and still mode only; link mode and the default case
// ignore it and offer every kind.
FileFilter LoadFilterFor(WorkMode mode, std::optional<FrameSize> restriction, const PanelFileDescriptions& texts)
{
    const FileFilterEntry animations = entry(texts.animations, "*.qpa,*.qpb", {"*.qpa", "*.qpb"});
    const FileFilterEntry stills = entry(texts.stills, "*.qpl,*.qpm", {"*.qpl", "*.qpm"});
    const FileFilterEntry pairs = one(texts.pairs, "qpw");

    switch (mode) {
    case WorkMode::Movie:
        if (!restriction)
            return {{animations}, "qpa"};
        return {{one(texts.animations, *restriction == FrameSize::Large ? "qpa" : "qpb")}, "qpa"};
    case WorkMode::Still:
        if (!restriction)
            return {{stills}, "qpl"};
        return {{one(texts.stills, *restriction == FrameSize::Large ? "qpl" : "qpm")}, "qpl"};
    case WorkMode::Link: {
        // Every kind, the pairs first: a file of another kind switches the
        // mode (after the mode buttons' question).
        const QStringList every{"*.qpa", "*.qpb", "*.qpl", "*.qpm", "*.qpw"};
        return {{pairs, entry(texts.all, every.join(';'), every), animations, stills}, "qpw"};
    }
    default: {
        const QStringList every{"*.qpa", "*.qpb", "*.qpl", "*.qpm", "*.qpw"};
        return {{entry(texts.all, every.join(';'), every), animations, stills, pairs}, QString()};
    }
    }
}

QString ToDialogFilter(const std::vector<FileFilterEntry>& entries)
{
    QStringList parts;
    // Labels and patterns must alternate strictly, since the joined string marks both boundaries
    // with the same '|'. A description containing that character would shift every pair after it.
    for (const FileFilterEntry& e : entries)
        parts << e.label << e.patterns.join(';');
    return parts.join('|');
}

namespace {

// The comparison is case-sensitive, so a caller that accepts capitals has to lower-case first, as
// PanelFileTargetFor does.
std::optional<PanelFileTarget> targetForCode(const QString& code)
{
    if (code == "pa")
        return PanelFileTarget{WorkMode::Movie, FrameSize::Large};
    if (code == "pb")
        return PanelFileTarget{WorkMode::Movie, FrameSize::Small};
    if (code == "pl")
        return PanelFileTarget{WorkMode::Still, FrameSize::Large};
    if (code == "pm")
        return PanelFileTarget{WorkMode::Still, FrameSize::Small};
    if (code == "pw")
        return PanelFileTarget{WorkMode::Link, FrameSize::Large};
    return std::nullopt;
}

}  // namespace

std::optional<PanelFileTarget> PanelFileTargetFor(const QString& fileName)
{
    // The folder part is dropped first, so a dot in a folder name is not taken for the start of an
    // extension: "a.b/panel" has none.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0)
        return std::nullopt;
    // Extension including its dot: ".qpa" -> characters 3 and 4 are "pa".
    return targetForCode(name.mid(dot).toLower().mid(2, 2));
}

std::optional<PanelFileTarget> PanelFileTargetForCode(const QByteArray& code)
{
    // A file shorter than two bytes ends here with no target, which lets LoadTargetFor fall back
    // to the name.
    if (code.size() != 2)
        return std::nullopt;
    return targetForCode(QString::fromLatin1(code));
}

std::optional<PanelFileTarget> LoadTargetFor(const QString& fileName)
{
    QFile file(fileName);
    // A failed open and an unknown code both fall through to the extension. The file is closed
    // when the local QFile goes out of scope.
    if (file.open(QIODevice::ReadOnly))
        if (const auto target = PanelFileTargetForCode(file.read(2)))
            return target;
    return PanelFileTargetFor(fileName);
}

int LoadFrameLimit(const std::optional<PanelFileTarget>& target, WorkMode current)
{
    return MaxFramesForMode(target ? target->mode : current);
}

}  // namespace frameloom
