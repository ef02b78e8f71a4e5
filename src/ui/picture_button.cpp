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
    // toggled reports a latch moved by the program as well; clicked is needed too because a click
    // in Unchanged mode emits no toggled.
    connect(this, &QAbstractButton::clicked, this, &PictureButton::updateState);
    setAttribute(Qt::WA_NoSystemBackground);
    // Reached by Tab only: a click must not give it the keyboard, or Space
    // would press the last clicked button again (the window decides where
    // the keyboard goes otherwise).
    setFocusPolicy(Qt::TabFocus);
}

// Qt calls this during a click, and the base version flips the checked state. Skipping it keeps
// the latch still while clicked is emitted as usual.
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
        if (plan.state >= kStateDown && (shift_ == CaptionShift::DownOrPressed || plan.state - 1 == int(shift_))) {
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
    SetGlyph(ScaledPicture(glyph, false));
}

void PictureButton::SetGlyph(const ScaledPicture& strip)
{
    strip_ = strip;
    glyph_ = strip.Base().isNull() ? QImage() : strip.Base().convertToFormat(QImage::Format_RGB32);
    for (auto& cell : cells_)
        cell = ScaledPicture();
    regionValid_.fill(false);
    shapedCell_ = kShapeUnknown;
    updateState();
}

void PictureButton::SetTransparent(bool value)
{
    transparent_ = value;
    for (auto& cell : cells_)
        cell = ScaledPicture();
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

const ScaledPicture& PictureButton::cellPicture(int cell) const
{
    // Transparent buttons let the parent show through their key-coloured
    // pixels (see-through pixels of the larger drawings).
    ScaledPicture& cached = cells_[size_t(cell)];
    if (cached.IsNull())
        cached = strip_.Column(cell, kGlyphCellCount).WithKey(transparent_);
    return cached;
}

void PictureButton::updateState()
{
    const DrawPlan plan = PlanDrawing(isDown());
    buttonState_ = plan.state;
    // The shape follows the shown cell. It decides where the button takes
    // the mouse; the drawing needs no mask, its see-through pixels are
    // transparent (a mask, whole logical pixels, would cut the finer
    // outlines drawn for larger screen scales into steps).
    const int wanted = (transparent_ && !glyph_.isNull()) ? plan.cell : kNoShape;
    if (wanted != shapedCell_) {
        shapedCell_ = wanted;
        if (wanted == kNoShape) {
            shape_ = QRegion();
        } else {
            auto& region = regions_[size_t(wanted)];
            if (!regionValid_[size_t(wanted)]) {
                region =
                    OpaqueRegion(glyph_, plan.source.left(), plan.source.top(),
                                 plan.source.left() + plan.source.width(), plan.source.top() + plan.source.height());
                regionValid_[size_t(wanted)] = true;
            }
            shape_ = region;
        }
    }
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    const DrawPlan plan = PlanDrawing(isDown());
    buttonState_ = plan.state;
    QPainter painter(this);
    if (!glyph_.isNull()) {
        // The cell drawn for the screen's scale covers the same logical
        // pixels as the 1× cell; only the planned part of it is shown.
        const QImage cell = cellPicture(plan.cell).ForRatio(DevicePixelsPerPixel(painter));
        painter.save();
        painter.setClipRect(QRect(plan.dest.topLeft(), plan.source.size()), Qt::IntersectClip);
        painter.drawImage(QPointF(plan.dest.topLeft()), cell);
        painter.restore();
    }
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

// A one-pixel outline covers one column and one row more than the rectangle's size, so -3 on the
// far sides gives the same two-pixel margin as +2 on the near ones: a button 50 wide is framed
// from column 2 to 47.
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

// The base handler has to run first, since it sets isDown(), which updateState reads.
void PictureButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    updateState();
    emit mousePressed(event);
}

// While the button is held, the base handler changes isDown() as the pointer leaves or re-enters
// the hit area, so the cell can change in mid-drag.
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
}

void PictureButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // A cell is cropped to the button's size, so its region changes with it; the recoloured strips
    // hold the full glyph and can stay.
    regionValid_.fill(false);
    shapedCell_ = kShapeUnknown;
    updateState();
}

bool PictureButton::hitButton(const QPoint& pos) const
{
    return shape_.isEmpty() ? rect().contains(pos) : shape_.contains(pos);
}

}  // namespace frameloom
