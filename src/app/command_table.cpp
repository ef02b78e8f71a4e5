#include "app/command_table.h"

#include <QAbstractButton>

namespace frameloom {

void CommandTable::Add(Command command)
{
    const int index = int(command.id);
    commands_[size_t(index)] = std::move(command);
}

bool CommandTable::IsEnabled(CommandId id) const
{
    const std::optional<Command>& c = commands_[size_t(id)];
    return c && (!c->enabled || c->enabled());
}

bool CommandTable::Run(CommandId id) const
{
    if (!IsEnabled(id))
        return false;
    commands_[size_t(id)]->execute();
    return true;
}

void CommandTable::Bind(QAbstractButton* button, CommandId id) const
{
    // A button is enabled exactly while its command is, and a disabled one
    // sends no click.
    QObject::connect(button, &QAbstractButton::clicked, button, [this, id] { commands_[size_t(id)]->execute(); });
}

}  // namespace frameloom
