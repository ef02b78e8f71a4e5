#pragma once

// KeyboardFocus: where the main window's keyboard goes, decided here for
// every control rather than by each widget.
//
//   - Only a Tab or Backtab the user presses puts the keyboard on a button.
//     Qt also moves the focus along the tab chain when the focused control
//     is hidden (a tab switch) or disabled, and picks the chain's first
//     control when the window comes back from a box; those moves, and any
//     other focus a button would get, end on the window itself.
//   - The window itself is the neutral place: with it focused no control
//     keeps a key, so Space, the arrows, Home and End are the window's.
//   - A click on anything that takes no keyboard of its own (a viewer, the
//     output, a tab, the status band, a button) gives the keyboard to the
//     window. A spinner's arrows leave it in their field.
//   - A list or slider the mouse gave the keyboard to gives it back once its
//     choice is made (a slider released, a drop-down list's popup closed) or
//     when the pointer leaves it; one reached by Tab keeps it.

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace frameloom {

class KeyboardFocus final : public QObject {
public:
    // window: the top-level whose controls follow the policy; its focus
    // policy becomes click focus (the neutral place).
    explicit KeyboardFocus(QWidget* window);

    // Sees every event of the application before its receiver (the window's
    // event filter calls it first); true when the event was consumed.
    bool Filter(QObject* watched, QEvent* event);

    // For the window's focusNextPrevChild: a move along the tab chain that
    // is not the user's Tab (a hidden or disabled control passing the
    // keyboard on) puts it on the window instead, and returns true; false
    // for a Tab press, which the chain then takes.
    bool KeepOffChain();

    // Puts the keyboard on the window itself.
    void GiveToWindow();

    // True while the user's Tab or Backtab is being delivered.
    [[nodiscard]] bool TabPressed() const { return tabPressed_; }

private:
    bool inWindow(const QWidget* widget) const;
    bool mouseChose(const QWidget* widget) const;

    QWidget* window_;
    bool tabPressed_ = false;
    // The list or slider that the mouse gave the keyboard to, while it has it.
    QPointer<QWidget> mouseChoice_;
};

}  // namespace frameloom
