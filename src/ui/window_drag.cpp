#include "ui/window_drag.h"

#include "ui/window_placement.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace frameloom {

bool WindowDragger::Press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !InDragBand(int(event->position().y())))
        return false;
    QWindow* handle = window_->windowHandle();
    if (handle && handle->startSystemMove())
        return true;
    // Where the window system places windows itself, moving by hand cannot
    // work (the window's place is not known there).
    if (!CanPlaceWindows())
        return true;
    manual_ = true;
    grabOffset_ = event->globalPosition().toPoint() - window_->pos();
    return true;
}

bool WindowDragger::Move(QMouseEvent* event)
{
    if (!manual_)
        return false;
    // Ends a drag whose release never arrived here, so the window stops following the mouse.
    if (!(event->buttons() & Qt::LeftButton)) {
        manual_ = false;
        return false;
    }
    window_->move(event->globalPosition().toPoint() - grabOffset_);
    return true;
}

bool WindowDragger::Release(QMouseEvent* event)
{
    if (!manual_ || event->button() != Qt::LeftButton)
        return false;
    manual_ = false;
    return true;
}

}  // namespace frameloom
