/*
 * Replaces QLabel's own painting: each paint asks the stored picture for a drawing at the
 * painter's current scale, and a null picture paints nothing.
 */
#include "ui/picture_label.h"

#include <QPainter>

namespace frameloom {

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {}

void PictureLabel::SetPicture(const ScaledPicture& picture)
{
    picture_ = picture;
    update();
}

void PictureLabel::paintEvent(QPaintEvent*)
{
    if (picture_.IsNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture_.ForRatio(DevicePixelsPerPixel(painter)));
}

}  // namespace frameloom
