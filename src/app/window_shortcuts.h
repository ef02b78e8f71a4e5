#pragma once

// The main window's keyboard shortcuts. Each stands for a button and acts
// only while that button is enabled, so the control-state refresh decides
// for the keyboard as it does for the mouse:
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

#include "app/help.h"

#include <QKeySequence>
#include <QString>

#include <vector>

class QKeyEvent;
class QWidget;

namespace frameloom {

class ControlTable;
class WindowParts;
class Workspace;

enum class WindowCommand : int {
    None,
    Open,
    Save,
    Undo,
    DeleteFrame,
    StepBack,
    StepForward,
    FirstFrame,
    LastFrame,
    PlayStop,
    Help,
    Quit,
};

// What has the keyboard focus, as far as the shortcuts care.
enum class FocusedControl : int {
    Other,    // the window, a picture view, nothing
    Text,     // a text or number field
    Choice,   // a list, a drop-down list, a slider
    Button,   // a button (reached by Tab)
};

FocusedControl FocusedControlOf(const QWidget* focus);

// The command a key press stands for with this control focused.
WindowCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers, FocusedControl focus);

// The key sequence of a command, as its button's hint shows it.
QKeySequence KeyOfCommand(WindowCommand command);

class WindowShortcuts {
public:
    WindowShortcuts(Workspace& work, WindowParts& parts, const ControlTable& controls);

    // Handles a key press that reached the window's focused control first;
    // true when it was a shortcut that acted (the key is then consumed).
    bool HandleKey(const QKeyEvent& event, const QWidget* focus);
    // Runs a command when its button is enabled; false when it did nothing.
    bool Run(WindowCommand command);

    // Appends each shortcut to its buttons' hints, after the message file
    // has set them.
    void AddKeysToHints();

    // How the manual is shown (tests replace the help window).
    void SetManualViewer(ManualViewer viewer) { manualViewer_ = std::move(viewer); }

private:
    bool clickIfEnabled(const char* key) const;
    bool enabled(const char* key) const;
    bool step(WindowCommand command);

    Workspace& work_;
    WindowParts& parts_;
    const ControlTable& controls_;
    ManualViewer manualViewer_;
};

}  // namespace frameloom
