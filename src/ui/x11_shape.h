#pragma once

// The X11 side of the window's shape: the X Shape extension's bounding and
// input shapes of a Qt window, and whether a compositor runs on its screen.
// Qt offers only the bounding shape (QWindow::setMask); an input shape alone
// lets a compositor show the window's own transparent pixels. Every call
// answers false (or nothing) when the application does not run on X11 or
// the server lacks what is asked.

#include <QRegion>

#include <optional>

class QWindow;

namespace frameloom {

// A compositing manager owns the _NET_WM_CM_Sn selection of the window's
// screen n.
bool X11CompositorRunning(QWindow* window);

// Sets both shapes of window's native window, in device pixels relative to
// its top-left; a null region removes that shape (the whole window). False
// when nothing was set (no X11, no Shape extension, or input shapes asked of
// a server older than Shape 1.1).
bool X11SetShapes(QWindow* window, const QRegion* bounding, const QRegion* input);

// The shape the X server holds for window (input or bounding), for checks;
// nothing without X11.
std::optional<QRegion> X11Shape(QWindow* window, bool input);

}  // namespace frameloom
