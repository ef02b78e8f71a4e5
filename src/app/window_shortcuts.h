#pragma once

// The main window's keyboard shortcuts. Each stands for a command of the
// window's command table and acts only while that command is enabled, as
// its buttons are:
//
//   - Ctrl+O       Open (load a panel file)      abbFLoad
//   - Ctrl+S       Save                          abbFSave
//   - Ctrl+Z       Undo                          abbUndo / abbUndo2
//   - Delete       delete the current frame      abbOutPreDel / SmlDelBtn
//   - Left, Right  one frame back, forward       abbInFrameBack/Next on the
//   - Home, End    first, last frame             source tab, else abbOutPreBack/Next
//   - Space        play / stop the output        abbOutPrePlay / abbOutPreStop
//   - F1           the manual                    abbHelp
//   - Ctrl+Q       quit                          abbEnd
//
// A key typed into a control that uses it itself stays that control's: text
// and number fields keep every key but Ctrl+O, Ctrl+S, Ctrl+Q and F1 (their
// own Ctrl+Z included); lists and sliders keep the arrows, Home, End and
// Space; a button reached by Tab keeps Space, which presses it.

#include "app/command_id.h"

#include <QKeySequence>
#include <QString>

#include <optional>

class QKeyEvent;
class QWidget;

namespace frameloom {

class ControlTable;
class WindowCommands;

// What has the keyboard focus, as far as the shortcuts care.
enum class FocusedControl : int {
    Other,   // the window, a picture view, nothing
    Text,    // a text or number field
    Choice,  // a list, a drop-down list, a slider
    Button,  // a button (reached by Tab)
};

FocusedControl FocusedControlOf(const QWidget* focus);

// The command a key press stands for with this control focused; none when
// it is no shortcut there.
std::optional<CommandId> CommandForKey(int key, Qt::KeyboardModifiers modifiers, FocusedControl focus);

class WindowShortcuts {
public:
    WindowShortcuts(const WindowCommands& commands, const ControlTable& controls);

    // Handles a key press that reached the window's focused control first;
    // true when it was a shortcut whose command ran (the key is then consumed).
    bool HandleKey(const QKeyEvent& event, const QWidget* focus);

    // Appends each shortcut to its buttons' hints, after the message file
    // has set them.
    void AddKeysToHints();

private:
    const WindowCommands& commands_;
    const ControlTable& controls_;
};

}  // namespace frameloom
