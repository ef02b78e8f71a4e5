#include "app/keyboard_focus.h"

#include "app/window_shortcuts.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWidget>

namespace frameloom {

namespace {

bool isTabKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers chord = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && chord == Qt::NoModifier;
}

}  // namespace

KeyboardFocus::KeyboardFocus(QWidget* window) : QObject(window), window_(window)
{
    window_->setFocusPolicy(Qt::ClickFocus);
}

bool KeyboardFocus::inWindow(const QWidget* widget) const
{
    return widget && (widget == window_ || window_->isAncestorOf(widget));
}

bool KeyboardFocus::mouseChose(const QWidget* widget) const
{
    return widget && widget == mouseChoice_ && widget->hasFocus();
}

void KeyboardFocus::GiveToWindow()
{
    mouseChoice_ = nullptr;
    window_->setFocus(Qt::OtherFocusReason);
}

bool KeyboardFocus::KeepOffChain()
{
    if (tabPressed_)
        return false;
    GiveToWindow();
    return true;
}

bool KeyboardFocus::Filter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Delivered again with the mark set, so the focus moves it makes are
        // known to be the user's; the mark is off again once it is handled.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool firstReceiver =
            widget == QApplication::focusWidget() || (!QApplication::focusWidget() && widget == window_);
        if (tabPressed_ || !firstReceiver || !inWindow(widget) || !isTabKey(*key))
            return false;
        QScopedValueRollback<bool> tab(tabPressed_, true);
        QCoreApplication::sendEvent(widget, key);
        key->accept();
        return true;
    }
    case QEvent::FocusIn: {
        if (!inWindow(widget))
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (qobject_cast<QAbstractButton*>(widget) && !tabPressed_) {
            GiveToWindow();
            return true;
        }
        // A list or slider: it uses the arrow keys for a choice of its own.
        if (reason == Qt::MouseFocusReason && FocusedControlOf(widget) == FocusedControl::Choice)
            mouseChoice_ = widget;
        else if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            mouseChoice_ = nullptr;
        return false;
    }
    case QEvent::MouseButtonRelease:
        // A slider's choice is made when the button comes up.
        if (qobject_cast<QAbstractSlider*>(widget) && mouseChose(widget))
            GiveToWindow();
        return false;
    case QEvent::Leave:
        // A drop-down list's own popup takes the pointer while it is open.
        if (mouseChose(widget) && !QApplication::activePopupWidget())
            GiveToWindow();
        return false;
    case QEvent::Hide: {
        // The popup of a drop-down list closes: its choice is made or given up.
        auto* list = qobject_cast<QComboBox*>(widget->parentWidget());
        if (widget->isWindow() && list && inWindow(list) && mouseChose(list))
            GiveToWindow();
        return false;
    }
    default:
        return false;
    }
}

}  // namespace frameloom
