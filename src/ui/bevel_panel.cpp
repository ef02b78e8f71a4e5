/*
 * Paints a coloured panel with an optional bevel and caption, and can shut off mouse input to the
 * controls it holds. The setters store a value and call update(), and paintEvent later draws from
 * the stored fields.
 */
#include "ui/bevel_panel.h"

#include <QPainter>

namespace frameloom {

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::setText(const QString& caption)
{
    caption_ = caption;
    update();
}

void BevelPanel::SetColor(const QColor& colour)
{
    colour_ = colour;
    update();
}

void BevelPanel::SetFontColor(const QColor& colour)
{
    fontColor_ = colour;
    update();
}

void BevelPanel::SetBevel(PanelBevel bevel)
{
    bevel_ = bevel;
    update();
}

void BevelPanel::SetCaptionAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void BevelPanel::SetInputEnabled(bool on)
{
    inputEnabled_ = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    // Reaches descendants at any depth, but only those that exist at the time of the call.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    update();
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    if (bevel_ != PanelBevel::None) {
        const QColor light = colour_.lighter(135);
        const QColor dark = colour_.darker(160);
        // Light falls from the upper left, so a lowered panel simply swaps the two edge colours.
        const QColor topLeft = bevel_ == PanelBevel::Raised ? light : dark;
        const QColor bottomRight = bevel_ == PanelBevel::Raised ? dark : light;
        const QRect r = rect().adjusted(0, 0, -1, -1);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    if (!caption_.isEmpty()) {
        // Follows isEnabled(), not inputEnabled_, so turning input off does not dim the caption.
        painter.setPen(isEnabled() ? fontColor_ : colour_.darker(140));
        painter.setFont(font());
        painter.drawText(rect().adjusted(4, 0, -4, 0), int(alignment_ | Qt::AlignVCenter), caption_);
    }
}

}  // namespace frameloom
