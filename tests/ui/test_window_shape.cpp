#include "ui/opaque_region.h"
#include "ui/window_shape.h"

#include <QWidget>

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

TEST(WindowShape, EachPlatformGetsTheMethodItSupports)
{
    struct Case {
        const char* platform;
        bool compositing;
        ShapeMethod method;
    };
    const Case cases[] = {
        {"xcb", false, ShapeMethod::BoundingShape},   {"xcb", true, ShapeMethod::InputShape},
        {"wayland", false, ShapeMethod::InputRegion}, {"wayland-egl", false, ShapeMethod::InputRegion},
        {"offscreen", false, ShapeMethod::None},      {"minimal", false, ShapeMethod::None},
        {"eglfs", false, ShapeMethod::Mask},          {"vnc", true, ShapeMethod::Mask},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseShapeMethod(QString::fromLatin1(c.platform), c.compositing), c.method)
            << c.platform << " " << c.compositing;
}

// The shape in device pixels comes from the alpha of the picture drawn for
// the screen: pixels at least half covered.
TEST(WindowShape, AlphaRegionKeepsThePixelsAtLeastHalfCovered)
{
    QImage picture(4, 3, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(40, 40, 40, 255));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, qRgba(20, 20, 20, 127));
    picture.setPixel(2, 0, qRgba(20, 20, 20, 128));
    picture.setPixel(3, 2, qRgba(0, 0, 0, 0));
    const QRegion region = AlphaRegion(picture, 128);
    QRegion expected = QRegion(0, 0, 4, 3) - QRegion(0, 0, 2, 1) - QRegion(3, 2, 1, 1);
    EXPECT_EQ(region, expected);
    EXPECT_TRUE(AlphaRegion(QImage(), 128).isEmpty());
}

TEST(WindowShape, WindowIsTranslucentBeforeItIsShownAndNotShapedOffscreen)
{
    QWidget window;
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(40, 40, 40));
    picture.setPixel(0, 9, qRgb(0, 255, 0));
    ShapedWindow shaper(&window, ScaledPicture(picture, true), OpaqueRegion(picture, 0, 0, 10, 10));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(shaper.Method(), ShapeMethod::None);
    // The rest holds offscreen only; a window system shapes the window (its
    // own tests see to that).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    window.show();
    shaper.Apply();
    // Offscreen there is no window system to tell, and no mask is set.
    EXPECT_EQ(shaper.Method(), ShapeMethod::None);
    EXPECT_TRUE(window.mask().isEmpty());
}

}  // namespace
}  // namespace frameloom
