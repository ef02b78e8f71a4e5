#include "text/text_rect.h"

namespace frameloom {

namespace {

float Scale(int frame, int preview)
{
    return preview > 0 && frame > 0 ? float(frame) / float(preview) : 1.0f;
}

}  // namespace

bool HitTextRect(const TextRect& rect, QPoint point)
{
    return point.x() >= rect.left - kTextHitMargin && point.x() <= rect.right + kTextHitMargin &&
           point.y() >= rect.top - kTextHitMargin && point.y() <= rect.bottom + kTextHitMargin;
}

TextRect DragTextRect(const TextRect& rect, QPoint from, QPoint to, QSize preview)
{
    TextRect moved = rect;
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int left = rect.left + dx;
    const int right = rect.right + dx;
    if (!(left < 0 || (dx > 0 && right > preview.width()))) {
        moved.left = left;
        moved.right = right;
    }
    const int top = rect.top + dy;
    const int bottom = rect.bottom + dy;
    if (!(top < 0 || (dy > 0 && bottom > preview.height()))) {
        moved.top = top;
        moved.bottom = bottom;
    }
    return moved;
}

QPointF TextFramePosition(const TextRect& rect, QSize frame, QSize preview)
{
    const float sx = Scale(frame.width(), preview.width());
    const float sy = Scale(frame.height(), preview.height());
    return QPointF(double(float(rect.left) * sx), double(float(rect.top) * sy));
}

TextRect WithTextSize(const TextRect& rect, QSize textSize, QSize frame, QSize preview)
{
    const float sx = Scale(frame.width(), preview.width());
    const float sy = Scale(frame.height(), preview.height());
    TextRect out = rect;
    out.right = rect.left + int(float(textSize.width()) / sx);
    out.bottom = rect.top + int(float(textSize.height()) / sy);
    return out;
}

}  // namespace frameloom
