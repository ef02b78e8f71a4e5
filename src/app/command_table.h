#pragma once

// The commands of the window, one per user action: an id, whether it
// is enabled for the workspace's state and what it does. Buttons and keys
// bind to ids here; none of them holds a command's steps or presses another
// button. WindowCommands (window_commands.h) fills the table.

#include "app/command_id.h"

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;

namespace frameloom {

struct Command {
    CommandId id = CommandId::Open;
    std::function<bool()> enabled;  // for the workspace's state now
    std::function<void()> execute;  // its steps, run only while enabled
};

class CommandTable {
public:
    void Add(Command command);
    // False for an id that was never added.
    [[nodiscard]] bool IsEnabled(CommandId id) const;
    // Runs the command when it is enabled; false (and nothing done) when it
    // is not.
    bool Run(CommandId id) const;  // NOLINT(modernize-use-nodiscard): callers that need not know may ignore it
    // A click of button runs the command. The part that owns the button
    // enables it exactly while the command is enabled.
    void Bind(QAbstractButton* button, CommandId id) const;

private:
    std::array<std::optional<Command>, kCommandCount> commands_;
};

}  // namespace frameloom
