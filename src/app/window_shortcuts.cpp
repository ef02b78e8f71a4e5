/*
 * Turns key presses into window commands and carries most of them out by clicking the button that
 * does the same work. HandleKey classifies the focused widget, CommandForKey looks the key up in
 * the bindings table and drops it when that widget needs it itself, and Run acts on what is left.
 * Because Run checks that the button is enabled, a key can do no more than the mouse could at that
 * moment. The same table supplies the key names that AddKeysToHints puts into the tooltips.
 */
#include "app/window_shortcuts.h"

#include "app/control_table.h"
#include "app/window_parts.h"
#include "app/workspace.h"
#include "ui/picture_button.h"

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

// The button names here serve the hints alone. Run names its own buttons, so a new command needs a
// row in the table and a case in Run.
struct Binding {
    WindowCommand command;
    QKeyCombination key;              // with its modifiers
    std::vector<const char*> buttons;  // the buttons whose hints name the key
};

const std::vector<Binding>& bindings()
{
    // Built on the first call and shared afterwards, so the references handed out stay valid.
    // Lookups take the first matching row, hence each key and each command should appear once.
    static const std::vector<Binding> table = {
        {WindowCommand::Open, Qt::CTRL | Qt::Key_O, {"abbFLoad"}},
        {WindowCommand::Save, Qt::CTRL | Qt::Key_S, {"abbFSave"}},
        {WindowCommand::Undo, Qt::CTRL | Qt::Key_Z, {"abbUndo", "abbUndo2"}},
        {WindowCommand::DeleteFrame, Qt::Key_Delete, {"abbOutPreDel", "SmlDelBtn"}},
        {WindowCommand::StepBack, Qt::Key_Left, {"abbInFrameBack", "abbOutPreBack"}},
        {WindowCommand::StepForward, Qt::Key_Right, {"abbInFrameNext", "abbOutPreNext"}},
        {WindowCommand::FirstFrame, Qt::Key_Home, {}},
        {WindowCommand::LastFrame, Qt::Key_End, {}},
        {WindowCommand::PlayStop, Qt::Key_Space, {"abbOutPrePlay", "abbOutPreStop"}},
        {WindowCommand::Help, Qt::Key_F1, {"abbHelp"}},
        {WindowCommand::Quit, Qt::CTRL | Qt::Key_Q, {"abbEnd"}},
    };
    return table;
}

// The keys a focused control of each kind uses itself.
bool controlKeepsKey(FocusedControl focus, WindowCommand command)
{
    switch (focus) {
    case FocusedControl::Text:
        // An editor keeps all but these four: Delete removes a character there instead of a frame,
        // and Ctrl+Z is left to the editor's own undo.
        return command != WindowCommand::Open && command != WindowCommand::Save && command != WindowCommand::Quit
               && command != WindowCommand::Help;
    case FocusedControl::Choice:
        // Lists and sliders move with the arrows, Home and End, and Space can act on them. Delete
        // and Ctrl+Z still reach the window.
        return command == WindowCommand::StepBack || command == WindowCommand::StepForward
               || command == WindowCommand::FirstFrame || command == WindowCommand::LastFrame
               || command == WindowCommand::PlayStop;
    case FocusedControl::Button:
        // Space presses the focused button, so it must not start or stop playback as well.
        return command == WindowCommand::PlayStop;
    case FocusedControl::Other:
        return false;
    }
    return false;
}

}  // namespace

FocusedControl FocusedControlOf(const QWidget* focus)
{
    // Without a focused widget no key is held back.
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

WindowCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers, FocusedControl focus)
{
    // The keypad's Delete, arrows, Home and End are the same keys.
    const int combined = key | int(modifiers & ~Qt::KeypadModifier);
    for (const Binding& b : bindings()) {
        // The whole combination must be equal, so Ctrl+Shift+S does not save. A key the focused
        // control keeps ends the search with None.
        if (b.key.toCombined() == combined)
            return controlKeepsKey(focus, b.command) ? WindowCommand::None : b.command;
    }
    return WindowCommand::None;
}

QKeySequence KeyOfCommand(WindowCommand command)
{
    for (const Binding& b : bindings()) {
        if (b.command == command)
            return QKeySequence(b.key);
    }
    return {};
}

WindowShortcuts::WindowShortcuts(Workspace& work, WindowParts& parts, const ControlTable& controls)
    : work_(work), parts_(parts), controls_(controls), manualViewer_(HelpWindowViewer())
{
}

bool WindowShortcuts::HandleKey(const QKeyEvent& event, const QWidget* focus)
{
    // Checked before the lookup, so holding Delete removes one frame rather than a run of them.
    if (event.isAutoRepeat() && event.key() != Qt::Key_Left && event.key() != Qt::Key_Right)
        return false;  // held keys step frames; nothing else repeats
    const WindowCommand command = CommandForKey(event.key(), event.modifiers(), FocusedControlOf(focus));
    // True only when the command was carried out; a key whose button is disabled counts as unused.
    return command != WindowCommand::None && Run(command);
}

bool WindowShortcuts::enabled(const char* key) const
{
    const PictureButton* button = controls_.Find<PictureButton>(QString::fromLatin1(key));
    // A button missing from the table counts as disabled.
    return button && button->isEnabled();
}

bool WindowShortcuts::clickIfEnabled(const char* key) const
{
    PictureButton* button = controls_.Find<PictureButton>(QString::fromLatin1(key));
    if (!button || !button->isEnabled())
        return false;
    // A real click runs the handlers connected to the button, so key and mouse share one path.
    button->click();
    return true;
}

bool WindowShortcuts::Run(WindowCommand command)
{
    switch (command) {
    case WindowCommand::None:
        return false;
    case WindowCommand::Open:
        return clickIfEnabled("abbFLoad");
    case WindowCommand::Save:
        return clickIfEnabled("abbFSave");
    case WindowCommand::Undo:
        // The second button is tried only if the first could not be clicked, so one press undoes
        // at most once.
        return clickIfEnabled("abbUndo") || clickIfEnabled("abbUndo2");
    case WindowCommand::DeleteFrame:
        // Each output size has its own delete button.
        return clickIfEnabled(work_.outputSequences.CurrentSize() == FrameSize::Large ? "abbOutPreDel" : "SmlDelBtn");
    case WindowCommand::StepBack:
    case WindowCommand::StepForward:
    case WindowCommand::FirstFrame:
    case WindowCommand::LastFrame:
        return step(command);
    case WindowCommand::PlayStop:
        // One key serves both buttons; the player's state at the time of the press picks which.
        return parts_.player.IsPlaying() ? clickIfEnabled("abbOutPreStop") : clickIfEnabled("abbOutPrePlay");
    case WindowCommand::Help:
        // The manual is opened directly instead of through a click, but the help button's state
        // still decides whether it may be.
        if (!enabled("abbHelp"))
            return false;
        ShowManual(work_.Modal(), manualViewer_);
        return true;
    case WindowCommand::Quit:
        return clickIfEnabled("abbEnd");
    }
    return false;
}

bool WindowShortcuts::step(WindowCommand command)
{
    // The source viewer on the source tab, the output on the others.
    const bool source = work_.selectedTab == SelectedTabIndex::Source;
    const char* back = source ? "abbInFrameBack" : "abbOutPreBack";
    const char* forward = source ? "abbInFrameNext" : "abbOutPreNext";
    if (command == WindowCommand::StepBack)
        return clickIfEnabled(back);
    if (command == WindowCommand::StepForward)
        return clickIfEnabled(forward);

    // One usable direction is enough: End must still work where only stepping forward is possible,
    // and Home where only stepping back is.
    if (!enabled(back) && !enabled(forward))
        return false;
    QAbstractSlider* slider = controls_.Find<QAbstractSlider>(QString::fromLatin1(source ? "tbInFrame" : "tbOutPre"));
    if (!slider)
        return false;
    // The slider's change handler shows the frame.
    slider->setValue(command == WindowCommand::FirstFrame ? slider->minimum() : slider->maximum());
    // Also true when the slider already stood at that end: setValue then signals no change, yet
    // the key counts as used.
    return true;
}

void WindowShortcuts::AddKeysToHints()
{
    for (const Binding& b : bindings()) {
        // Native text follows the platform's own way of writing keys.
        const QString key = QKeySequence(b.key).toString(QKeySequence::NativeText);
        for (const char* name : b.buttons) {
            QWidget* button = controls_.Find<QWidget>(QString::fromLatin1(name));
            if (!button)
                continue;
            const QString hint = button->toolTip();
            const QString suffix = QStringLiteral(" (%1)").arg(key);
            // The key goes after the hint's words, "Save" becoming "Save (Ctrl+S)", and a hint
            // already ending that way is left as it is.
            if (!hint.endsWith(suffix))
                button->setToolTip(hint.isEmpty() ? key : hint + suffix);
        }
    }
}

}  // namespace frameloom
