#pragma once

// Dragging of the frameless main window by its top band. The window system
// moves the window when it can (QWindow::startSystemMove); without a window
// manager (a bare X server) that request fails and the window follows the
// mouse itself.

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace frameloom {

// Client rows 0..kDragBand act as the title bar.
enum DragBandMetrics : int { kDragBand = 36 };

constexpr bool InDragBand(int clientY)
{
    return clientY <= kDragBand;
}

class WindowDragger {
public:
    explicit WindowDragger(QWidget* window) : window_(window) {}

    // Feed the window's own mouse events (not those of child controls).
    // Each returns true when it handled the event.
    bool Press(QMouseEvent* event);
    bool Move(QMouseEvent* event);
    bool Release(QMouseEvent* event);

    [[nodiscard]] bool Dragging() const { return manual_; }

private:
    QWidget* window_;
    bool manual_ = false;
    QPoint grabOffset_;  // global mouse position minus window position
};

}  // namespace frameloom
