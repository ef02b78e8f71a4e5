#include "ui/window_shape.h"

#include "ui/opaque_region.h"
#include "ui/x11_shape.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace frameloom {

namespace {

// A device pixel belongs to the shape when it is at least half covered.
constexpr int kHalfCovered = 128;

bool isWayland(const QString& platform)
{
    return platform.startsWith(QLatin1String("wayland"));
}

}  // namespace

ShapeMethod ChooseShapeMethod(const QString& platform, bool compositing)
{
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return ShapeMethod::None;
    if (isWayland(platform))
        return ShapeMethod::InputRegion;
    if (platform == QLatin1String("xcb"))
        return compositing ? ShapeMethod::InputShape : ShapeMethod::BoundingShape;
    return ShapeMethod::Mask;
}

ShapedWindow::ShapedWindow(QWidget* window, ScaledPicture picture, QRegion shape)
    : QObject(window), window_(window), picture_(std::move(picture)), shape_(std::move(shape))
{
    // Transparent pixels are shown as such only by a translucent window; the
    // attribute must be set before the native window is made.
    window_->setAttribute(Qt::WA_TranslucentBackground);
    window_->installEventFilter(this);
    watchHandle();
}

void ShapedWindow::watchHandle()
{
    QWindow* handle = window_->windowHandle();
    if (handle == handle_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    handle_ = handle;
    applied_ = ShapeMethod::None;
    appliedRatio_ = 0;
    if (handle_)
        handle_->installEventFilter(this);
}

bool ShapedWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::WinIdChange || type == QEvent::Show)) {
        watchHandle();
    } else if (watched == handle_ && handle_ && handle_->handle()
               && (type == QEvent::Expose || type == QEvent::WindowActivate || type == QEvent::ScreenChangeInternal
                   || type == QEvent::PlatformSurface)) {
        // Exposed: the native window (the Wayland surface) exists and is
        // shown; a compositor may have started or stopped meanwhile.
        Apply();
    }
    return QObject::eventFilter(watched, event);
}

void ShapedWindow::clearApplied(QWindow* handle)
{
    switch (applied_) {
    case ShapeMethod::InputRegion:
        handle->setMask(QRegion());
        break;
    case ShapeMethod::InputShape:
    case ShapeMethod::BoundingShape:
        X11SetShapes(handle, nullptr, nullptr);
        break;
    case ShapeMethod::Mask:
        window_->clearMask();
        break;
    case ShapeMethod::None:
        break;
    }
    applied_ = ShapeMethod::None;
    appliedRegion_ = QRegion();
}

void ShapedWindow::Apply()
{
    watchHandle();
    QWindow* handle = handle_;
    if (!handle || !handle->handle())
        return;
    const QString platform = QGuiApplication::platformName();
    ShapeMethod method = ChooseShapeMethod(platform, platform == QLatin1String("xcb") && X11CompositorRunning(handle));
    if (shape_.isEmpty())
        method = ShapeMethod::None;
    const double ratio = handle->devicePixelRatio();
    if (method == applied_ && std::abs(ratio - appliedRatio_) < 1e-3)
        return;
    clearApplied(handle);
    appliedRatio_ = ratio;

    if (method == ShapeMethod::InputShape || method == ShapeMethod::BoundingShape) {
        // In device pixels, from the picture drawn for this scale: finer than
        // the 1× shape scaled up.
        QRegion device = AlphaRegion(picture_.ForRatio(ratio), kHalfCovered);
        if (device.isEmpty())
            device = QRegion(shape_.boundingRect());
        const bool set = method == ShapeMethod::InputShape ? X11SetShapes(handle, nullptr, &device)
                                                           : X11SetShapes(handle, &device, nullptr);
        if (set) {
            applied_ = method;
            appliedRegion_ = device;
            return;
        }
        method = ShapeMethod::Mask;  // no Shape extension to speak to directly
    }
    if (method == ShapeMethod::InputRegion) {
        // The window's own mask, not the widget's: the widget's would also
        // clip the painting to whole logical pixels.
        handle->setMask(shape_);
    } else if (method == ShapeMethod::Mask) {
        window_->setMask(shape_);
    }
    applied_ = method;
    appliedRegion_ = method == ShapeMethod::None ? QRegion() : shape_;
}

}  // namespace frameloom
