#pragma once

// The LARGE/SMALL keyboard shortcut of the main window: L selects LARGE and
// S selects SMALL, whatever Shift or Caps Lock say, but only while the source
// tab is selected and the size selector is enabled. The key press is never
// consumed.

namespace frameloom {

enum class SizeShortcut : int {
    None = 0,
    Large = 1,
    Small = 2,
};

// key: a Qt::Key value (letters arrive as Qt::Key_L / Qt::Key_S regardless of
// case).
SizeShortcut SizeShortcutFor(int key, bool sourceTabSelected, bool sizePanelEnabled);

}  // namespace frameloom
