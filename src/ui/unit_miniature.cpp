/*
 * Shows a small drawing of a frame that can be clicked. ShowFrame renders the frame into drawn_
 * once, and paintEvent only places that result, so repaints do not redraw the unit. A press and a
 * release are joined into one click through pressed_.
 */
#include "ui/unit_miniature.h"

#include "unitview/unit_drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace frameloom {

namespace {

enum UnitMiniatureLook : int {
    kCornerRadius = 6,  // the recess of the artwork
    kMarkGap = 1,       // rows between the picture and the not-reduced bar
    kMarkHeight = 2,
};

// The unit's panel behind the picture: its pixels unlit.
constexpr QRgb kPanelColour = qRgb(0, 0, 0);
// The same amber as the unit view's not-reduced note.
constexpr QRgb kMarkColour = qRgb(224, 176, 64);

const UnitDrawing kMiniatureDrawing{1, UnitLook::Plain};

}  // namespace

UnitMiniature::UnitMiniature(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void UnitMiniature::ShowFrame(const QImage& frame)
{
    frame_ = frame;
    // A null frame is not tested and carries no mark.
    notReduced_ = !frame_.isNull() && !ShowsReducedColours(frame_);
    if (frame_.isNull())
        drawn_ = QImage();
    else
        DrawUnitFrame(frame_, kMiniatureDrawing, drawn_);
    // The tooltip depends on the colour test above, so it is refreshed only after that.
    updateHint();
    update();
}

QRect UnitMiniature::PictureRect() const
{
    if (drawn_.isNull())
        return {};
    // Centred with integer division: a 61-pixel drawing in a 100-pixel widget starts at 19.
    return {(width() - drawn_.width()) / 2, (height() - drawn_.height()) / 2, drawn_.width(), drawn_.height()};
}

void UnitMiniature::SetHints(const QString& hint, const QString& notReducedHint)
{
    hint_ = hint;
    notReducedHint_ = notReducedHint;
    updateHint();
}

void UnitMiniature::updateHint()
{
    if (MarkedNotReduced() && !notReducedHint_.isEmpty())
        setToolTip(hint_.isEmpty() ? notReducedHint_ : hint_ + QLatin1Char('\n') + notReducedHint_);
    else
        setToolTip(hint_);
}

void UnitMiniature::paintEvent(QPaintEvent*)
{
    if (drawn_.isNull())
        return;  // the artwork's panel at rest shows through
    QPainter painter(this);
    {
        // Smoothing is only for the rounded corners; it is switched off again before the picture
        // and the bar are drawn.
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        painter.fillPath(panel, QColor::fromRgb(kPanelColour));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect picture = PictureRect();
    painter.drawImage(picture.topLeft(), drawn_);
    // QRect::bottom() is the last row inside the picture. For rows 10 to 41, the gap is row 42 and
    // the bar fills 43 and 44.
    if (MarkedNotReduced())
        painter.fillRect(QRect(picture.left(), picture.bottom() + 1 + kMarkGap, picture.width(), kMarkHeight),
                         QColor::fromRgb(kMarkColour));
}

void UnitMiniature::mousePressEvent(QMouseEvent* event)
{
    // Every press overwrites the flag, so pressing another button while the left one is held
    // cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void UnitMiniature::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must be of the left button and inside the widget, so dragging off before letting
    // go abandons the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on any release and before clicked() is emitted, so a handler finds the press already
    // finished.
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

}  // namespace frameloom
