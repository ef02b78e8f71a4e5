/*
 * Maps a key to a size choice, with both interface conditions checked before the key so that
 * either one vetoes it.
 */
#include "ui/size_shortcut.h"

#include <Qt>

namespace frameloom {

SizeShortcut SizeShortcutFor(int key, bool sourceTabSelected, bool sizePanelEnabled)
{
    if (!sourceTabSelected || !sizePanelEnabled)
        return SizeShortcut::None;
    if (key == Qt::Key_L)
        return SizeShortcut::Large;
    if (key == Qt::Key_S)
        return SizeShortcut::Small;
    return SizeShortcut::None;
}

}  // namespace frameloom
