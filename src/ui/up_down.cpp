/*
 * Two arrow buttons step a clamped position and mirror it into the buddy field. Arrow clicks,
 * range changes and callers all end in SetPosition, the one place that writes position_, so the
 * range, the field's text and positionChanged stay consistent.
 */
#include "ui/up_down.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace frameloom {

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    upButton_ = new QToolButton(this);
    downButton_ = new QToolButton(this);
    upButton_->setArrowType(Qt::UpArrow);
    downButton_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {upButton_, downButton_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(7, 7));
    }
    connect(upButton_, &QToolButton::clicked, this, [this] { step(true); });
    connect(downButton_, &QToolButton::clicked, this, [this] { step(false); });
}

void UpDown::SetBuddy(QLineEdit* buddy)
{
    buddy_ = buddy;
    // A click looks for the control to focus from the arrow up to the
    // window, and stops at one whose focus proxy has the keyboard already.
    for (QToolButton* b : {upButton_, downButton_})
        b->setFocusProxy(buddy);
}

void UpDown::SetMinimum(int value)
{
    // A minimum above the maximum takes the maximum along: with 0..100, SetMinimum(120) gives
    // 120..120.
    SetRange(value, std::max(value, max_));
}
void UpDown::SetMaximum(int value)
{
    SetRange(std::min(min_, value), value);
}

void UpDown::SetRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    SetPosition(position_);
}

void UpDown::SetPosition(int value)
{
    value = std::clamp(value, min_, max_);
    // An associated field always shows the position, as on the platform.
    if (buddy_ && buddy_->text() != QString::number(value))
        buddy_->setText(QString::number(value));
    // The text was set first, while position_ was still old. If the field's handler calls
    // SetPosition with the same value, that inner call stores and emits it, and this one stops
    // here, so the change is reported once.
    if (value == position_)
        return;
    position_ = value;
    emit positionChanged(position_);
}

void UpDown::step(bool up)
{
    SetPosition(position_ + (up ? step_ : -step_));
    // Emitted even when the position was already at its limit and did not move.
    emit clicked(up);
}

void UpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    upButton_->setGeometry(0, 0, width(), half);
    downButton_->setGeometry(0, half, width(), height() - half);
}

void UpDown::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        upButton_->setEnabled(isEnabled());
        downButton_->setEnabled(isEnabled());
    }
}

}  // namespace frameloom
