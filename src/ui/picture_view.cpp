/*
 * Shows a zoomed picture that can be scrolled, with an overlay of toggled shapes on top. The zoom
 * and placement setters write dst_, layoutScrollBars then limits its offset and brings the bars
 * into line, and changed() asks for a repaint unless automatic repainting is off. In the other
 * direction, a moved bar reaches onScroll, which writes the offset back into dst_. Painting runs
 * from paintEvent through Rendered to render, so a caller of Rendered gets the same composed
 * pixels, without the scroll bars.
 */
#include "ui/picture_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace frameloom {

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the widget before an opaque paint, so render must cover the full area,
    // which its background fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would deliver moves only while a button is held, and mouseMoved would
    // miss plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    hScroll_->hide();
    vScroll_->hide();
    connect(hScroll_, &QScrollBar::valueChanged, this, &PictureView::onScroll);
    connect(vScroll_, &QScrollBar::valueChanged, this, &PictureView::onScroll);
}

void PictureView::SetPicture(const QImage& picture)
{
    picture_ = picture;
    // Reapplying the unchanged zoom derives dst_ from the new picture's size, then lays out the
    // bars and requests the repaint.
    SetPaintZoomFactor(zoom_);
}

void PictureView::SetPaintZoomFactor(int percent)
{
    zoom_ = std::max(percent, 1);
    // 64-bit: a 16384-pixel picture at a large zoom must not overflow.
    const qint64 w = qint64(picture_.width()) * zoom_ / 100;
    const qint64 h = qint64(picture_.height()) * zoom_ / 100;
    // The cap keeps the narrowing to int in range. Only the size changes here: a 5-pixel width at
    // 150 percent becomes 7, and the top-left corner stays until layoutScrollBars limits it.
    dst_.setSize(QSize(int(std::min<qint64>(w, 1 << 24)), int(std::min<qint64>(h, 1 << 24))));
    layoutScrollBars();
    changed();
}

void PictureView::SetDstRect(const QRect& rect)
{
    // The size given here lasts until the next SetPicture or SetPaintZoomFactor recomputes it from
    // the zoom; the offset is limited at once by layoutScrollBars.
    dst_ = rect;
    layoutScrollBars();
    changed();
}

void PictureView::SetDstClip(const QRect& clip)
{
    clip_ = clip;
    changed();
}

void PictureView::SetBackColor(const QColor& colour)
{
    backColor_ = colour;
    changed();
}

void PictureView::SetAutoRepaint(bool on)
{
    // This flag governs changed() only. Overlay edits call update() directly and show even while
    // it is off.
    autoRepaint_ = on;
    if (on)
        update();
}

void PictureView::changed()
{
    if (autoRepaint_)
        update();
}

void PictureView::toggle(const Shape& shape)
{
    // Two equal shapes would cancel out pixel for pixel; dropping both keeps
    // the overlay short and the result identical.
    const auto found = std::find(overlay_.begin(), overlay_.end(), shape);
    if (found != overlay_.end())
        overlay_.erase(found);
    else
        overlay_.push_back(shape);
    // Overlay drawing shows at once, as drawing on the screen would.
    update();
}

void PictureView::DrawLine(int x1, int y1, int x2, int y2)
{
    Shape shape;
    shape.line = QLine(x1, y1, x2, y2);
    shape.mode = drawMode_;
    shape.colour = penColor_.rgb();
    shape.width = penWidth_;
    toggle(shape);
}

void PictureView::DrawRectangle(int left, int top, int right, int bottom)
{
    Shape shape;
    shape.isRect = true;
    shape.rect = QRect(QPoint(left, top), QPoint(right, bottom));
    shape.mode = drawMode_;
    shape.colour = penColor_.rgb();
    shape.width = penWidth_;
    toggle(shape);
}

void PictureView::ClearOverlay()
{
    overlay_.clear();
    update();
}

void PictureView::render(QPainter& painter) const
{
    // The fill comes first because the inverting modes below combine with the pixels already
    // present.
    painter.fillRect(QRect(0, 0, width(), height()), backColor_);
    if (!picture_.isNull()) {
        // The clip applies to the picture alone; restoring the painter lifts it so that overlay
        // shapes can be drawn anywhere in the control.
        painter.save();
        if (!clip_.isEmpty())
            painter.setClipRect(clip_);
        painter.drawImage(dst_, picture_);
        painter.restore();
    }
    for (const Shape& shape : overlay_) {
        QPen pen{QColor(shape.colour)};
        pen.setWidth(shape.width);
        // A flat cap would leave out a line's end point; the square cap covers both ends.
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (shape.mode) {
        case kDrawNotXorPen:
            // Pen FF0000 over pixel 123456 gives 12CBA9, and the same pen over that gives 123456
            // again.
            painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            break;
        case kDrawCopyPen:
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            break;
        default:
            // Inversion ignores the pen colour, yet toggle still compares it: the same line in
            // another colour is stored as a second shape, which inverts the pixels back.
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            break;
        }
        if (shape.isRect)
            painter.drawRect(shape.rect.adjusted(0, 0, -1, -1));
        else
            painter.drawLine(shape.line);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage PictureView::Rendered() const
{
    // At least one pixel each way, since a zero-sized QImage is null and cannot be painted on.
    QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    QPainter painter(&image);
    render(painter);
    return image;
}

void PictureView::paintEvent(QPaintEvent*)
{
    // Raster operations need a raster target: render into an image first.
    const QImage image = Rendered();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    // With both scroll bars shown, the square between them belongs to neither;
    // cover it as a scroll area does, so the picture does not show through.
    if (!hScroll_->isHidden() && !vScroll_->isHidden())
        painter.fillRect(
            QRect(width() - kScrollBarExtent, height() - kScrollBarExtent, kScrollBarExtent, kScrollBarExtent),
            palette().color(QPalette::Window));
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Growing the control can shorten the scroll reach, so the offset may move here as well. Qt
    // repaints after a resize, so no changed() is needed.
    layoutScrollBars();
}

void PictureView::layoutScrollBars()
{
    if (!hScroll_)
        return;
    // An empty display has nothing to scroll, whatever size it last showed.
    const int w = picture_.isNull() ? 0 : dst_.width();
    const int h = picture_.isNull() ? 0 : dst_.height();
    // Each bar takes room from the other axis, so the horizontal need is tested again once a
    // vertical bar is required. In a 100×100 control a 90×120 picture needs a vertical bar, which
    // leaves 83 pixels of width, so it needs the horizontal one too.
    bool needH = w > width();
    bool needV = h > height() - (needH ? kScrollBarExtent : 0);
    if (needV && !needH)
        needH = w > width() - kScrollBarExtent;
    const int viewW = width() - (needV ? kScrollBarExtent : 0);
    const int viewH = height() - (needH ? kScrollBarExtent : 0);
    hScroll_->setVisible(needH);
    vScroll_->setVisible(needV);
    // The picture moves only as far as the scroll bars reach (not at all
    // without one), and their thumbs show where it is, however it moved.
    const int reachX = needH ? std::max(0, w - viewW) : 0;
    const int reachY = needV ? std::max(0, h - viewH) : 0;
    // Offsets run from minus the reach up to 0. With 90 pixels of picture in an 83-pixel view, x
    // stays within -7..0.
    dst_.moveTo(std::clamp(dst_.x(), -reachX, 0), std::clamp(dst_.y(), -reachY, 0));
    // Setting ranges and values below would otherwise fire valueChanged into onScroll, which would
    // rewrite dst_ halfway through the layout and emit scrolled() for a move the user did not
    // make.
    const QSignalBlocker blockH(hScroll_);
    const QSignalBlocker blockV(vScroll_);
    if (needH) {
        hScroll_->setGeometry(0, height() - kScrollBarExtent, viewW, kScrollBarExtent);
        hScroll_->setRange(0, reachX);
        hScroll_->setPageStep(std::max(1, viewW));
        hScroll_->setSingleStep(16);
        hScroll_->setValue(-dst_.x());
    }
    if (needV) {
        vScroll_->setGeometry(width() - kScrollBarExtent, 0, kScrollBarExtent, viewH);
        vScroll_->setRange(0, reachY);
        vScroll_->setPageStep(std::max(1, viewH));
        vScroll_->setSingleStep(16);
        vScroll_->setValue(-dst_.y());
    }
}

void PictureView::onScroll()
{
    // A hidden bar is not updated by the layout and may hold an old value, so its axis keeps the
    // offset it has.
    if (hScroll_->isVisible())
        dst_.moveLeft(-hScroll_->value());
    if (vScroll_->isVisible())
        dst_.moveTop(-vScroll_->value());
    changed();
    emit scrolled();
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mousePressed(event->button(), event->modifiers(), p.x(), p.y());
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(event->buttons(), event->modifiers(), p.x(), p.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseReleased(event->button(), event->modifiers(), p.x(), p.y());
}

}  // namespace frameloom
