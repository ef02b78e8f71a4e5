/*
 * Draws a button from a strip of four cells and masks it to the cell on show. The latch is the
 * button's own down_ flag, changed by SetDown or, in abbmExt mode, by a click. Input and state
 * changes run updateState, which takes a plan from PlanDrawing, records the state, applies the
 * mask and requests a repaint; paintEvent makes its own plan when it draws. Recoloured strips and
 * regions are cached per cell and dropped when what they were built from changes.
 */
#include "ui/tg_bit_btn.h"

#include "ui/create_bmp_rgn.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace frameloom {

TGBitBtn::TGBitBtn(QWidget* parent) : QAbstractButton(parent)
{
    // Connected first, so that every OnClick handler of an abbmExt button
    // already sees the toggled Down.
    connect(this, &QAbstractButton::clicked, this, &TGBitBtn::onClicked);
    setAttribute(Qt::WA_NoSystemBackground);
}

// Computes the drawing without painting, and crops instead of scaling. With a 160 x 30 strip and a
// pressed 30 x 20 button, cells are 40 wide, so source is (120, 0, 30, 20) and dest is (0, 0, 30,
// 20).
TGBitBtn::DrawPlan TGBitBtn::PlanDrawing(bool pressed) const
{
    DrawPlan plan;
    QRect dest = rect();
    const int cellWidth = CellWidth();

    int sourceBottom = dest.height();
    if (glyph_.height() < dest.height()) {
        sourceBottom = glyph_.height();
        dest.setHeight(glyph_.height());
    }

    // Disabled wins over pressed, and pressed over latched, so a button that is both latched and
    // disabled shows cell 1.
    if (!isEnabled()) {
        plan.cell = 1;
        plan.state = kStateDisabled;
    } else if (pressed) {
        plan.cell = 3;
        plan.state = kStatePressed;
    } else if (down_) {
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
        // The shadow position is computed first and the text lies one pixel up and left of it.
        // With a width of 80 and a text of 30, x is 51 / 2 + 1 = 26 in integer division, so the
        // text starts at 25.
        int x = (width() - tw + 1) / 2 + 1;
        int y = (height() - th + 1) / 2 + 1;
        // This ties the numbers of TCapShiftMode to those of the state constants; renumbering
        // either one changes which states move the caption.
        if (plan.state >= kStateDown
            && (capShift_ == TCapShiftMode::capShNorm || plan.state - 1 == int(capShift_))) {
            ++x;
            ++y;
        }
        plan.shadowPos = QPoint(x, y);
        plan.textPos = QPoint(x - 1, y - 1);
    }
    return plan;
}

// A new glyph outdates the recoloured strips and the regions alike. kShapeUnknown forces the mask
// to be applied again even when the same cell stays on show.
void TGBitBtn::SetGlyph(const QImage& glyph)
{
    glyph_ = glyph.convertToFormat(QImage::Format_RGB32);
    for (auto& cell : cells_)
        cell = QImage();
    regionValid_.fill(false);
    shapedCell_ = kShapeUnknown;
    updateState();
}

// updateState recomputes buttonState_ from the plan, so a disabled button ends up with
// kStateDisabled whatever value is passed.
void TGBitBtn::SetDown(bool value)
{
    down_ = value;
    buttonState_ = value ? kStateDown : kStateUp;
    updateState();
}

void TGBitBtn::SetTransparent(bool value)
{
    // The cached strips need no reset: they are used only while transparent and depend on glyph
    // and palette, not on this flag.
    transparent_ = value;
    shapedCell_ = kShapeUnknown;
    updateState();
}

// paintEvent uses this colour for the shadow copy of the caption while the button is enabled, not
// for a background fill.
void TGBitBtn::SetBGColor(const QColor& colour)
{
    bgColor_ = colour;
    update();
}

void TGBitBtn::SetFontColor(const QColor& colour)
{
    fontColor_ = colour;
    update();
}

void TGBitBtn::SetNoEmboss(bool value)
{
    noEmboss_ = value;
    update();
}

void TGBitBtn::SetCapShift(TCapShiftMode mode)
{
    capShift_ = mode;
    update();
}

void TGBitBtn::SetBevelWidth(int width)
{
    bevelWidth_ = width <= 0 ? 1 : width;
    update();
}

void TGBitBtn::SetFlat(bool value)
{
    flat_ = value;
    update();
}

// Sets a mask from a rectangle chosen by the caller, in glyph pixels. It bypasses regions_ and
// shapedCell_, so the mask lasts until updateState next applies a shape, for example when the cell
// changes.
void TGBitBtn::SetWinTrans(int left, int top, int right, int bottom)
{
    if (!transparent_ || glyph_.isNull()) {
        clearMask();
        return;
    }
    setMask(CreateBmpRgn(glyph_, left, top, right, bottom));
}

QSize TGBitBtn::sizeHint() const
{
    if (glyph_.isNull())
        return {50, 44};
    return {CellWidth(), glyph_.height()};
}

// Qt has already released the button when clicked is emitted, so isDown() is false here and the
// plan shows the latched or the up cell, not the pressed one.
void TGBitBtn::onClicked()
{
    if (mode_ == TGBitBtnMode::abbmExt) {
        down_ = !down_;
        buttonState_ = down_ ? kStateDown : kStateUp;
    }
    updateState();
}

QImage TGBitBtn::cellImage(int cell) const
{
    // Transparent buttons show the button face through key-coloured pixels;
    // the shape hides them anyway, but a shape may be unavailable (offscreen).
    if (!transparent_)
        return glyph_;
    QImage& cached = const_cast<QImage&>(cells_[size_t(cell)]);
    if (cached.isNull()) {
        // The whole strip is copied, so that plan.source, which is in strip coordinates, fits the
        // recoloured image as well as the plain glyph.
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

void TGBitBtn::updateState()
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
            // Regions are built once per cell, from the source rectangle already cropped to the
            // button's size.
            if (!regionValid_[size_t(wanted)]) {
                region = CreateBmpRgn(glyph_, plan.source.left(), plan.source.top(),
                                      plan.source.left() + plan.source.width(),
                                      plan.source.top() + plan.source.height());
                regionValid_[size_t(wanted)] = true;
            }
            // An empty region means there is nothing to shape by; clearing the mask keeps the full
            // rectangle drawn and clickable.
            if (region.isEmpty())
                clearMask();
            else
                setMask(region);
        }
    }
    update();
}

void TGBitBtn::paintEvent(QPaintEvent*)
{
    // The plan is made again because Qt can repaint on its own, for instance for a key press,
    // without a call to updateState.
    const DrawPlan plan = PlanDrawing(isDown());
    buttonState_ = plan.state;
    QPainter painter(this);
    if (!glyph_.isNull())
        painter.drawImage(plan.dest.topLeft(), cellImage(plan.cell), plan.source);
    if (!plan.hasCaption)
        return;
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(text()) + 2, metrics.height());
    // The shadow is painted before the caption, which must end up on top. When disabled, fixed
    // white and grey replace the configured colours.
    if (!noEmboss_) {
        painter.setPen(isEnabled() ? bgColor_ : QColor(255, 255, 255));
        painter.drawText(QRect(plan.shadowPos, textSize), Qt::AlignLeft | Qt::AlignTop, text());
    }
    painter.setPen(isEnabled() ? fontColor_ : QColor(128, 128, 128));
    painter.drawText(QRect(plan.textPos, textSize), Qt::AlignLeft | Qt::AlignTop, text());
}

void TGBitBtn::mousePressEvent(QMouseEvent* event)
{
    // The base class updates isDown() first; only then can updateState pick the right cell, and
    // receivers of mousePressed see the new state.
    QAbstractButton::mousePressEvent(event);
    updateState();
    emit mousePressed(event);
}

void TGBitBtn::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging off the held button and back flips isDown() in the base handler, so the cell is
    // chosen again on each move.
    QAbstractButton::mouseMoveEvent(event);
    updateState();
    emit mouseMoved(event);
}

void TGBitBtn::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    updateState();
    emit mouseReleased(event);
}

void TGBitBtn::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateState();
    else if (event->type() == QEvent::PaletteChange) {
        // The old face colour is painted into these copies, so they are rebuilt at the next paint;
        // the mask does not depend on the palette.
        for (auto& cell : cells_)
            cell = QImage();
        update();
    }
}

void TGBitBtn::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The cropped source rectangle follows the button's size, so regions made for the old size no
    // longer fit.
    regionValid_.fill(false);
    shapedCell_ = kShapeUnknown;
    updateState();
}

bool TGBitBtn::hitButton(const QPoint& pos) const
{
    // An unmasked widget returns an empty region here, which stands for the full rectangle. With a
    // mask, clicks on the cut-out pixels do not count.
    const QRegion shape = mask();
    return shape.isEmpty() ? rect().contains(pos) : shape.contains(pos);
}

}  // namespace frameloom
