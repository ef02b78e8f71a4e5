// The window's keyboard: each shortcut acts only while its button is
// enabled, keys typed into a control that uses them stay that control's, and
// buttons take the keyboard focus from Tab only.

#include "test_output_fixture.h"

#include "app/window_commands.h"
#include "app/window_shortcuts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace frameloom::test {
namespace {

using C = CommandId;
// Typed as nullopt so that table cells can mix it freely with command ids; each cell converts to
// std::optional on its own.
constexpr std::nullopt_t None = std::nullopt;  // no shortcut
using F = FocusedControl;

// Checks the key table alone, with no window: CommandForKey gets the key, its modifiers and the
// kind of focused control, and knows nothing of enabled buttons. That second condition is tested
// through HandleKey further down.
TEST(WindowKeys, WhichKeyIsWhichCommandForEachFocusedControl)
{
    // One row gives a key and the command expected for each kind of focus, in the order other,
    // text, choice, button. Ctrl+Z, for example, is Undo everywhere except in a text control,
    // where the cell is None.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<CommandId> other, text, choice, button;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {Qt::Key_O, Qt::ControlModifier, C::Open, C::Open, C::Open, C::Open},
        {Qt::Key_S, Qt::ControlModifier, C::Save, C::Save, C::Save, C::Save},
        {Qt::Key_Q, Qt::ControlModifier, C::Quit, C::Quit, C::Quit, C::Quit},
        {Qt::Key_F1, none, C::Manual, C::Manual, C::Manual, C::Manual},
        {Qt::Key_Z, Qt::ControlModifier, C::Undo, None, C::Undo, C::Undo},
        {Qt::Key_Delete, none, C::DeleteFrame, None, C::DeleteFrame, C::DeleteFrame},
        {Qt::Key_Delete, Qt::KeypadModifier, C::DeleteFrame, None, C::DeleteFrame, C::DeleteFrame},
        {Qt::Key_Left, none, C::StepBack, None, None, C::StepBack},
        {Qt::Key_Right, none, C::StepForward, None, None, C::StepForward},
        {Qt::Key_Home, none, C::FirstFrame, None, None, C::FirstFrame},
        {Qt::Key_End, none, C::LastFrame, None, None, C::LastFrame},
        {Qt::Key_Space, none, C::PlayStop, None, None, None},
        // Not shortcuts: other modifiers, plain letters.
        {Qt::Key_S, none, None, None, None, None},
        {Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, None, None, None, None},
        {Qt::Key_Left, Qt::ShiftModifier, None, None, None, None},
    };
    for (const Case& c : cases) {
        // QKeySequence takes key and modifiers ORed into one int, so a failing row is reported by
        // its readable name, such as Ctrl+S.
        SCOPED_TRACE(QKeySequence(c.key | int(c.modifiers)).toString().toStdString());
        EXPECT_EQ(CommandForKey(c.key, c.modifiers, F::Other), c.other);
        EXPECT_EQ(CommandForKey(c.key, c.modifiers, F::Text), c.text);
        EXPECT_EQ(CommandForKey(c.key, c.modifiers, F::Choice), c.choice);
        EXPECT_EQ(CommandForKey(c.key, c.modifiers, F::Button), c.button);
    }
}

TEST(WindowKeys, FocusedControlKinds)
{
    // Owns the controls created below and deletes them when it goes out of scope, so none needs
    // its own delete.
    QWidget parent;
    EXPECT_EQ(FocusedControlOf(nullptr), F::Other);
    // A plain widget counts the same as no focus at all, which leaves the window every shortcut in
    // the table.
    EXPECT_EQ(FocusedControlOf(&parent), F::Other);
    EXPECT_EQ(FocusedControlOf(new QLineEdit(&parent)), F::Text);
    EXPECT_EQ(FocusedControlOf(new QPlainTextEdit(&parent)), F::Text);
    EXPECT_EQ(FocusedControlOf(new QComboBox(&parent)), F::Choice);
    EXPECT_EQ(FocusedControlOf(new QSlider(&parent)), F::Choice);
    EXPECT_EQ(FocusedControlOf(new QPushButton(&parent)), F::Button);
    EXPECT_EQ(FocusedControlOf(new PictureButton(&parent)), F::Button);
}

// Feeds key events straight to the shortcut handler and names the focused control as an argument,
// so most tests here need neither a shown window nor a platform that grants focus.
class Keys : public OutputWindow {
protected:
    void SetUp() override
    {
        OutputWindow::SetUp();
        form->Work().sourceFrameCount = 10;
        SetMode(WorkMode::Movie);
    }
    // A key press as the window's focused control (or the window) receives it.
    bool Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QWidget* focus = nullptr)
    {
        // The event is never posted through Qt. HandleKey's result is therefore the only sign of
        // whether the key was taken, and the tests pair it with a check of the state.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return form->Shortcuts().HandleKey(event, focus);
    }
    int Frames() const { return form->Work().outputSequences.Current().Count(); }
};

// Walks one window through empty, filled, edited and playing states. The order matters, since each
// step starts from the frame and count the last one left.
TEST_F(Keys, EachShortcutActsOnlyWhileItsButtonIsEnabled)
{
    // No frames: save, delete, undo, stepping and play are off.
    for (int key : {Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Space})
        EXPECT_FALSE(Press(key)) << key;
    EXPECT_FALSE(Press(Qt::Key_S, Qt::ControlModifier));
    EXPECT_FALSE(Press(Qt::Key_Z, Qt::ControlModifier));
    // A refused key must also have had no effect, so the dialog count is checked besides the false
    // result.
    EXPECT_EQ(seam->CountOf(ModalKind::SaveFile), 0);

    AddFrames(4);
    ASSERT_TRUE(Button(*form, "abbFSave")->isEnabled());
    EXPECT_TRUE(Press(Qt::Key_S, Qt::ControlModifier));  // the save dialog, cancelled
    EXPECT_EQ(seam->CountOf(ModalKind::SaveFile), 1);
    EXPECT_TRUE(Press(Qt::Key_O, Qt::ControlModifier));  // the load dialog, cancelled
    EXPECT_EQ(seam->CountOf(ModalKind::OpenFiles), 1);

    // The step keys follow the selected tab; on the effect tab they move the output frame and not
    // the source slider.
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    // With four frames the keys give 4, 3, 1 and 2 in turn, which leaves frame 2 current for the
    // delete below.
    EXPECT_TRUE(Press(Qt::Key_End));
    EXPECT_EQ(form->Work().CurrentFrame(), 4);
    EXPECT_TRUE(Press(Qt::Key_Left));
    EXPECT_EQ(form->Work().CurrentFrame(), 3);
    EXPECT_TRUE(Press(Qt::Key_Home));
    EXPECT_EQ(form->Work().CurrentFrame(), 1);
    EXPECT_TRUE(Press(Qt::Key_Right));
    EXPECT_EQ(form->Work().CurrentFrame(), 2);

    EXPECT_TRUE(Press(Qt::Key_Delete));
    EXPECT_EQ(Frames(), 3);
    EXPECT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Frames(), 4);
    // Undo has to restore the position as well as the count: frame 2 was current before the delete
    // and is again.
    EXPECT_EQ(form->Work().CurrentFrame(), 2);

    EXPECT_TRUE(Press(Qt::Key_Space));
    EXPECT_TRUE(form->Parts().player.IsPlaying());
    // The playing flag and the timer are checked separately, so a stop that clears one but leaves
    // the other running fails.
    EXPECT_TRUE(Timer(*form, "TimerOutPre")->isActive());
    // While playing, the commands the refresh turns off stay off by key too.
    EXPECT_FALSE(Press(Qt::Key_Delete));
    EXPECT_EQ(Frames(), 4);
    EXPECT_TRUE(Press(Qt::Key_Space));
    EXPECT_FALSE(form->Parts().player.IsPlaying());
    EXPECT_FALSE(Timer(*form, "TimerOutPre")->isActive());
}

TEST_F(Keys, StepKeysMoveTheSourceViewerOnTheSourceTab)
{
    AddFrames(3);
    form->Parts().pages.Select(SelectedTabIndex::Source);
    QSlider* source = Slider(*form, "tbInFrame");
    // Five positions against three output frames: End landing on 5 can only come from the source
    // slider.
    source->setRange(1, 5);
    source->setValue(1);
    form->Parts().source.SetPlaybackEnabled(true);
    EXPECT_TRUE(Press(Qt::Key_End));
    EXPECT_EQ(source->value(), 5);
    EXPECT_TRUE(Press(Qt::Key_Home));
    EXPECT_EQ(source->value(), 1);
    EXPECT_EQ(form->Work().CurrentFrame(), 1);  // the output stays

    // The same key that moved the slider a moment ago is now refused, and the slider stays at 1.
    form->Parts().source.SetPlaybackEnabled(false);
    EXPECT_FALSE(Press(Qt::Key_End));
    EXPECT_EQ(source->value(), 1);
}

TEST_F(Keys, KeysTypedIntoAFieldStayTheFields)
{
    AddFrames(3);
    // Gives Ctrl+Z something to undo. With an empty history the key would be refused anyway, and
    // the test would say nothing about the focused field.
    form->Work().undo.RecordApplyAll(form->Work().outputSequences.Current());
    form->Work().SyncOutputState();
    // The undo button follows the new entry only after a refresh; the assertion below confirms it
    // before any key is tried.
    form->Work().RefreshControls(kRefreshOutputChanged);
    ASSERT_TRUE(Button(*form, "abbUndo")->isEnabled());
    form->Parts().pages.Select(SelectedTabIndex::Effect);
    const QWidget* fields[] = {Field(*form, "OutPreFrm"), Memo(*form, "Memo1")};
    for (const QWidget* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        for (int key : {Qt::Key_Delete, Qt::Key_Left, Qt::Key_End, Qt::Key_Space})
            EXPECT_FALSE(Press(key, Qt::NoModifier, field)) << key;
        EXPECT_FALSE(Press(Qt::Key_Z, Qt::ControlModifier, field));
        // Still one entry, so Ctrl+Z in the field did not use up the window's undo step.
        EXPECT_EQ(form->Work().undo.count(), 1);
        EXPECT_EQ(Frames(), 3);
        EXPECT_EQ(form->Work().CurrentFrame(), 1);
        EXPECT_FALSE(form->Parts().player.IsPlaying());
    }
    // The window's own commands still reach it from a field.
    EXPECT_TRUE(Press(Qt::Key_S, Qt::ControlModifier, fields[1]));
    EXPECT_EQ(seam->CountOf(ModalKind::SaveFile), 1);
}

// The number typed into the output frame field shows that frame, and the
// field's own Ctrl+Z takes the typing back (showing the frame typed does not
// wipe the field's history).
TEST_F(Keys, TheFrameFieldsOwnUndoTakesTheTypedNumberBack)
{
    AddFrames(3);
    form->show();
    QLineEdit* field = Field(*form, "OutPreFrm");
    field->setFocus();
    // Selected text is replaced by the typing; without this, a field holding 1 would end up as 12
    // or 21 instead of 2.
    field->selectAll();
    QTest::keyClicks(field, "2");
    ASSERT_EQ(form->Work().CurrentFrame(), 2);
    ASSERT_EQ(field->text(), "2");
    // Sent to the field as a real key event, not through Press, because the undo tested here is
    // the line edit's own.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(field->text(), "2");
    EXPECT_EQ(field->text(), QString::number(form->Work().CurrentFrame())) << "the frame follows the field";
}

TEST_F(Keys, QuitAndHelp)
{
    int manuals = 0;
    // Counts the calls instead of opening a viewer, so the test stays free of outside programs.
    form->Commands().SetManualViewer([&manuals](const QString&) { ++manuals; });
    form->show();
    EXPECT_TRUE(Press(Qt::Key_Q, Qt::ControlModifier));  // the quit question, cancelled
    EXPECT_EQ(seam->CountOf(ModalKind::Message), 1);
    // The caption tells the quit question from any other message box.
    EXPECT_EQ(seam->LastMessage()->caption, form->Work().catalog.quitCaption);
    EXPECT_TRUE(form->isVisible());

    // Drops the quit question from the count; otherwise the sum below would be 2 after a single
    // answer to F1.
    seam->ClearHistory();
    Press(Qt::Key_F1);
    // The manual opens, or its absence is said: either way F1 reached help.
    EXPECT_EQ(manuals + seam->CountOf(ModalKind::Message), 1);
}

TEST_F(Keys, HintsNameTheKeysAndClicksLeaveTheFocusWhereItWas)
{
    struct Hint {
        const char* button;
        const char* key;
    };
    for (const Hint& h : {Hint{"abbFLoad", "Ctrl+O"}, Hint{"abbFSave", "Ctrl+S"}, Hint{"abbUndo", "Ctrl+Z"},
                          Hint{"abbUndo2", "Ctrl+Z"}, Hint{"abbOutPreDel", "Del"}, Hint{"abbOutPrePlay", "Space"},
                          Hint{"abbInFrameBack", "Left"}, Hint{"abbEnd", "Ctrl+Q"}, Hint{"abbHelp", "F1"}}) {
        // Tooltips show keys in the platform's own notation, so the expected text is converted the
        // same way instead of being compared as written.
        const QString expected = QKeySequence::fromString(h.key).toString(QKeySequence::NativeText);
        // Two forms are accepted: a hint followed by its key, ending in " (Ctrl+O)", or the key
        // alone where the button has no other hint.
        EXPECT_TRUE(Button(*form, h.button)->toolTip().endsWith(QString(" (%1)").arg(expected))
                    || Button(*form, h.button)->toolTip() == expected)
            << h.button << ": " << Button(*form, h.button)->toolTip().toStdString();
    }
    // Searches the whole form, so a picture button added later is held to the same focus policy.
    for (PictureButton* button : form->findChildren<PictureButton*>())
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->objectName().toStdString();
}

TEST_F(Keys, OnlyTabGivesAButtonTheKeyboardSoSpaceNeverPressesAnUnchosenButton)
{
    AddFrames(3);
    form->show();
    form->activateWindow();
    QWidget* field = Field(*form, "OutPreFrm");
    field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Without real focus the hasFocus checks below would pass for the wrong reason, so the test is
    // skipped instead.
    if (QApplication::focusWidget() != field)
        GTEST_SKIP() << "this platform gives no keyboard focus";

    // The focus Qt hands the first control when the window comes back from a
    // dialog, or a click, is refused; so is any that no Tab press gave.
    PictureButton* mode = Button(*form, "PictBtn");
    // The Tab reason is in the list because the reason alone is not enough: no Tab key was pressed
    // before this call.
    for (Qt::FocusReason reason :
         {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason, Qt::MouseFocusReason, Qt::TabFocusReason}) {
        mode->setFocus(reason);
        EXPECT_FALSE(mode->hasFocus()) << reason;
    }
    // With no control focused, Space reaches the window: it plays.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), &space);
    // Movie is the mode SetUp chose; neither a mode change nor a confirmation followed the Space.
    EXPECT_EQ(form->Work().workMode, WorkMode::Movie);
    EXPECT_EQ(seam->CountOf(ModalKind::Confirm), 0);
}

}  // namespace
}  // namespace frameloom::test
