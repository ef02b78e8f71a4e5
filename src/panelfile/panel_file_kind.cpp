/*
 * Holds one constant table of panel file kinds and answers lookups in it by kind, index, file name
 * and stored code.
 */
#include "panelfile/panel_file_kind.h"

#include <QFileInfo>

#include <array>

namespace frameloom {

namespace {

using R = PictureRecordKind;

// Row order must match the enumerators' numbers, because KindInfo uses the kind as a subscript;
// the text lookups return the row's own kind field instead.
const std::array<PanelFileKindInfo, kPanelFileKindCount> kKinds = {{
    {PanelFileKind::LargeAnimation, ".qpa", "pa", "large animation", true, true, false, R::Chunk, R::Raw,
     kAnimationSizeLimit},
    {PanelFileKind::SmallAnimation, ".qpb", "pb", "small animation", true, false, true, R::Chunk, R::Raw,
     kAnimationSizeLimit},
    {PanelFileKind::LargeStill, ".qpl", "pl", "large still", false, true, false, R::Chunk, R::Raw, kStillSizeLimit},
    {PanelFileKind::SmallStill, ".qpm", "pm", "small still", false, false, true, R::Chunk, R::Raw, kStillSizeLimit},
    {PanelFileKind::Pair, ".qpw", "pw", "pair", false, true, true, R::Chunk, R::Chunk, kNoSizeLimit},
}};

}  // namespace

const PanelFileKindInfo& KindInfo(PanelFileKind kind)
{
    // No range check here: a number from elsewhere has to pass PanelFileKindFromIndex before it is
    // used as a kind.
    return kKinds[static_cast<int>(kind)];
}

std::optional<PanelFileKind> PanelFileKindFromIndex(int index)
{
    if (index < 0 || index >= kPanelFileKindCount)
        return std::nullopt;
    return static_cast<PanelFileKind>(index);
}

std::optional<PanelFileKind> PanelFileKindFromFileName(const QString& fileName)
{
    // Only the name counts: a dot in a folder name is no extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    // The dot stays in the extension, as in the table: "a.old.QPA" gives ".qpa", while a name
    // ending in a dot gives "." and matches no row.
    const QString extension = name.mid(dot).toLower();
    for (const PanelFileKindInfo& info : kKinds) {
        if (extension == QLatin1String(info.extension))
            return info.kind;
    }
    return std::nullopt;
}

std::optional<PanelFileKind> PanelFileKindFromCode(const QByteArray& code)
{
    for (const PanelFileKindInfo& info : kKinds) {
        // Lengths must agree too, so an empty code or one with an extra byte matches nothing.
        if (code == QByteArray(info.code))
            return info.kind;
    }
    return std::nullopt;
}

}  // namespace frameloom
