#include "text/text_rect.h"

#include <cmath>

namespace frameloom {

namespace {

float Scale(int frame, int preview)
{
    return preview > 0 && frame > 0 ? float(frame) / float(preview) : 1.0f;
}

// Frame pixel position p on the preview (p · preview / frame, rounded down).
int ToPreview(int p, int frame, int preview)
{
    if (frame <= 0 || preview <= 0)
        return p;
    return int(std::floor(double(p) * preview / frame));
}

// The new near edge of one axis of a drag, or the old one when the move is
// refused.
int DragAxis(int edge, int wanted, int previewExtent)
{
    if (wanted < 0)
        return edge;
    // Refused only when it goes further out: a text beyond the reach (made
    // bigger since it was put there) may still come back.
    if (wanted > previewExtent - kTextKeptInView && wanted > edge)
        return edge;
    return wanted;
}

}  // namespace

bool HitTextRect(const TextRect& rect, QPoint point)
{
    return point.x() >= rect.left - kTextHitMargin && point.x() <= rect.right + kTextHitMargin
           && point.y() >= rect.top - kTextHitMargin && point.y() <= rect.bottom + kTextHitMargin;
}

QPoint TextGrabOffset(const TextRect& rect, QPoint pointer)
{
    return pointer - QPoint(rect.left, rect.top);
}

TextRect DraggedTextRect(const TextRect& rect, QPoint grab, QPoint pointer, QSize preview)
{
    const QPoint wanted = pointer - grab;
    TextRect moved = rect;
    const int left = DragAxis(rect.left, wanted.x(), preview.width());
    moved.right += left - rect.left;
    moved.left = left;
    const int top = DragAxis(rect.top, wanted.y(), preview.height());
    moved.bottom += top - rect.top;
    moved.top = top;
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
    const QPointF at = TextFramePosition(rect, frame, preview);
    TextRect out = rect;
    out.right = ToPreview(int(at.x()) + textSize.width(), frame.width(), preview.width());
    out.bottom = ToPreview(int(at.y()) + textSize.height(), frame.height(), preview.height());
    return out;
}

}  // namespace frameloom
