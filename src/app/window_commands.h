#pragma once

// WindowCommands: the window's command table. Each user action is one row:
// its id, whether it is enabled (the workspace's flag, which the
// part owning its controls sets as the refresh's rules decide) and which
// part's function does it. The buttons are bound to their rows here by their
// catalogue keys; the keyboard shortcuts and the drop handler run rows by id.

#include "app/command_table.h"
#include "app/help.h"

#include <span>

class QWidget;

namespace frameloom {

// The buttons of the commands, by catalogue key (a command may have two).
struct CommandButton {
    const char* key;
    CommandId command;
};
std::span<const CommandButton> CommandButtons();

class ControlTable;
struct WindowParts;
class Workspace;

class WindowCommands {
public:
    WindowCommands(QWidget* window, Workspace& work, WindowParts& parts, const ControlTable& controls);

    [[nodiscard]] const CommandTable& Table() const { return table_; }
    [[nodiscard]] bool IsEnabled(CommandId id) const { return table_.IsEnabled(id); }
    bool Run(CommandId id) const { return table_.Run(id); }  // NOLINT(modernize-use-nodiscard): as the table's

    // Connects each command's buttons to it; once, after the window's
    // start-up, whose own settings of the controls must run no command.
    void BindButtons();

    // How the manual is shown (tests replace the help window).
    void SetManualViewer(ManualViewer viewer) { manualViewer_ = std::move(viewer); }

private:
    // A command enabled while the workspace's flag for it is set.
    Command flagged(CommandId id, std::function<void()> execute) const;
    void addCommandBar();
    void addSourceTab();
    void addOutput();
    void addEffectAndText();
    void addKeyCommands();
    // The source viewer's frame on the source tab, the output's elsewhere.
    [[nodiscard]] bool sourceTab() const;
    bool step(bool last);

    QWidget* window_;
    Workspace& work_;
    WindowParts& parts_;
    const ControlTable& controls_;
    CommandTable table_;
    ManualViewer manualViewer_;
};

}  // namespace frameloom
