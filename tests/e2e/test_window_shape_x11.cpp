// The real main window's shape on a real X server, without and with a
// compositor: what the server holds as the window's bounding and input
// shapes, read back through the Shape extension. Without a compositor the
// bounding shape cuts the corners away; with one (xcompmgr started here) the
// window is whole and only its input shape follows the outline, so the
// compositor shows the window's own transparent corners; when the compositor
// goes, the bounding shape comes back.

#include "support/window_test.h"
#include "ui/opaque_region.h"
#include "ui/window_shape.h"
#include "ui/x11_shape.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using namespace test;

TEST(WindowShapeX11, BoundingShapeWithoutCompositorInputShapeWithOne)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ScriptedWindow fixture;
    MainWindow& f = *fixture.form;
    f.show();
    QWindow* handle = f.windowHandle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle->isExposed() && f.Shaper().Method() != ShapeMethod::None; }, 5000));
    ASSERT_FALSE(X11CompositorRunning(handle)) << "the test needs a server of its own, without a compositor";

    // At 1× the device shape is the 1× shape of the wallpaper.
    const QRegion shape = f.WindowShape();
    const QRegion whole(0, 0, 800, 622);
    EXPECT_EQ(f.Shaper().Method(), ShapeMethod::BoundingShape);
    EXPECT_EQ(f.Shaper().AppliedRegion(), shape);
    EXPECT_EQ(X11Shape(handle, false), shape);
    EXPECT_EQ(X11Shape(handle, true), whole);  // the input follows the bounding shape

    const QString xcompmgr = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
    if (xcompmgr.isEmpty())
        GTEST_SKIP() << "xcompmgr is not installed";
    QProcess compositor;
    compositor.start(xcompmgr, {});
    ASSERT_TRUE(compositor.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return X11CompositorRunning(handle); }, 5000));
    // The window notices at its next exposure or activation; here at once.
    f.Shaper().Apply();
    EXPECT_EQ(f.Shaper().Method(), ShapeMethod::InputShape);
    EXPECT_EQ(X11Shape(handle, false), whole);
    EXPECT_EQ(X11Shape(handle, true), shape);

    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !X11CompositorRunning(handle); }, 5000));
    f.Shaper().Apply();
    EXPECT_EQ(f.Shaper().Method(), ShapeMethod::BoundingShape);
    EXPECT_EQ(X11Shape(handle, false), shape);
    EXPECT_EQ(X11Shape(handle, true), whole);
}

}  // namespace
}  // namespace frameloom
