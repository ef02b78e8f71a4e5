#pragma once

// The shape of the frameless main window on every windowing system. The
// window is a translucent top-level: the corners of what it paints are
// transparent pixels, so a compositor shows the desktop through them at
// whatever scale the picture was drawn. What the window system must be told
// besides is where the window takes the mouse (the input region), and, where
// nothing composites transparent pixels (X11 without a compositor), what to
// cut away (the bounding shape). A key-colour mask (QWidget::setMask) is left
// for the platforms that offer nothing else.

#include "ui/scaled_picture.h"

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QString>

class QWidget;
class QWindow;

namespace frameloom {

enum class ShapeMethod {
    None,           // nothing to tell: no windowing system (offscreen), or no shape
    InputRegion,    // Wayland: the input region follows the shape
    InputShape,     // X11 with a compositor: the X input shape follows the shape
    BoundingShape,  // X11 without a compositor: the X bounding shape cuts the corners away
    Mask,           // any other platform: the window mask
};

// The method for a Qt platform (QGuiApplication::platformName()) with or
// without a compositor (only X11 can be without one).
ShapeMethod ChooseShapeMethod(const QString& platformName, bool compositing);

// Keeps a top-level window shaped. Made before the window is shown (it makes
// the window translucent, which must happen before its native window
// exists); shapes it once the window system shows it, and again when its
// native window is made anew, moves to a screen of another scale, or a
// compositor starts or stops (checked when the window is exposed or
// activated).
class ShapedWindow : public QObject {
    Q_OBJECT
public:
    // picture: what the window paints at (0, 0), see-through where it is
    // transparent at every scale. shape: its 1× shape in logical pixels
    // (empty: the window stays a rectangle).
    ShapedWindow(QWidget* window, ScaledPicture picture, QRegion shape);

    // The method last applied; None until the window was shown.
    ShapeMethod Method() const { return applied_; }
    // The region given to the window system, in its pixels: device pixels for
    // the X shapes, logical ones for the input region and the mask.
    const QRegion& AppliedRegion() const { return appliedRegion_; }

    // Shapes the window for its platform, compositor and scale now (nothing
    // while it has no native window).
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchHandle();
    void clearApplied(QWindow* handle);

    QWidget* window_;
    ScaledPicture picture_;
    QRegion shape_;
    QPointer<QWindow> handle_;
    ShapeMethod applied_ = ShapeMethod::None;
    double appliedRatio_ = 0;
    QRegion appliedRegion_;
};

}  // namespace frameloom
