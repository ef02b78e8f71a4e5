/*
 * Turns key presses into commands of the window's command table. A press is matched against one
 * list of bindings, then dropped if the focused control uses that key itself, and otherwise run by
 * id. The same list supplies the key names added to the buttons' hints, so a new shortcut needs
 * only one entry.
 */
#include "app/window_shortcuts.h"

#include "app/control_table.h"
#include "app/window_commands.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace frameloom {

namespace {

struct Binding {
    CommandId command;
    QKeyCombination key;               // with its modifiers
    std::vector<const char*> buttons;  // the buttons whose hints name the key
};

// Built at the first call and shared afterwards by the key lookup and the hints. Home and End name
// no buttons, so they appear in no hint.
const std::vector<Binding>& bindings()
{
    static const std::vector<Binding> table = {
        {CommandId::Open, Qt::CTRL | Qt::Key_O, {"abbFLoad"}},
        {CommandId::Save, Qt::CTRL | Qt::Key_S, {"abbFSave"}},
        {CommandId::Undo, Qt::CTRL | Qt::Key_Z, {"abbUndo", "abbUndo2"}},
        {CommandId::DeleteFrame, Qt::Key_Delete, {"abbOutPreDel", "SmlDelBtn"}},
        {CommandId::StepBack, Qt::Key_Left, {"abbInFrameBack", "abbOutPreBack"}},
        {CommandId::StepForward, Qt::Key_Right, {"abbInFrameNext", "abbOutPreNext"}},
        {CommandId::FirstFrame, Qt::Key_Home, {}},
        {CommandId::LastFrame, Qt::Key_End, {}},
        {CommandId::PlayStop, Qt::Key_Space, {"abbOutPrePlay", "abbOutPreStop"}},
        {CommandId::Manual, Qt::Key_F1, {"abbHelp"}},
        {CommandId::Quit, Qt::CTRL | Qt::Key_Q, {"abbEnd"}},
    };
    return table;
}

// The keys a focused control of each kind uses itself.
bool controlKeepsKey(FocusedControl focus, CommandId command)
{
    // Text fields are described by the few commands they let through, the other kinds by those
    // they keep. Ctrl+Z in a line edit is thus left to the field, while Delete on a list still
    // reaches DeleteFrame.
    switch (focus) {
    case FocusedControl::Text:
        return command != CommandId::Open && command != CommandId::Save && command != CommandId::Quit
               && command != CommandId::Manual;
    case FocusedControl::Choice:
        return command == CommandId::StepBack || command == CommandId::StepForward || command == CommandId::FirstFrame
               || command == CommandId::LastFrame || command == CommandId::PlayStop;
    case FocusedControl::Button:
        return command == CommandId::PlayStop;
    case FocusedControl::Other:
        return false;
    }
    return false;
}

}  // namespace

// Sorts by base class, so derived widgets fall in the same group. No focus at all counts as Other,
// which keeps no key back.
FocusedControl FocusedControlOf(const QWidget* focus)
{
    if (!focus)
        return FocusedControl::Other;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus)
        || qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return FocusedControl::Text;
    // An editable drop-down list's field is a line edit inside it (above).
    if (qobject_cast<const QComboBox*>(focus) || qobject_cast<const QAbstractItemView*>(focus)
        || qobject_cast<const QAbstractSlider*>(focus))
        return FocusedControl::Choice;
    if (qobject_cast<const QAbstractButton*>(focus))
        return FocusedControl::Button;
    return FocusedControl::Other;
}

// The whole combination must match, so Ctrl+Shift+S is not Save. Ctrl (0x04000000) and S (0x53)
// combine to 0x04000053, the value toCombined() gives for that binding.
std::optional<CommandId> CommandForKey(int key, Qt::KeyboardModifiers modifiers, FocusedControl focus)
{
    // The keypad's Delete, arrows, Home and End are the same keys.
    const int combined = key | int(modifiers & ~Qt::KeypadModifier);
    for (const Binding& b : bindings()) {
        if (b.key.toCombined() == combined)
            return controlKeepsKey(focus, b.command) ? std::nullopt : std::optional<CommandId>(b.command);
    }
    return std::nullopt;
}

WindowShortcuts::WindowShortcuts(const WindowCommands& commands, const ControlTable& controls)
    : commands_(commands), controls_(controls)
{}

bool WindowShortcuts::HandleKey(const QKeyEvent& event, const QWidget* focus)
{
    // Otherwise a held Space would flip between play and stop at each repeat, and a held Delete
    // could remove frame after frame.
    if (event.isAutoRepeat() && event.key() != Qt::Key_Left && event.key() != Qt::Key_Right)
        return false;  // held keys step frames; nothing else repeats
    const std::optional<CommandId> command = CommandForKey(event.key(), event.modifiers(), FocusedControlOf(focus));
    // False both for a key that is no shortcut here and for a command that did not run, so the
    // caller can let the key go on.
    return command && commands_.Run(*command);
}

void WindowShortcuts::AddKeysToHints()
{
    for (const Binding& b : bindings()) {
        const QString key = QKeySequence(b.key).toString(QKeySequence::NativeText);
        for (const char* name : b.buttons) {
            QWidget* button = controls_.Find<QWidget>(QString::fromLatin1(name));
            if (!button)
                continue;
            // Where the key's text is "Ctrl+S", a hint "Save" becomes "Save (Ctrl+S)", and a
            // button without a hint gets the bare "Ctrl+S".
            const QString hint = button->toolTip();
            const QString suffix = QStringLiteral(" (%1)").arg(key);
            if (!hint.endsWith(suffix))
                button->setToolTip(hint.isEmpty() ? key : hint + suffix);
        }
    }
}

}  // namespace frameloom
