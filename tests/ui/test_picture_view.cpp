/*
 * Checks a view that shows a picture at a zoom, scrolls it when it is larger than the viewing
 * area, and draws shapes over it. Shapes are compared through Rendered(), which returns the result
 * as an image, while the corner test grabs the whole widget to include what lies around the
 * picture. Placement is set with SetDstRect and read back through the Dst getters and the scroll
 * bars, which have to agree. Mouse positions are reported through signals.
 */
#include "ui/picture_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    // Neighbouring pixels differ, so a shape restored one pixel off would show in the comparison.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, (x + y) % 256));
    return image;
}

TEST(PictureView, DrawingTheSameShapeTwiceRestoresThePicture)
{
    // Both modes undo themselves: inverting twice gives the old value, and NOT(NOT(d XOR p) XOR p)
    // is d again.
    for (const int mode : {int(kDrawInvert), int(kDrawNotXorPen)}) {
        PictureView view;
        view.resize(80, 60);
        view.SetPicture(Gradient(80, 60));
        const QImage before = view.Rendered();
        view.SetDrawMode(mode);
        view.SetDrawPenColor(QColor(0, 0, 255));
        view.SetDrawPenWidth(2);
        view.DrawRectangle(10, 10, 50, 40);
        view.DrawLine(0, 0, 79, 59);
        const QImage drawn = view.Rendered();
        EXPECT_NE(drawn, before) << mode;
        // The shapes are repeated in reverse order and cross each other, so the undoing must not
        // depend on which came last.
        view.DrawLine(0, 0, 79, 59);
        view.DrawRectangle(10, 10, 50, 40);
        EXPECT_EQ(view.Rendered(), before) << mode;
        // Equal pixels are not enough: a shape drawn twice must also leave the list, or it would
        // grow with every rubber-band move.
        EXPECT_EQ(view.OverlayShapeCount(), 0);
    }
}

TEST(PictureView, InvertModeInvertsThePixelsUnderThePen)
{
    PictureView view;
    view.resize(20, 20);
    QImage flat(20, 20, QImage::Format_RGB888);
    flat.fill(qRgb(10, 100, 200));
    view.SetPicture(flat);
    view.SetDrawMode(kDrawInvert);
    view.DrawLine(0, 5, 19, 5);
    const QImage image = view.Rendered();
    // Each channel becomes 255 minus itself: 10, 100, 200 turn into 245, 155, 55. The mask drops
    // the alpha byte from the comparison.
    EXPECT_EQ(image.pixel(7, 5) & RGB_MASK, qRgb(245, 155, 55) & RGB_MASK);
    EXPECT_EQ(image.pixel(7, 12) & RGB_MASK, qRgb(10, 100, 200) & RGB_MASK);
}

TEST(PictureView, ZoomSetsTheDestinationSizeAndLargePicturesScroll)
{
    PictureView view;
    view.resize(100, 80);
    view.SetPicture(Gradient(64, 40));
    view.SetPaintZoomFactor(250);
    // The size is the picture's times the percentage: 64 * 250 / 100 = 160 and 40 * 250 / 100 =
    // 100.
    EXPECT_EQ(view.DstWidth(), 160);
    EXPECT_EQ(view.DstHeight(), 100);
    EXPECT_EQ(view.DstLeft(), 0);
    view.SetPaintZoomFactor(50);
    EXPECT_EQ(view.DstWidth(), 32);
    EXPECT_EQ(view.DstHeight(), 20);
    view.SetPaintZoomFactor(0);  // never below 1 %
    EXPECT_EQ(view.PaintZoomFactor(), 1);
}

TEST(PictureView, ThePictureMovesOnlyWithinItsScrollRangeAndTheThumbsFollowIt)
{
    PictureView view;
    view.resize(100, 80);
    view.SetPicture(Gradient(64, 40));
    view.SetPaintZoomFactor(250);  // 160 x 100: both scroll bars
    QScrollBar* across = nullptr;
    QScrollBar* down = nullptr;
    for (QScrollBar* bar : view.findChildren<QScrollBar*>())
        (bar->orientation() == Qt::Horizontal ? across : down) = bar;
    ASSERT_TRUE(across && down);
    // Each bar takes its thickness from the viewing area of the other direction, so the range is
    // larger than the plain difference of 60.
    ASSERT_EQ(across->maximum(), 160 - (100 - kScrollBarExtent));
    ASSERT_EQ(down->maximum(), 100 - (80 - kScrollBarExtent));

    struct Case {
        QPoint asked, placed;
    };
    // Requests are clamped to between minus the range and 0. The far one stops at (-77, -37), the
    // negated maxima of the two bars, and the positive one returns to (0, 0).
    for (const Case& c : {Case{{-30, -10}, {-30, -10}}, Case{{-500, -500}, {-77, -37}}, Case{{20, 5}, {0, 0}}}) {
        view.SetDstRect(QRect(c.asked, QSize(160, 100)));
        EXPECT_EQ(QPoint(view.DstLeft(), view.DstTop()), c.placed);
        // A thumb's value is the distance scrolled, the negated left or top of the picture.
        EXPECT_EQ(across->value(), -c.placed.x());
        EXPECT_EQ(down->value(), -c.placed.y());
    }

    // A picture that fits does not move at all.
    view.SetPaintZoomFactor(100);
    view.SetDstRect(QRect(QPoint(-12, -7), QSize(64, 40)));
    EXPECT_EQ(QPoint(view.DstLeft(), view.DstTop()), QPoint(0, 0));
}

TEST(PictureView, ReportsMouseInControlCoordinates)
{
    PictureView view;
    view.resize(50, 50);
    QPoint pressed, moved, released;
    QObject::connect(&view, &PictureView::mousePressed, [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        pressed = {x, y};
    });
    QObject::connect(&view, &PictureView::mouseMoved, [&](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
        moved = {x, y};
    });
    QObject::connect(&view, &PictureView::mouseReleased, [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        released = {x, y};
    });
    auto send = [&](QEvent::Type type, QPoint p) {
        QMouseEvent event(type, QPointF(p), view.mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    // Three different points show that each signal carries its own event's position and not an
    // earlier one.
    send(QEvent::MouseButtonPress, {3, 4});
    send(QEvent::MouseMove, {10, 12});
    send(QEvent::MouseButtonRelease, {20, 30});
    EXPECT_EQ(pressed, QPoint(3, 4));
    EXPECT_EQ(moved, QPoint(10, 12));
    EXPECT_EQ(released, QPoint(20, 30));
}

}  // namespace
}  // namespace frameloom

namespace frameloom {
namespace {

TEST(PictureView, PictureDoesNotShowInTheCornerBetweenBothScrollBars)
{
    PictureView view;
    view.resize(100, 80);
    // Larger than the view both ways, so both bars appear and leave a corner square between them.
    QImage red(300, 300, QImage::Format_RGB888);
    red.fill(Qt::red);
    view.SetPicture(red);
    const QImage shown = view.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(100, 80));
    // The middle of that square, half a bar's thickness in from the right and bottom edges.
    const QPoint corner(100 - kScrollBarExtent / 2, 80 - kScrollBarExtent / 2);
    EXPECT_NE(shown.pixelColor(corner), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(corner), view.palette().color(QPalette::Window));
    // Inside the viewing area the picture is still shown.
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
}

}  // namespace
}  // namespace frameloom

namespace frameloom {
namespace {

TEST(PictureView, AnEmptyDisplayShowsNoScrollBars)
{
    PictureView view;
    view.resize(256, 64);
    view.show();  // resize events reach shown widgets only
    view.SetPicture(QImage(256, 64, QImage::Format_RGB888));
    // The rectangle fills the view exactly, so no bar is needed until the view shrinks.
    view.SetDstRect(QRect(0, 0, 256, 64));
    view.ClearPicture();
    view.SetDstRect(QRect(0, 0, 256, 64));  // a caller keeps the last frame's size
    // The kept rectangle is now 256 wide in a view of 64, which would call for a bar if there were
    // a picture.
    view.resize(64, 64);                    // the SMALL preview width
    for (QScrollBar* bar : view.findChildren<QScrollBar*>())
        EXPECT_TRUE(bar->isHidden());
}

}  // namespace
}  // namespace frameloom
