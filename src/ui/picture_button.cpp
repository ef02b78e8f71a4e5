#include "ui/picture_button.h"

#include "ui/opaque_region.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

namespace frameloom {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent)
{
    // Qt moves the latch of a toggling button before any click handler runs
    // (nextCheckState). Connected first: the drawing state is current when
    // the handlers of the click run.
    setCheckable(true);
    connect(this, &QAbstractButton::toggled, this, &PictureButton::updateState);
    connect(this, &QAbstractButton::clicked, this, &PictureButton::updateState);
    setAttribute(Qt::WA_NoSystemBackground);
    // Reached by Tab only: a click must not give it the keyboard, or Space
    // would press the last clicked button again (the window decides where
    // the keyboard goes otherwise).
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::nextCheckState()
{
    if (latch_ == ClickLatch::Toggles)
        QAbstractButton::nextCheckState();
}

PictureButton::DrawPlan PictureButton::PlanDrawing(bool pressed) const
{
    DrawPlan plan;
    QRect dest = rect();
    const int cellWidth = CellWidth();

    int sourceBottom = dest.height();
    if (glyph_.height() < dest.height()) {
        sourceBottom = glyph_.height();
        dest.setHeight(glyph_.height());
    }

    if (!isEnabled()) {
        plan.cell = 1;
        plan.state = kStateDisabled;
    } else if (pressed) {
        plan.cell = 3;
        plan.state = kStatePressed;
    } else if (isChecked()) {
        plan.cell = 2;
        plan.state = kStateDown;
    } else {
        plan.cell = 0;
        plan.state = kStateUp;
    }
    const int sourceLeft = plan.cell * cellWidth;
    int sourceWidth = dest.width();
    if (cellWidth < dest.width()) {
        sourceWidth = cellWidth;
        dest.setWidth(cellWidth);
    }
    plan.source = QRect(sourceLeft, 0, sourceWidth, sourceBottom);
    plan.dest = dest;

    const QString caption = text();
    plan.hasCaption = !caption.isEmpty();
    if (plan.hasCaption) {
        const QFontMetrics metrics(font());
        const int tw = metrics.horizontalAdvance(caption);
        const int th = metrics.height();
        int x = (width() - tw + 1) / 2 + 1;
        int y = (height() - th + 1) / 2 + 1;
        if (plan.state >= kStateDown
            && (shift_ == CaptionShift::DownOrPressed || plan.state - 1 == int(shift_))) {
            ++x;
            ++y;
        }
        plan.shadowPos = QPoint(x, y);
        plan.textPos = QPoint(x - 1, y - 1);
    }
    return plan;
}

void PictureButton::SetGlyph(const QImage& glyph)
{
    glyph_ = glyph.convertToFormat(QImage::Format_RGB32);
    for (auto& cell : cells_)
        cell = QImage();
    regionValid_.fill(false);
    shapedCell_ = kShapeUnknown;
    updateState();
}

void PictureButton::SetTransparent(bool value)
{
    transparent_ = value;
    shapedCell_ = kShapeUnknown;
    updateState();
}

void PictureButton::SetShadowColor(const QColor& colour)
{
    shadowColor_ = colour;
    update();
}

void PictureButton::SetFontColor(const QColor& colour)
{
    fontColor_ = colour;
    update();
}

void PictureButton::SetShadowless(bool value)
{
    shadowless_ = value;
    update();
}

void PictureButton::SetCaptionShift(CaptionShift shift)
{
    shift_ = shift;
    update();
}

QSize PictureButton::sizeHint() const
{
    if (glyph_.isNull())
        return {50, 44};
    return {CellWidth(), glyph_.height()};
}

QImage PictureButton::cellImage(int cell) const
{
    // Transparent buttons show the button face through key-coloured pixels;
    // the shape hides them anyway, but a shape may be unavailable (offscreen).
    if (!transparent_)
        return glyph_;
    QImage& cached = const_cast<QImage&>(cells_[size_t(cell)]);
    if (cached.isNull()) {
        cached = glyph_.copy();
        const QRgb key = KeyColorOf(glyph_);
        const QRgb face = palette().color(QPalette::Button).rgb();
        for (int y = 0; y < cached.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(cached.scanLine(y));
            for (int x = 0; x < cached.width(); ++x)
                if ((row[x] & RGB_MASK) == key)
                    row[x] = face;
        }
    }
    return cached;
}

void PictureButton::updateState()
{
    const DrawPlan plan = PlanDrawing(isDown());
    buttonState_ = plan.state;
    // Shapes are applied only when the shown cell changes, so applying one
    // never triggers another repaint cycle.
    const int wanted = (transparent_ && !glyph_.isNull()) ? plan.cell : kNoShape;
    if (wanted != shapedCell_) {
        shapedCell_ = wanted;
        if (wanted == kNoShape) {
            clearMask();
        } else {
            auto& region = regions_[size_t(wanted)];
            if (!regionValid_[size_t(wanted)]) {
                region = OpaqueRegion(glyph_, plan.source.left(), plan.source.top(),
                                      plan.source.left() + plan.source.width(),
                                      plan.source.top() + plan.source.height());
                regionValid_[size_t(wanted)] = true;
            }
            if (region.isEmpty())
                clearMask();
            else
                setMask(region);
        }
    }
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    const DrawPlan plan = PlanDrawing(isDown());
    buttonState_ = plan.state;
    QPainter painter(this);
    if (!glyph_.isNull())
        painter.drawImage(plan.dest.topLeft(), cellImage(plan.cell), plan.source);
    if (hasFocus())
        drawFocusMark(painter);
    if (!plan.hasCaption)
        return;
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(text()) + 2, metrics.height());
    if (!shadowless_) {
        painter.setPen(isEnabled() ? shadowColor_ : QColor(255, 255, 255));
        painter.drawText(QRect(plan.shadowPos, textSize), Qt::AlignLeft | Qt::AlignTop, text());
    }
    painter.setPen(isEnabled() ? fontColor_ : QColor(128, 128, 128));
    painter.drawText(QRect(plan.textPos, textSize), Qt::AlignLeft | Qt::AlignTop, text());
}

void PictureButton::drawFocusMark(QPainter& painter) const
{
    // Black under white dashes: visible on any glyph.
    const QRect mark = rect().adjusted(2, 2, -3, -3);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(mark);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(mark);
    painter.restore();
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    updateState();
    emit mousePressed(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    updateState();
    emit mouseMoved(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    updateState();
    emit mouseReleased(event);
}

void PictureButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateState();
    else if (event->type() == QEvent::PaletteChange) {
        for (auto& cell : cells_)
            cell = QImage();
        update();
    }
}

void PictureButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    regionValid_.fill(false);
    shapedCell_ = kShapeUnknown;
    updateState();
}

bool PictureButton::hitButton(const QPoint& pos) const
{
    const QRegion shape = mask();
    return shape.isEmpty() ? rect().contains(pos) : shape.contains(pos);
}

}  // namespace frameloom
